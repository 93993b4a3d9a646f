/*
 * Tests objectives from text to effect: parsing message texts in place, loading objective files
 * into ObjectiveTable, the evaluation cycle of activation, realization, failure and reward, and
 * the condition handlers, target marks, pursuit and planner target choice over a small world.
 * ObjTextTest parses a buffer it owns. ObjWorldTest builds on BoatTableTest with four towns owned
 * by nations 1, 2, 6 and 7 and the player as nation 1; it re-initializes objectives and sets every
 * taken time to never. It also saves and restores the realization, failure and reward handler
 * tables so tests can install counting fakes. ArmadaInTownTest adds a three-boat armada of nation
 * 2.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "boarding/aboengage.h"
#include "campaign/aiplanner.h"
#include "campaign/character.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/objcond.h"
#include "campaign/town.h"
#include "engine/util.h"
#include "sea/armada.h"
#include "sea/boatmove.h"
#include "sea/session.h"
#include "tests/sea/boatfixture.h"
#include "tools/objset.h"

// ---------------------------------------------------------------------------
// Message texts: parsed in place from a buffer with a NUL past its end.

class ObjTextTest : public testing::Test {
protected:
    void TearDown() override { Obj_ClearTexts(); }

    // The buffer is a member because Obj_Text returns pointers into it: the parse works in place
    // and ends each text inside the buffer. std::string keeps a NUL at data()[size()], the NUL
    // past the end the parse relies on, and the texts stay valid until the next Parse.
    void Parse(const std::string& text)
    {
        buffer = text;
        Obj_ClearTexts();
        Obj_ParseTexts(buffer.data(), static_cast<i32>(buffer.size()));
    }

    static std::string Text(i32 objective, i32 type)
    {
        const char* t = Obj_Text(objective, type);
        return t ? t : "<none>";
    }

    std::string buffer;
};

TEST_F(ObjTextTest, TextsStartAtTheirFirstLetterAndRunToTheNextMarkerLine)
{
    Parse("[OBJ_07]\r\n"
          "ACTI=  \"Sail north.\"\r\n"
          "REAL=First line\r\nsecond line\r\nthird line\r\n"
          "FAIL=Lost\r\n"
          "[OBJ_64]\r\n");
    // A text starts at its first letter, past blanks and the opening quote, but keeps its closing
    // quote. A multi-line text runs to the last line before the next marker line and drops its
    // final line break.
    EXPECT_EQ(Text(7, 0), "Sail north.\"");
    EXPECT_EQ(Text(7, 1), "First line\r\nsecond line\r\nthird line");
    EXPECT_EQ(Text(7, 2), "Lost");
    // Objective 7 fills slots 21 to 23 only.
    EXPECT_EQ(Text(6, 2), "<none>");
    EXPECT_EQ(Text(8, 0), "<none>");
}

TEST_F(ObjTextTest, HostileFilesEndAtTheBufferAndSkipStraySections)
{
    struct Case {
        const char* name;
        std::string file;
        i32 objective, type;
        const char* expected;
    };
    // The embedded-NUL case passes its length, 22, so the NUL and what follows stay in the file.
    // The OBJ_99 case looks at objective 35, which is 99 - 64, and expects it empty too.
    const Case cases[] = {
        {"no end marker, last text unterminated", "[OBJ_01]\r\nACTI=Last words", 1, 0, "Last words"},
        {"line feeds only", "[OBJ_02]\nACTI=One\nREAL=Two\n[OBJ_64]\n", 2, 0, "One"},
        {"line feeds only, second", "[OBJ_02]\nACTI=One\nREAL=Two\n[OBJ_64]\n", 2, 1, "Two"},
        {"a section past 63 opens nothing", "[OBJ_99]\r\nACTI=Ghost\r\n", 99 - 64, 0, "<none>"},
        {"the end marker stops the parse", "[OBJ_64]\r\n[OBJ_03]\r\nACTI=Late\r\n", 3, 0, "<none>"},
        {"a NUL ends a text", std::string("[OBJ_04]\r\nACTI=Cut\0here\r\n", 22), 4, 0, "Cut"},
        {"no letter after the =", "[OBJ_05]\r\nACTI=  \"", 5, 0, "<none>"},
        {"empty file", "", 0, 0, "<none>"},
        {"a marker cut by the end", "[OBJ_0", 0, 0, "<none>"},
    };
    // Parse clears all texts first, so each case sees only its own file.
    for (const Case& c : cases) {
        Parse(c.file);
        EXPECT_EQ(Text(c.objective, c.type), c.expected) << c.name;
    }
}

TEST_F(ObjTextTest, TheTerminatorLooksPastBlanksButNotPastABracket)
{
    // "- [" after the break: the skip stops at the bracket, which ends the text.
    Parse("[OBJ_00]\r\nACTI=Go\r\n - [OBJ_01]\r\nACTI=Next\r\n[OBJ_64]");
    EXPECT_EQ(Text(0, 0), "Go");
    EXPECT_EQ(Text(1, 0), "Next");
}

TEST_F(ObjTextTest, AFileOfBlankLinesLoadsAtOnceWithTheSameTexts)
{
    // A hundred thousand empty lines inside one text and before a new section:
    // every line break looks ahead over the same run, which must not cost the
    // run's length again at each line.
    std::string blanks;
    for (i32 k = 0; k < 100000; ++k)
        blanks += "\r\n";
    auto start = std::chrono::steady_clock::now();
    Parse("[OBJ_00]\r\nACTI=Start" + blanks + "more words\r\nREAL=Done" + blanks + "[OBJ_01]\r\nFAIL=Lost\r\n[OBJ_64]");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);
    // The blank lines inside text 0 are kept because words follow them, while those after Done,
    // which run up to a marker, are dropped from its end.
    EXPECT_EQ(Text(0, 0), "Start" + blanks + "more words");
    EXPECT_EQ(Text(0, 1), "Done");
    EXPECT_EQ(Text(1, 2), "Lost");
}

TEST_F(ObjTextTest, GeneratedMessagesReadBack)
{
    std::string text = ObjSet_MessageText({{0, "  \"Home.\"", "", ""}, {2, "Take her.", "Ours.\r\nAll of her.", "Gone."}});
    Parse(text);
    EXPECT_EQ(Text(0, 0), "Home.\"");
    EXPECT_EQ(Text(0, 1), "<none>");
    EXPECT_EQ(Text(2, 1), "Ours.\r\nAll of her.");
    EXPECT_EQ(Text(2, 2), "Gone.");
}

// ---------------------------------------------------------------------------
// A small world: boat types, a boat table and a few towns.

class ObjWorldTest : public BoatTableTest {
protected:
    void SetUp() override
    {
        BoatTableTest::SetUp();
        // Nation 1 is the player's nation for all these tests.
        PlayerNation = 1;
        Obj_InitAll();
        // 63 is also the step the time-out test adds to FrameCounter.
        ObjTime = 63;
        FrameCounter = 0;
        GameOverState = {};
        BoardingMode = 0;
        savedTowns = MapTownCount;
        savedMission = MissionTownCount;
        // Both counts are 4, so town 9 lies outside the mission.
        MapTownCount = MissionTownCount = 4;
        const char* names[4] = {"SAN ALBARO", "ISLA VERDE", "PORT AUBRAC", "BAIE SOMBRE"};
        // Town 0 belongs to the player's nation 1, town 1 to nation 2, town 2 to nation 6 (the
        // merchants' port) and town 3 to nation 7.
        const u8 owners[4] = {1, 2, 6, 7};
        for (i32 t = 0; t < 4; ++t) {
            TownTable[t] = {};
            std::strcpy(TownTable[t].name, names[t]);
            TownTable[t].owner = owners[t];
        }
        // Every taken time is set to NATION_NEVER, so no boat or town counts as taken until a test
        // sets a time.
        for (auto& n : NationTable)
            for (i32 k = 0; k < NATION_COUNT; ++k)
                n.boatTakenTime[k] = n.townTakenTime[k] = NATION_NEVER;
        // Copies of the handler tables, so tests can install counting fakes and TearDown puts the
        // real handlers back.
        std::memcpy(realizations, ObjRealizationTable, sizeof realizations);
        std::memcpy(failures, ObjFailureTable, sizeof failures);
        std::memcpy(rewards, ObjRewardTable, sizeof rewards);
    }

    void TearDown() override
    {
        std::memcpy(ObjRealizationTable, realizations, sizeof realizations);
        std::memcpy(ObjFailureTable, failures, sizeof failures);
        std::memcpy(ObjRewardTable, rewards, sizeof rewards);
        for (i32 t = 0; t < 4; ++t)
            TownTable[t] = {};
        MapTownCount = savedTowns;
        MissionTownCount = savedMission;
        // Re-initializing clears whatever objectives a test set, so none leak into the next test.
        Obj_InitAll();
        GameOverState = {};
        BoardingMode = 0;
        BoatTableTest::TearDown();
    }

    // An objective that exists and is active, of the given codes.
    ObjectiveRecord& Active(i32 nation, i32 i, i32 realization, i32 p1 = -1, i32 p2 = -1, i32 p3 = -1)
    {
        // Writes straight into ObjectiveTable and returns the entry by reference. Callers that
        // copy it into a local record test that copy with ObjCond_* while the table entry stays
        // active.
        ObjectiveRecord& r = ObjectiveTable[nation][i];
        r.finished = 0;
        r.active = 1;
        r.priority = OBJ_PRIMARY;
        r.activationCode = ACT_ALWAYS_TRUE;
        r.realizationCode = realization;
        r.realization[0] = p1, r.realization[1] = p2, r.realization[2] = p3;
        r.reward = REW_NO_REWARD;
        return r;
    }

    // The boat stopped in the town's waters.
    void MoorAt(i32 slot, i32 town)
    {
        // Place and motion are both set because the town checks also need the boat idle; an
        // engaged boat is refused as well.
        BoatTable[slot].placeKind = PLACE_TOWN;
        BoatTable[slot].placeIndex = town;
        BoatTable[slot].motionState = MOTION_IDLE;
    }

    // Each copy holds the 18 entries declared here; code 18 in the out-of-range test is one past
    // them.
    ObjCondFn realizations[18], failures[18], rewards[18];
    i32 savedTowns = 0, savedMission = 0;
};

// A file in the writer's form: values "WORD,P1,P2,P3".
static IniDocument OneObjective(const std::string& realization, const std::string& reward = "NO_REWARD,0,0,0",
                                const std::string& activation = "ALWAYS_TRUE,-1,-1,-1")
{
    // One PRIMARY section built by ObjSet_Document, with always-true activation and no reward
    // unless the caller gives others.
    return ObjSet_Document({{"PRIMARY", activation, realization, reward}});
}

TEST_F(ObjWorldTest, KeywordsAndParametersParseIntoTheirCodes)
{
    i32 hawk = Create(2, "HAWK");
    ASSERT_EQ(hawk, 0);
    // Armada 1 is named Second, has three entries and calls the third CORVUS, so the armada and
    // boat names in the cases resolve against it.
    Armada_ResetAll(ARMADA_RECORDS);
    std::strcpy(ArmadaTable[1].name, "Second");
    ArmadaTable[1].number = 3;
    std::strcpy(ArmadaTable[1].boatNames[2], "CORVUS");
    struct Case {
        std::string realization, reward;
        i32 code, p1, p2, p3;       // realization
        i32 rewardCode, r1, r2, r3;
    };
    // Keywords and names match whatever their case; unknown names such as Nowhere or Nobody give
    // -1, and a non-numeric word such as x gives 0. A boat name resolves to a boat slot (HAWK is
    // slot 0) or, inside an armada, to 100 × (armada + 1) + entry, so CORVUS, entry 2 of armada 1,
    // becomes 202. Colour words give nations, RED 1, BLUE 2, GREEN 3, WHITE 6, and PLAYER_NATION
    // gives the PlayerNation 1 from SetUp.
    const Case cases[] = {
        {"TIME_OUT,630,0,0", "END_MISSION,1,0,0", REAL_TIME_OUT, 630, 0, 0, REW_END_MISSION, 1, 0, 0},
        {"time_out,-7,x,3", "no_reward,1,2,3", REAL_TIME_OUT, -7, 0, 3, REW_NO_REWARD, 1, 2, 3},
        {"TOWN_CAPTURED,ANY,GREEN,0", "UPDATE_AGRESSIVITY,RED,BLUE,300", REAL_TOWN_CAPTURED, OBJ_ANY, 3, 0,
         REW_UPDATE_AGRESSIVITY, 1, 2, 300},
        {"TOWN_CAPTURED,ALL,purple,0", "GIVE_GOODS,Nowhere,AMMOS,50", REAL_TOWN_CAPTURED, OBJ_ALL, 0, 0,
         REW_GIVE_GOODS, -1, OBJ_GOODS_AMMOS, 50},
        {"BUILDING_UPGRADED,Nowhere,fortress,3", "GIVE_GOODS,ANY,ALL,10", REAL_BUILDING_UPGRADED, -1, 2, -1,
         REW_GIVE_GOODS, OBJ_ANY, OBJ_ALL, 10},
        {"ALWAYS_FALSE,1,2,3", "BUILD_BOAT,ANY,TN99,0", REAL_ALWAYS_FALSE, 1, 2, 3, REW_BUILD_BOAT, OBJ_ANY, -1, 0},
        {"F1_PRESSED,5,5,5", "BUILD_BOAT,ANY,TN2,0", REAL_F1_PRESSED, -1, -1, -1, REW_BUILD_BOAT, OBJ_ANY, 2, 0},
        {"NO_SUCH_WORD,5,5,5", "ALL,1,2,3", -1, -1, -1, -1, OBJ_ALL, -1, -1, -1},
        {"MAX_REALIZATION_CONDITION,1,1,1", "END_OBJECTIVE,64,BLUE,0", -1, -1, -1, -1, REW_END_OBJECTIVE,
         OBJ_BAD_OBJECTIVE, 2, 0},
        {"ARMADA_DESTROYED,Nobody,0,0", "CHANGE_NATION,BOAT,Hawk,BLACK_2", REAL_ARMADA_DESTROYED, -1, 0, 0,
         REW_CHANGE_NATION, OBJ_CONTAINER_BOAT, 0, 8},
        {"TOWN_CAPTURED,san albaro,red,0", "CHANGE_NATION,TOWN,isla VERDE,GREEN", REAL_TOWN_CAPTURED, 0, 1, 0,
         REW_CHANGE_NATION, OBJ_CONTAINER_TOWN, 1, 3},
        {"BOATNAME_IN_TOWN,ANY,corvus,7", "GIVE_ARMADA_SCENARIO,second,4,0", REAL_BOATNAME_IN_TOWN, OBJ_ANY,
         100 * (1 + 1) + 2, -1, REW_GIVE_ARMADA_SCENARIO, 1, 4, 0},
        {"BOATNAME_IN_TOWN,ALL,hawk,7", "CHANGE_NATION,ARMADA,SECOND,RED", REAL_BOATNAME_IN_TOWN, OBJ_ALL, 0, -1,
         REW_CHANGE_NATION, OBJ_CONTAINER_ARMADA, 1, 1},
        {"ARMADA_IN_TOWN,Baie Sombre,second,-4", "CHANGE_NATION,OBJECT,Nothing,RED", REAL_ARMADA_IN_TOWN, 3, 1, 3,
         REW_CHANGE_NATION, OBJ_CONTAINER_OBJECT, -1, 1},
        {"ARMADA_CAPTURED,second,4,0", "NO_REWARD,0,0,0", REAL_ARMADA_CAPTURED, 1, -1, 0, REW_NO_REWARD, 0, 0, 0},
        {"FLEET_DESTROYED,WHITE,0,0", "TYPE_BOARDING,7,1,1", REAL_FLEET_DESTROYED, 6, 0, 0, REW_TYPE_BOARDING, 0,
         -1, -1},
        {"FLEET_DESTROYED,PLAYER_NATION,0,0", "CREATE_SPY,CHEST,x,RED", REAL_FLEET_DESTROYED, 1, 0, 0,
         REW_CREATE_SPY, -1, -1, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(IniWriter_Write(root, "T.pl", OneObjective(c.realization, c.reward)));
        // Each case rewrites T.pl and reloads it as nation 1's objectives.
        ASSERT_EQ(Obj_LoadFile(DataSet_HostPath(root, "T.pl").c_str(), 1), 1);
        const ObjectiveRecord& r = ObjectiveTable[1][0];
        SCOPED_TRACE(c.realization + " / " + c.reward);
        EXPECT_EQ(r.finished, 0);
        EXPECT_EQ(r.priority, OBJ_PRIMARY);
        EXPECT_EQ(r.activationCode, ACT_ALWAYS_TRUE);
        EXPECT_EQ(r.realizationCode, c.code);
        EXPECT_EQ(r.realization[0], c.p1);
        EXPECT_EQ(r.realization[1], c.p2);
        EXPECT_EQ(r.realization[2], c.p3);
        EXPECT_EQ(r.reward, c.rewardCode);
        EXPECT_EQ(r.rewardParam[0], c.r1);
        EXPECT_EQ(r.rewardParam[1], c.r2);
        EXPECT_EQ(r.rewardParam[2], c.r3);
        // Objective 1 has no section in the file, so it loads finished.
        EXPECT_EQ(ObjectiveTable[1][1].finished, 1);
    }
    Armada_ResetAll(ARMADA_RECORDS);
}

TEST_F(ObjWorldTest, SectionsOfDefaultsAreAbsentAndANewMissionForgetsTheLast)
{
    IniDocument doc = OneObjective("ALWAYS_REALIZED,0,0,0");
    // A section whose values are all DEFAULT counts as absent, so objective 1 loads finished;
    // OBJ_05, with only a realization, exists with priority -1.
    doc.push_back({"OBJ_01", {{"PRTY", "DEFAULT"}, {"REALIZATION", "DEFAULT"}, {"REWARD", "DEFAULT"}}});
    doc.push_back({"OBJ_05", {{"REALIZATION", "TIME_OUT,5,0,0"}}});
    ASSERT_TRUE(IniWriter_Write(root, "A.IA", doc));
    ASSERT_EQ(Obj_LoadFile(DataSet_HostPath(root, "A.IA").c_str(), 3), 1);
    EXPECT_EQ(ObjectiveTable[3][0].finished, 0);
    EXPECT_EQ(ObjectiveTable[3][1].finished, 1);
    EXPECT_EQ(ObjectiveTable[3][5].finished, 0);
    EXPECT_EQ(ObjectiveTable[3][5].priority, -1);
    // Computer nations get no message numbers, the player all three.
    EXPECT_EQ(ObjectiveTable[3][5].failureMessage, -1);
    Obj_Init(1);
    // Player message numbers run three per objective, like Obj_Text's slots: objective 5 takes 15
    // for activation and 17 for failure.
    EXPECT_EQ(ObjectiveTable[1][5].activationMessage, 15);
    EXPECT_EQ(ObjectiveTable[1][5].failureMessage, 17);

    // The next mission has no file for nation 3: nothing of it survives.
    ObjectiveTable[3][5].active = 1;
    // Re-init alone must undo the active flag set by hand above, since the missing file loads
    // nothing in its place.
    Obj_InitAll();
    EXPECT_EQ(Obj_LoadFile(DataSet_HostPath(root, "missing.IA").c_str(), 3), 0);
    for (const ObjectiveRecord& r : ObjectiveTable[3]) {
        EXPECT_EQ(r.finished, 1);
        EXPECT_EQ(r.active, 0);
        EXPECT_EQ(r.realizationCode, -1);
        EXPECT_EQ(r.realization[0], -1);
    }
}

// ---------------------------------------------------------------------------
// The cycle, with handlers of the test's own.

static i32 Calls = 0, RealizedAt = 0, FailedAt = 0, RewardedAt = 0, BehavioursAtReward = -1;
// The fakes stamp their position in the shared Calls counter, so a test can tell which handler ran
// and in what order.
static i32 FakeTrue(ObjectiveRecord*, i32) { return RealizedAt = ++Calls, 1; }
static i32 FakeFalse(ObjectiveRecord*, i32) { return ++Calls, 0; }
static i32 FakeFail(ObjectiveRecord*, i32) { return FailedAt = ++Calls, 1; }
static i32 FakeReward(ObjectiveRecord*, i32)
{
    // Boat 0's behaviour count at the moment the reward runs, for the planning test below.
    BehavioursAtReward = BoatTable[0].behaviourCount;
    return RewardedAt = ++Calls, 1;
}

TEST_F(ObjWorldTest, ActivationWaitsAPassAndRealizationComesBeforeFailure)
{
    Calls = RealizedAt = FailedAt = RewardedAt = 0;
    ObjRealizationTable[REAL_ALWAYS_REALIZED] = FakeTrue;
    ObjFailureTable[REAL_ALWAYS_REALIZED] = FakeFail;
    ObjRewardTable[REW_NO_REWARD] = FakeReward;
    ObjectiveRecord& r = Active(1, 0, REAL_ALWAYS_REALIZED);
    // Inactive but with an always-true activation: the first pass only switches it on.
    r.active = 0;
    Obj_Evaluate(1);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(Calls, 0) << "a newly active objective is not tested in its pass";
    // Realization is called first (1); because it holds, failure is never asked, and the reward
    // runs second (2).
    Obj_Evaluate(1);
    EXPECT_EQ(RealizedAt, 1);
    EXPECT_EQ(FailedAt, 0);
    EXPECT_EQ(RewardedAt, 2);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.succeeded, 1);
    EXPECT_EQ(r.active, 0);
    Obj_Evaluate(1);
    EXPECT_EQ(Calls, 2) << "a finished objective is never tested again";
}

TEST_F(ObjWorldTest, APrimaryFailureEndsOnlyThePlayersMission)
{
    ObjRealizationTable[REAL_ALWAYS_REALIZED] = FakeFalse;
    ObjFailureTable[REAL_ALWAYS_REALIZED] = FakeFail;
    struct Case { i32 nation, priority, ended; };
    // Only nation 1's primary failure ends the mission, as a loss; a secondary failure or another
    // nation's primary one only finishes that objective.
    const Case cases[] = {{1, OBJ_PRIMARY, 1}, {1, OBJ_SECONDARY, 0}, {2, OBJ_PRIMARY, 0}};
    for (const Case& c : cases) {
        GameOverState = {};
        Active(c.nation, 3, REAL_ALWAYS_REALIZED).priority = c.priority;
        Obj_Evaluate(c.nation);
        EXPECT_EQ(ObjectiveTable[c.nation][3].finished, 1);
        EXPECT_EQ(ObjectiveTable[c.nation][3].succeeded, 0);
        EXPECT_EQ(GameOverState.objectivesEnded, c.ended) << c.nation << " " << c.priority;
        EXPECT_EQ(GameOverState.objectivesFailed, c.ended);
    }
}

TEST_F(ObjWorldTest, AComputerNationDropsItsPlansBeforeItsReward)
{
    ObjRewardTable[REW_NO_REWARD] = FakeReward;
    i32 s = Create(2, "HAWK");
    ASSERT_EQ(s, 0);
    // Two behaviours pushed on HAWK in slot 0, the boat FakeReward reads.
    ASSERT_NE(Order_PushBehaviour(s, BEHAVIOUR_FREE, PRIORITY_FREE, 1), nullptr);
    ASSERT_NE(Order_PushBehaviour(s, BEHAVIOUR_IA, PRIORITY_ATTACK, 1), nullptr);
    i32 before = BoatTable[s].behaviourCount;
    Active(2, 0, REAL_ALWAYS_REALIZED);
    BehavioursAtReward = -1;
    Obj_Evaluate(2);
    // Nation 2 is not the player's, so its boat has fewer behaviours by the time its reward runs.
    EXPECT_LT(BehavioursAtReward, before);
}

// ---------------------------------------------------------------------------
// Handlers over the small world.

TEST_F(ObjWorldTest, TimeOutOf630IsRealisedAtTheTwelfthTest)
{
    ObjectiveRecord& r = Active(1, 0, REAL_TIME_OUT, 630, 0, 0);
    r.active = 0;
    r.reward = REW_END_MISSION;
    // Parameter 0 makes the mission end a loss, so objectivesFailed is set along with
    // objectivesEnded.
    r.rewardParam[0] = 0;
    Obj_Evaluate(1);   // the sea game's enter: active from here on
    i32 realisedAt = -1;
    // One evaluation every 63 frames; realisation at 756 is 12 × 63, the twelfth test after
    // activation.
    for (FrameCounter = 63; FrameCounter <= 1000 && realisedAt < 0; FrameCounter += 63) {
        Obj_Evaluate(1);
        if (r.succeeded)
            realisedAt = FrameCounter;
    }
    EXPECT_EQ(realisedAt, 756);
    EXPECT_EQ(GameOverState.objectivesEnded, 1);
    EXPECT_EQ(GameOverState.objectivesFailed, 1);
}

TEST_F(ObjWorldTest, RealizationTestsOverTheSmallWorld)
{
    // mine is created first, in slot 0, and moored at town 0, the player's own; theirs, of nation
    // 2, is never moored.
    i32 mine = Create(1, "RESOLUTE"), theirs = Create(2, "HAWK");
    ASSERT_GE(mine, 0);
    ASSERT_GE(theirs, 0);
    MoorAt(mine, 0);
    struct Case {
        const char* name;
        i32 code, p1, p2, p3;
        i32 expected;
    };
    // Town 9 and character 12 fall outside their tables and give 0. For TOWN_CAPTURED with ALL,
    // green (3), owning no town, counts as all captured, while blue still owning town 1 does not;
    // FLEET_DESTROYED likewise holds for green with no boats.
    const Case cases[] = {
        {"boat at its own town", REAL_BOAT_IN_TOWN, 0, -1, -1, 1},
        {"boat at any town", REAL_BOAT_IN_TOWN, OBJ_ANY, -1, -1, 1},
        {"no boat at the rival's town", REAL_BOAT_IN_TOWN, 1, -1, -1, 0},
        {"a town outside the mission", REAL_BOAT_IN_TOWN, 9, -1, -1, 0},
        {"a character outside the table", REAL_BOAT_IN_TOWN, 0, 12, -1, 0},
        {"boat by slot at its town", REAL_BOATNAME_IN_TOWN, 0, 0, -1, 1},
        {"an armada boat never built", REAL_BOATNAME_IN_TOWN, 0, 100, -1, 0},
        {"the rival's boat is not ours", REAL_BOAT_CAPTURED, 1, 2, 0, 0},
        {"boat slot 70", REAL_BOAT_CAPTURED, 70, 2, 0, 0},
        {"BOAT_CAPTURED ALL never", REAL_BOAT_CAPTURED, OBJ_ALL, 2, 0, 0},
        {"town ours", REAL_TOWN_CAPTURED, 0, 0, 0, 1},
        {"town theirs", REAL_TOWN_CAPTURED, 1, 0, 0, 0},
        {"green owns no town", REAL_TOWN_CAPTURED, OBJ_ALL, 3, 0, 1},
        {"blue owns one", REAL_TOWN_CAPTURED, OBJ_ALL, 2, 0, 0},
        {"nation 0 never", REAL_TOWN_CAPTURED, OBJ_ALL, 0, 0, 0},
        {"blue has boats", REAL_FLEET_DESTROYED, 2, 0, 0, 0},
        {"green has none", REAL_FLEET_DESTROYED, 3, 0, 0, 1},
        {"nation 11", REAL_FLEET_DESTROYED, 11, 0, 0, 0},
        {"blue's flagship lives", REAL_VESPARO_KILLED, 7, 0, 0, 1},
        {"a building of a town of another owner", REAL_BUILDING_UPGRADED, 1, 0, 0, 0},
        {"a bad building kind", REAL_BUILDING_UPGRADED, 0, 9, 0, 0},
        {"a character outside the table", REAL_CHARACTER_KILLED, 8, 0, 0, 0},
        {"an armada outside the table", REAL_ARMADA_DESTROYED, 16, 0, 0, 0},
        {"never", REAL_ALWAYS_FALSE, 0, 0, 0, 0},
    };
    TownTable[0].buildings[0].level = 0;
    for (const Case& c : cases) {
        ObjectiveRecord r = Active(1, 10, c.code, c.p1, c.p2, c.p3);
        EXPECT_EQ(ObjCond_Realization(&r, 1), c.expected) << c.name;
    }
    // Engaged, moving, or at a town closed to the nation: not at the town.
    ObjectiveRecord r = Active(1, 10, REAL_BOAT_IN_TOWN, 0, -1, -1);
    // Each of these changes makes the same moored boat count as not at the town.
    BoatTable[mine].boatEngagement = 1;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
    BoatTable[mine].boatEngagement = 0;
    BoatTable[mine].motionState = MOTION_SAILING;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
    MoorAt(mine, 2);   // the merchants' port is open to all
    r.realization[0] = 2;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 1);
}

TEST_F(ObjWorldTest, BoatCapturedAnyHoldsOnlyWithinOneObjectivePeriod)
{
    ObjectiveRecord r = Active(1, 0, REAL_BOAT_CAPTURED, OBJ_ANY, 2, 0);
    FrameCounter = 1000;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
    // 938 is 62 frames before FrameCounter 1000, inside the window; 937, 63 frames before, is
    // outside it.
    NationTable[1].boatTakenTime[2] = 1000 - 62;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 1);
    NationTable[1].boatTakenTime[2] = 1000 - 63;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
    NationTable[1].boatTakenTime[3] = 1000;
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0) << "taken from another nation";
}

TEST_F(ObjWorldTest, F1PressedIsTakenOnce)
{
    ObjectiveRecord r = Active(1, 0, REAL_F1_PRESSED);
    ObjF1Pressed = 1;
    // The handler consumes the flag, so a second test after a single press is false.
    EXPECT_EQ(ObjCond_Realization(&r, 1), 1);
    EXPECT_EQ(ObjF1Pressed, 0);
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
}

TEST_F(ObjWorldTest, FailureTests)
{
    struct Case {
        const char* name;
        i32 code, p1, p2, p3;
        i32 expected;
    };
    // A free boat slot fails BOATNAME_IN_TOWN, while slot 100, outside the table, does not count
    // as a failure.
    const Case cases[] = {
        {"boat slot free", REAL_BOATNAME_IN_TOWN, 0, 5, -1, 1},
        {"boat slot outside the table", REAL_BOATNAME_IN_TOWN, 0, 100, -1, 0},
        {"green has no town: ANY fails", REAL_TOWN_CAPTURED, OBJ_ANY, 3, 0, 1},
        {"blue keeps one", REAL_TOWN_CAPTURED, OBJ_ANY, 2, 0, 0},
        {"a named town never fails", REAL_TOWN_CAPTURED, 1, 3, 0, 0},
        {"time never fails", REAL_TIME_OUT, 5, 0, 0, 0},
        {"green has nothing: no default character to take", REAL_DEFAULT_CHARACTER_CAPTURED, 3, 0, 0, 1},
        {"a bad nation", REAL_DEFAULT_CHARACTER_CAPTURED, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ObjectiveRecord r = Active(1, 10, c.code, c.p1, c.p2, c.p3);
        EXPECT_EQ(ObjCond_Failure(&r, 1), c.expected) << c.name;
    }
    // The player with neither boat nor town has lost every ANY capture.
    ObjectiveRecord r = Active(3, 10, REAL_BOAT_CAPTURED, OBJ_ANY, 2, 0);
    EXPECT_EQ(ObjCond_Failure(&r, 3), 1);
    EXPECT_EQ(ObjCond_Failure(&r, 2), 0);
}

TEST_F(ObjWorldTest, ArmadaInTownFailsOnlyWhenTheWantedArrivalsExceedTheEntriesNotLost)
{
    // Entries 0 to "marked" - 1 have arrived, the first "sunk" of them
    // sunk since; the next "lost" entries hold a slot whose boat is gone;
    // the rest have no boat yet and still count.
    struct Case {
        const char* name;
        i32 number, wanted, marked, lost;
        i32 expected;
        i32 sunk = 0;
    };
    const Case cases[] = {
        {"no entries, one wanted", 0, 1, 0, 0, 1},
        {"no entries, none wanted", 0, 0, 0, 0, 0},
        {"a negative NUMBER, none wanted", -2, 0, 0, 0, 1},
        {"all three still able", 3, 3, 0, 0, 0},
        {"one lost before any arrival", 3, 3, 0, 1, 1},
        {"one arrived, one lost", 3, 3, 1, 1, 0},
        {"one arrived, two lost", 3, 3, 1, 2, 1},
        {"two arrived, one lost", 3, 3, 2, 1, 0},
        {"two wanted, one lost", 3, 2, 0, 1, 0},
        // An arrival stays counted when its boat is sunk afterwards.
        {"one arrived and sunk since, one lost", 3, 3, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Armada_ResetAll(ARMADA_RECORDS);
        ArmadaTable[1].number = c.number;
        for (i32 e = 0; e < ARMADA_BOATS; ++e)
            ArmadaTable[1].boatTypes[e] = 0;   // a type: not arrived
        // -1 in boatTypes is the mark of an arrival, the value the realization handler writes in
        // ArmadaInTownTest.
        for (i32 e = 0; e < c.marked; ++e)
            ArmadaTable[1].boatTypes[e] = -1;
        for (i32 e = 0; e < c.sunk; ++e)
            ArmadaTable[1].boatSlots[e] = 40 + e;
        for (i32 e = c.marked; e < c.marked + c.lost; ++e)
            ArmadaTable[1].boatSlots[e] = 40 + e;   // free slots: the boats are gone
        ObjectiveRecord r = Active(1, 10, REAL_ARMADA_IN_TOWN, 3, 1, c.wanted);
        EXPECT_EQ(ObjCond_Failure(&r, 1), c.expected) << c.name;
    }
    Armada_ResetAll(ARMADA_RECORDS);
}

TEST_F(ObjWorldTest, CodesOutsideTheTablesDoNothing)
{
    // -1 and -4 fall below the tables and 18 and 1000 past them. Every handler gives 0, and the
    // reward and mark calls leave both target masks empty.
    for (i32 code : {-1, -4, 18, 1000}) {
        ObjectiveRecord r = Active(1, 0, code);
        r.activationCode = code;
        r.reward = code;
        EXPECT_EQ(ObjCond_Activation(&r, 1), 0);
        EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
        EXPECT_EQ(ObjCond_Failure(&r, 1), 0);
        EXPECT_EQ(ObjCond_Pursue(&r, 2), 0);
        ObjCond_Reward(&r, 1);
        ObjCond_Mark(&r, 1);
    }
    EXPECT_EQ(ObjectiveTargetMask[0] | ObjectiveTargetMask[1], 0u);
}

TEST_F(ObjWorldTest, EndMissionRewardsWinOrLose)
{
    // Parameter 1 ends the mission as a win, 0 as a loss.
    for (i32 p1 : {1, 0}) {
        GameOverState = {};
        ObjectiveRecord r = Active(1, 4, REAL_ALWAYS_REALIZED, 0, 0, 0);
        r.reward = REW_END_MISSION;
        r.rewardParam[0] = p1;
        ObjCond_Reward(&r, 1);
        EXPECT_EQ(GameOverState.objectivesEnded, 1);
        EXPECT_EQ(GameOverState.objectivesFailed, p1 == 0 ? 1 : 0);
    }
}

TEST_F(ObjWorldTest, RewardsOverTheSmallWorld)
{
    i32 s = Create(1, "RESOLUTE", 1);
    ASSERT_GE(s, 0);
    MoorAt(s, 0);
    // The expected amounts are shares of BoatTypes[1]'s capacities.
    const i32* capacity = BoatTypes[1].capacity;
    auto reward = [&](i32 code, i32 p1, i32 p2, i32 p3) {
        ObjectiveRecord r = Active(1, 0, REAL_ALWAYS_REALIZED);
        r.reward = code;
        r.rewardParam[0] = p1, r.rewardParam[1] = p2, r.rewardParam[2] = p3;
        ObjCond_Reward(&r, 1);
    };
    // The goods words fill the boat's own stocks.
    struct Goods { i32 word, stock; };
    // Each goods word maps to one stock index; MERCHANDISE, MERCHANDISE2, PRECIOUS and PRECIOUS2
    // land in stocks 4, 6, 7 and 9.
    const Goods goods[] = {{OBJ_GOODS_MEN, GOODS_MEN},   {OBJ_GOODS_CANONS, GOODS_CANNONS},
                           {OBJ_GOODS_AMMOS, GOODS_CANNONBALLS}, {OBJ_GOODS_MERCHANDISE, 4},
                           {OBJ_GOODS_MERCHANDISE2, 6}, {OBJ_GOODS_PRECIOUS, 7},
                           {OBJ_GOODS_PRECIOUS2, 9},    {OBJ_GOODS_GOLD, GOODS_GOLD}};
    for (const Goods& g : goods) {
        for (i32& v : BoatTable[s].stock)
            v = 0;
        // At town 0, where the boat is moored, 50 gives the one stock capacity × 50 / 100, and all
        // other stocks stay 0.
        reward(REW_GIVE_GOODS, 0, g.word, 50);
        for (i32 k = 1; k < GOODS_COUNT; ++k)
            EXPECT_EQ(BoatTable[s].stock[k], k == g.stock ? capacity[k] * 50 / 100 : 0)
                << "word " << g.word << " stock " << k;
    }
    // Words that name no goods given here, and 13 and -1, leave every stock at 7.
    for (i32 word : {i32(OBJ_GOODS_NONE), i32(OBJ_GOODS_FOOD), i32(OBJ_GOODS_RHUM), 13, -1}) {
        for (i32& v : BoatTable[s].stock)
            v = 7;
        reward(REW_GIVE_GOODS, 0, word, 50);
        for (i32 k = 1; k < GOODS_COUNT; ++k)
            EXPECT_EQ(BoatTable[s].stock[k], 7) << "word " << word;
    }
    // ALL at 100 fills stocks 1 to 9 to capacity.
    reward(REW_GIVE_GOODS, 0, OBJ_ALL, 100);
    for (i32 k = 1; k <= 9; ++k)
        EXPECT_EQ(BoatTable[s].stock[k], capacity[k]);
    // Not at the town named: nothing.
    for (i32& v : BoatTable[s].stock)
        v = 0;
    // Town 1 is not where the boat lies, so nothing is given.
    reward(REW_GIVE_GOODS, 1, OBJ_ALL, 100);
    EXPECT_EQ(BoatTable[s].stock[GOODS_MEN], 0);

    // 900 is held at 255 and set both ways, 1 toward 2 and 2 toward 1; the -3 below is held at 0.
    reward(REW_UPDATE_AGRESSIVITY, 1, 2, 900);
    EXPECT_EQ(Nation_Aggression(1, 2), 255);
    EXPECT_EQ(Nation_Aggression(2, 1), 255);
    reward(REW_UPDATE_AGRESSIVITY, 1, 2, -3);
    EXPECT_EQ(Nation_Aggression(2, 1), 0);

    reward(REW_TYPE_BOARDING, 2, -1, -1);
    EXPECT_EQ(BoardingMode, 2);

    ObjectiveTable[2][9].finished = 0;
    ObjectiveTable[2][9].active = 1;
    // Objective 9 of nation 2: a reward can end another nation's objective.
    reward(REW_END_OBJECTIVE, 9, 2, 0);
    EXPECT_EQ(ObjectiveTable[2][9].finished, 1);
    EXPECT_EQ(ObjectiveTable[2][9].active, 0);
    // Invalid objectives and nations are no-ops, not overruns.
    reward(REW_END_OBJECTIVE, OBJ_BAD_OBJECTIVE, 2, 0);
    reward(REW_END_OBJECTIVE, 3, 40, 0);
    reward(REW_CREATE_ARMADA, 99, 0, 0);
    reward(REW_GIVE_ARMADA_SCENARIO, -1, 0, 0);
    reward(REW_DELETE_CHARACTER, 0, 44, 0);
    reward(REW_BUILD_BOAT, 17, 1, 0);
}

TEST_F(ObjWorldTest, TownCapturedAllRaisesAggressionAndAttackFrequency)
{
    // Pursuing TOWN_CAPTURED ALL against nation 1 raises nation 2's grudge to 254, the same top
    // hostile acts reach. It also shortens attackFrequency, 600 to 301 here and 100 to 64 below.
    NationTable[2].attackFrequency = 600;
    Nation_SetAggression(2, 1, 10);
    ObjectiveRecord r = Active(2, 0, REAL_TOWN_CAPTURED, OBJ_ALL, 1, 0);
    EXPECT_EQ(ObjCond_Pursue(&r, 2), 1);
    EXPECT_EQ(Nation_Aggression(2, 1), 254);
    EXPECT_EQ(NationTable[2].attackFrequency, 301);
    NationTable[2].attackFrequency = 100;
    Nation_SetAggression(2, 1, 255);
    ObjCond_Pursue(&r, 2);
    EXPECT_EQ(Nation_Aggression(2, 1), 255) << "never lowered";
    EXPECT_EQ(NationTable[2].attackFrequency, 64);
}

// At peace with the flagship's nation the hunt sends no boat: it could
// never fire on its quarry.
TEST_F(ObjWorldTest, PursuitSendsEveryBoatAfterTheFlagshipOnlyAtWar)
{
    // Nation 1's flagship, created at 1000, 800; boats a and b of nation 7 are the hunters.
    i32 chief = Create(1, "RESOLUTE", 0, 1000, 800);
    BoatTable[chief].flagship = 1;
    i32 a = Create(7, "GULL"), b = Create(7, "CROW");
    Active(7, 0, REAL_VESPARO_KILLED, 1, 0, 0);
    // A secondary objective beside the primary hunt.
    Active(7, 1, REAL_BOAT_IN_TOWN, 0, -1, -1).priority = OBJ_SECONDARY;
    Nation_SetAggression(7, 1, 0);
    Nation_SetAggression(1, 7, 0);
    // At peace both ways the call still returns 1, but neither hunter gets an order.
    EXPECT_EQ(Obj_PursueAll(7), 1);
    for (i32 s : {a, b})
        EXPECT_EQ(Order_Top(s), nullptr);
    Nation_SetAggression(1, 7, 255);   // either side's grudge is a war
    EXPECT_EQ(Obj_PursueAll(7), 1);
    for (i32 s : {a, b}) {
        const BoatBehaviour* top = Order_Top(s);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->kind, BEHAVIOUR_IA);
        EXPECT_EQ(top->priority, PRIORITY_ATTACK);
        ASSERT_EQ(top->orderCount, 1u);
        // One GOTOPOINT order to the flagship's creation point, 1000, 800, held until finished.
        const BoatOrder* o = Order_OrdersOf(top);
        EXPECT_EQ(o->kind, ORDER_GOTOPOINT);
        EXPECT_EQ(o->target, 1000);
        EXPECT_EQ(o->targetY, 800);
        EXPECT_EQ(o->duration, ORDER_UNTIL_FINISHED);
    }
}

TEST_F(ObjWorldTest, MarksFollowThePlayersActiveObjectives)
{
    i32 merchant = Create(6, "PATIENCE");
    i32 own = Create(1, "RESOLUTE");
    BoatTable[own].shown = 1;
    ObjectiveRecord& r = Active(1, 2, REAL_FLEET_DESTROYED, 6, 0, 0);
    Obj_MarkTargets();
    // Each boat slot is one bit of ObjectiveTargetMask[0]; fleet 6 here is the merchant boat
    // alone.
    EXPECT_EQ(ObjectiveTargetMask[0], 1u << merchant);
    r.realizationCode = REAL_ALWAYS_FALSE;
    Obj_MarkTargets();
    EXPECT_EQ(ObjectiveTargetMask[0], 0u);
    // The player's own boats out of sight are marked, not those in a drydock.
    BoatTable[own].shown = 0;
    // The realization is still ALWAYS_FALSE, so this mark comes from the player's hidden boat
    // alone, not from an objective.
    Obj_MarkTargets();
    EXPECT_EQ(ObjectiveTargetMask[0], 1u << own);
    BoatTable[own].placeKind = PLACE_DRYDOCK;
    Obj_MarkTargets();
    EXPECT_EQ(ObjectiveTargetMask[0], 0u);
}

// Armada 0 of nation 2, three boats, bound for nation 2's town 1 (ISLA
// VERDE): an entry is marked arrived once its boat lies stopped at the town.
class ArmadaInTownTest : public ObjWorldTest {
protected:
    void SetUp() override
    {
        ObjWorldTest::SetUp();
        ArmadaRecord& a = ArmadaTable[0];
        a = {};
        a.nation = 2;
        a.number = 3;
        for (i32 e = 0; e < 3; ++e) {
            i32 s = Create(2, "ESCORT");
            a.boatTypes[e] = 1;
            a.boatSlots[e] = s;
            // Each entry holds type 1 (not yet arrived), the boat's slot and its head.owner as
            // serial.
            a.boatSerials[e] = static_cast<i32>(BoatTable[s].head.owner);
            a.boatFlags[e] = 1;
            BoatTable[s].shown = 1;
            slots[e] = s;
        }
    }
    void TearDown() override
    {
        ArmadaTable[0] = {};
        ObjWorldTest::TearDown();
    }
    i32 slots[3] = {};
};

TEST_F(ArmadaInTownTest, ArrivalsAreMarkedUntilEnoughAreInThenAllMarksAreCleared)
{
    // Armada 0 must bring 2 of its 3 boats to town 1.
    ObjectiveRecord& r = Active(1, 0, REAL_ARMADA_IN_TOWN, 1, 0, 2);
    const i32* types = ArmadaTable[0].boatTypes;
    // Marked, and no longer shown to the player as a boat still to come.
    MoorAt(slots[0], 1);
    // One arrival is below the wanted 2, so there is no success yet, but entry 0 is marked -1.
    EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
    EXPECT_EQ(types[0], -1);
    EXPECT_EQ(types[1], 1);
    EXPECT_EQ(types[2], 1);
    Obj_MarkTargets();
    // Only the two boats still to come are marked as targets.
    EXPECT_EQ(ObjectiveTargetMask[0], (1u << slots[1]) | (1u << slots[2]));
    // The first sails on: its mark stays. The second arrives: two of three.
    BoatTable[slots[0]].motionState = MOTION_SAILING;
    MoorAt(slots[1], 1);
    // The first boat's mark still counts after it sails on, so the second arrival makes two; on
    // success every entry's type is cleared to 0.
    EXPECT_EQ(ObjCond_Realization(&r, 1), 1);
    for (i32 e = 0; e < 3; ++e)
        EXPECT_EQ(types[e], 0) << "entry " << e;
}

// Only a town of the armada's own nation or a merchants' port takes an
// arrival: one lying stopped at the player's town is not marked.
TEST_F(ArmadaInTownTest, AnArrivalCountsOnlyAtItsOwnNationsTownOrAPort)
{
    struct Case {
        i32 town;
        bool marked;
    } cases[] = {{1, true}, {2, true}, {0, false}};
    // Town 1 is nation 2's own, town 2 the merchants' port, town 0 the player's.
    for (const Case& c : cases) {
        for (i32& type : ArmadaTable[0].boatTypes)
            type = 1;
        MoorAt(slots[0], c.town);
        ObjectiveRecord& r = Active(1, 0, REAL_ARMADA_IN_TOWN, c.town, 0, 2);
        // With 2 wanted, one boat never realizes the objective; only the mark differs by town.
        EXPECT_EQ(ObjCond_Realization(&r, 1), 0);
        EXPECT_EQ(ArmadaTable[0].boatTypes[0], c.marked ? -1 : 1) << TownTable[c.town].name;
    }
}

TEST_F(ArmadaInTownTest, AnEmptyArmadaIsInTownAtOnce)
{
    ArmadaTable[0].number = 0;
    ObjectiveRecord& r = Active(1, 0, REAL_ARMADA_IN_TOWN, 1, 0, 2);
    // With number 0 there is nothing to wait for, even with 2 wanted.
    EXPECT_EQ(ObjCond_Realization(&r, 1), 1);
}

// The planner weighs the nations it may attack, never its own: a nation
// however aggressive toward itself still finds the enemy it is at war with.
TEST_F(ObjWorldTest, ThePlannerLooksPastItsOwnNation)
{
    for (i32 k = 1; k <= 10; ++k)
        for (i32 n = 1; n <= 10; ++n)
            Nation_SetAggression(n, k, 0);
    // Towns now: 0 and 3 belong to nation 3, 1 to nation 2, 2 to the merchants.
    TownTable[0].owner = 3;   // towns of nations 2, 6 and 3 only
    TownTable[3].owner = 3;
    Nation_SetAggression(2, 2, 255);
    Nation_SetAggression(2, 3, 200);
    // Twenty calls, so a choice that draws at random is tried many times; each must be one of
    // nation 3's towns, never town 1, nation 2's own.
    for (i32 draw = 0; draw < 20; ++draw) {
        i32 town = AiPlanner_ChooseTarget(2);
        ASSERT_TRUE(town == 0 || town == 3) << town;
    }
}

// A character's mark falls on the boat that holds it; one kept in a town marks
// nothing, and a free default character marks its nation's boats.
TEST_F(ObjWorldTest, ACharacterIsMarkedOnItsBoatNeverInATown)
{
    i32 rival = Create(2, "HAWK");
    i32 holder = Create(7, "MARAUDER");
    BoatTable[rival].shown = BoatTable[holder].shown = 1;
    struct Case {
        const char* name;
        i32 code, type;
        u32 holder;
        u32 mask;
    };
    const Case cases[] = {
        {"captured, on a boat", REAL_CHARACTER_CAPTURED, 1, HOLDER_BOAT + u32(holder), 1u << holder},
        {"captured, in a town", REAL_CHARACTER_CAPTURED, 1, HOLDER_TOWN + 1, 0},
        {"brought home, on a boat", REAL_BOAT_IN_TOWN, 1, HOLDER_BOAT + u32(holder), 1u << holder},
        {"brought home, in a town", REAL_BOAT_IN_TOWN, 1, HOLDER_TOWN + 1, 0},
        {"brought home, a free default", REAL_BOAT_IN_TOWN, 0, HOLDER_NONE, 1u << rival},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Character 3 of nation 2, reset for each case and given the case's type and holder.
        CharacterTable[3] = {};
        CharacterTable[3].nation = 2;
        CharacterTable[3].type = c.type;
        CharacterTable[3].holder = c.holder;
        // CHARACTER_CAPTURED names the character in its first parameter; BOAT_IN_TOWN takes town 0
        // first and the character second.
        if (c.code == REAL_CHARACTER_CAPTURED)
            Active(1, 0, c.code, 3);
        else
            Active(1, 0, c.code, 0, 3, -1);
        Obj_MarkTargets();
        EXPECT_EQ(ObjectiveTargetMask[0], c.mask);
    }
    CharacterTable[3] = {};
}

// ---------------------------------------------------------------------------
// The planner's choice of a target.

TEST_F(ObjWorldTest, PlannerNeedsWarAndTownsWithoutCharactersOrItems)
{
    for (i32 k = 1; k <= 10; ++k)
        for (i32 n = 1; n <= 10; ++n)
            Nation_SetAggression(n, k, 0);
    // Every aggression is zero, so no nation is at war and there is no target.
    EXPECT_EQ(AiPlanner_ChooseTarget(2), -1) << "no nation at war";
    Nation_SetAggression(2, 1, 255);
    // Nation 2 is now at war with nation 1, whose only town is town 0.
    EXPECT_EQ(AiPlanner_ChooseTarget(2), 0);
    TownTable[0].characterHead = 1;
    EXPECT_EQ(AiPlanner_ChooseTarget(2), -1) << "a town holding a character";
    TownTable[0].characterHead = 0;
    // The player's nation and the merchants never plan.
    EXPECT_EQ(AiPlanner_ChooseTarget(1), -1);
    EXPECT_EQ(AiPlanner_ChooseTarget(6), -1);
    // A nation never picks itself, however aggressive toward itself.
    Nation_SetAggression(2, 1, 0);
    TownTable[1].owner = 2;
    Nation_SetAggression(2, 2, 255);
    // Town 1 is nation 2's own; with its grudge toward 1 back at 0 and its self-grudge ignored,
    // nothing is left to pick.
    EXPECT_EQ(AiPlanner_ChooseTarget(2), -1);
}
