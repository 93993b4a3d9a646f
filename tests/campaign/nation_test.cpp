/*
 * Tests how nations' aggression and the player's reputation grow, are forgotten and decay, and how
 * per-nation tuning is loaded from a gameplay ini. NationTest snapshots NationTable,
 * ReputSettings, PlayerNation and CurrentMission in SetUp and restores them in TearDown, so each
 * test can write those globals freely. NationTuningTest builds on LoaderTest's root directory.
 * OpenGameplay writes a generated GAMEPLAY.CRK and opens it into GameplayIni, which
 * Nation_LoadTuning and Reput_LoadSettings then read. Its TearDown frees the attack-group pools
 * and closes the ini before restoring the globals.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "tests/engine/loaderfixture.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"

class NationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A byte copy of the whole table, so TearDown puts back every record field a test writes,
        // counters and timers included; the settings and the two scalars are plain assignments.
        std::memcpy(savedNations, NationTable, sizeof NationTable);
        savedSettings = ReputSettings;
        savedPlayer = PlayerNation;
        savedMission = CurrentMission;
    }
    void TearDown() override
    {
        std::memcpy(NationTable, savedNations, sizeof NationTable);
        ReputSettings = savedSettings;
        PlayerNation = savedPlayer;
        CurrentMission = savedMission;
    }
    // Returns a reference into NationTable, so a test can both read a cell's counters and set them
    // directly, as the saved-game limit check does.
    static AggressionCell& Cell(i32 n, i32 k) { return NationTable[n].aggression[k]; }

    NationRecord savedNations[NATION_COUNT];
    ReputSettingsRecord savedSettings;
    u8 savedPlayer = 0;
    i32 savedMission = 1;
};

TEST_F(NationTest, HostileActsGrowAggressionByTheActTimesItsCount)
{
    ReputSettings.aggressionPerAct[ACT_BOAT_HIT] = 2;
    ReputSettings.forgetTime = 77;
    // Nation 3's aggression toward nation 1 starts at 10; the 0 and 255 given to nations 4 and 5
    // are the fixed values the checks below expect to stay unchanged.
    Nation_SetAggression(3, 1, 10);
    Nation_SetAggression(4, 1, 0);
    Nation_SetAggression(5, 1, 255);
    // Each round records one act by nation 1 against each victim, and nation 3 grows by
    // aggressionPerAct times the count so far: 10 + 2×1 = 12, then + 2×2 = 16, then + 2×3 = 22.
    for (i32 expected : {12, 16, 22}) {
        for (i32 victim : {3, 4, 5})
            Reput_RecordHostileAct(ACT_BOAT_HIT, victim, 1, 0);
        EXPECT_EQ(Nation_Aggression(3, 1), expected);
    }
    EXPECT_EQ(Cell(3, 1).actCount, 3u);
    EXPECT_EQ(Cell(3, 1).secondActCount, 3u);
    // Every act reloads the forget timer to forgetTime, and both counters count the same three
    // acts.
    EXPECT_EQ(Cell(3, 1).forgetTimer, 77u);
    EXPECT_EQ(Nation_Aggression(4, 1), 0);     // permanent peace
    EXPECT_EQ(Nation_Aggression(5, 1), 255);   // permanent hostility
    EXPECT_EQ(Cell(4, 1).actCount, 3u);        // counted all the same

    // Growth stops at 254.
    ReputSettings.aggressionPerAct[ACT_TOWN_CAPTURED] = 999;
    // 999 added to 22 would pass 255, yet the test expects the result held at 254, below the
    // permanent-hostility value.
    Reput_RecordHostileAct(ACT_TOWN_CAPTURED, 3, 1, 0);
    EXPECT_EQ(Nation_Aggression(3, 1), 254);

    // Counts loaded at the top of what a saved game keeps stay there.
    const u32 top = SAVE_COUNTER_LIMIT - 1;
    // Both counters set through the Cell reference to one below SAVE_COUNTER_LIMIT; a further act
    // must leave them exactly there.
    Cell(3, 1).actCount = Cell(3, 1).secondActCount = top;
    Reput_RecordHostileAct(ACT_BOAT_HIT, 3, 1, 0);
    EXPECT_EQ(Cell(3, 1).actCount, top);
    EXPECT_EQ(Cell(3, 1).secondActCount, top);

    // No known actor, or a number outside the tables: nothing at all.
    const AggressionCell before = Cell(3, 1);
    // Actors 0, -1 and 11, victims 11 and -1, and acts 6 and -1, each with the reputation flag
    // set; memcmp then checks that not one byte of the cell moved.
    for (auto args : {std::array<i32, 3>{ACT_BOAT_HIT, 3, 0}, {ACT_BOAT_HIT, 3, -1},
                      {ACT_BOAT_HIT, 3, 11}, {ACT_BOAT_HIT, 11, 1}, {ACT_BOAT_HIT, -1, 1},
                      {6, 3, 1}, {-1, 3, 1}})
        Reput_RecordHostileAct(args[0], args[1], args[2], 1);
    EXPECT_EQ(std::memcmp(&before, &Cell(3, 1), sizeof before), 0);
}

TEST_F(NationTest, ActsAreForgottenAndAggressionDecaysAmongTheActingNations)
{
    // With forgetTime 2, the timer reloaded by each act needs two forget steps to run out.
    ReputSettings.forgetTime = 2;
    ReputSettings.aggressionPerAct[ACT_BOAT_SUNK] = 1;
    Nation_SetAggression(2, 3, 10);
    Reput_RecordHostileAct(ACT_BOAT_SUNK, 2, 3, 0);
    Reput_RecordHostileAct(ACT_BOAT_SUNK, 2, 3, 0);
    ASSERT_EQ(Cell(2, 3).actCount, 2u);
    // The first step only counts the timer down from 2 to 1; no act is forgotten yet.
    Reput_ForgetStep();
    EXPECT_EQ(Cell(2, 3).forgetTimer, 1u);
    EXPECT_EQ(Cell(2, 3).actCount, 2u);
    Reput_ForgetStep();   // the timer runs out: one act a step is forgotten
    EXPECT_EQ(Cell(2, 3).actCount, 1u);
    Reput_ForgetStep();
    Reput_ForgetStep();
    EXPECT_EQ(Cell(2, 3).actCount, 0u);
    EXPECT_EQ(Cell(2, 3).forgetTimer, 0u);
    // Forgetting lowers only actCount; secondActCount still holds both acts.
    EXPECT_EQ(Cell(2, 3).secondActCount, 2u);

    Nation_SetAggression(1, 2, 1);
    Nation_SetAggression(2, 1, 255);
    Nation_SetAggression(3, 2, 0);
    Nation_SetAggression(8, 2, 50);   // a pirate past the acting nations
    // Cell (2, 3) went to 10 + 1×1 + 1×2 = 13 from the two acts and falls by one. The others hold:
    // 1 is not taken down to the permanent-peace 0, 0 and 255 never move, and nation 8's 50 is
    // left alone.
    Reput_DecayAggression();
    EXPECT_EQ(Nation_Aggression(2, 3), 12);   // 10 + 1 + 2, less 1
    EXPECT_EQ(Nation_Aggression(1, 2), 1);
    EXPECT_EQ(Nation_Aggression(2, 1), 255);
    EXPECT_EQ(Nation_Aggression(3, 2), 0);
    EXPECT_EQ(Nation_Aggression(8, 2), 50);
}

TEST_F(NationTest, ThePlayersReputationFreezesOncePastTheStartTen)
{
    PlayerNation = 2;
    ReputSettings.reputationPerAct[ACT_BOAT_CAPTURED] = 4;
    NationTable[2].reputation = NationTable[2].startReputation = 30;
    // Nation 2 is both the player's nation and the actor, and the last argument 1 asks for a
    // reputation change, so each capture adds reputationPerAct: 30 + 4 + 4 = 38.
    Reput_RecordHostileAct(ACT_BOAT_CAPTURED, 1, 2, 1);
    Reput_RecordHostileAct(ACT_BOAT_CAPTURED, 1, 2, 1);
    EXPECT_EQ(NationTable[2].reputation, 38);
    Reput_RecordHostileAct(ACT_BOAT_CAPTURED, 1, 2, 0);   // no change asked
    EXPECT_EQ(NationTable[2].reputation, 38);
    // 38 / 10 is 3, the same tenth as the start's 30 / 10, so this add goes through to 42.
    Nation_AddReputation(2, 4);
    EXPECT_EQ(NationTable[2].reputation, 42);
    Nation_AddReputation(2, 4);   // 42 / 10 is past 30 / 10
    Nation_AddReputation(2, -20);
    EXPECT_EQ(NationTable[2].reputation, 42);

    NationTable[3].reputation = NationTable[3].startReputation = 30;
    Nation_AddReputation(3, 5);   // not the player's
    EXPECT_EQ(NationTable[3].reputation, 30);

    NationTable[2].reputation = NationTable[2].startReputation = 95;
    // 95 / 10 matches the start's tenth, so the add is allowed, but 105 is held at 99.
    Nation_AddReputation(2, 10);
    EXPECT_EQ(NationTable[2].reputation, 99);
    NationTable[2].reputation = NationTable[2].startReputation = 3;
    // 3 - 10 is held at 0.
    Nation_AddReputation(2, -10);
    EXPECT_EQ(NationTable[2].reputation, 0);
}

TEST_F(NationTest, WarAbovetheWarPointOnEitherSidePeaceAtZero)
{
    ReputSettings.warPoint = 125;
    Nation_SetAggression(1, 2, 126);
    Nation_SetAggression(2, 1, 50);
    Nation_SetAggression(1, 3, 125);
    Nation_SetAggression(3, 1, 125);
    Nation_SetAggression(4, 4, 255);
    // 126 is above warPoint 125, and one side above it means war seen from either nation.
    EXPECT_EQ(Reput_AtWar(1, 2), 1);
    EXPECT_EQ(Reput_AtWar(2, 1), 1);
    // 125 on both sides is at the war point, not above it, so there is no war.
    EXPECT_EQ(Reput_AtWar(1, 3), 0);
    // Nation 4 is not at war with itself even at 255, and nation 0 gives 0 as well.
    EXPECT_EQ(Reput_AtWar(4, 4), 0);
    EXPECT_EQ(Reput_AtWar(0, 1), 0);
    Nation_SetAggression(5, 6, 0);
    Nation_SetAggression(6, 5, 200);
    // Peace needs 0 from one side only: 5's 0 toward 6 is enough despite 6's 200, asked either way
    // round.
    EXPECT_EQ(Reput_AtPeace(5, 6), 1);
    EXPECT_EQ(Reput_AtPeace(6, 5), 1);
    EXPECT_EQ(Reput_AtPeace(1, 2), 0);
    // Nation 7 counts as at peace with itself.
    EXPECT_EQ(Reput_AtPeace(7, 7), 1);
}

class NationTuningTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        std::memcpy(saved, NationTable, sizeof NationTable);
        savedSettings = ReputSettings;
        savedMission = CurrentMission;
    }
    void TearDown() override
    {
        // Pools are freed first so the live-block count is back at its start. The ini is closed
        // only if a test left it open, since one test closes it itself.
        Nation_FreeAttackGroupPools();
        if (GameplayIni.data)
            Ini_Close(&GameplayIni);
        std::memcpy(NationTable, saved, sizeof NationTable);
        ReputSettings = savedSettings;
        CurrentMission = savedMission;
        LoaderTest::TearDown();
    }
    void OpenGameplay(int level)
    {
        // Writes the generated gameplay file for the given level into the loader's root and opens
        // it as GameplayIni, the file both loaders read.
        ASSERT_TRUE(IniWriter_Write(root, "GAMEPLAY.CRK", TextSet_Gameplay(level)));
        Ini_Open(DataSet_HostPath(root, "GAMEPLAY.CRK").c_str(), &GameplayIni);
        ASSERT_NE(GameplayIni.data, nullptr);
    }

    NationRecord saved[NATION_COUNT];
    ReputSettingsRecord savedSettings;
    i32 savedMission = 1;
};

TEST_F(NationTuningTest, TheGeneratedFilesTuneEveryNationAndMakeItsPools)
{
    OpenGameplay(2);
    CurrentMission = 1;
    // Leftovers from an earlier game, which Nation_LoadTuning is expected to clear.
    Nation_SetAggression(2, 3, 200);
    NationTable[2].aggression[3].actCount = 5;
    NationTable[4].flagshipLost = 1;
    NationTable[4].boatTakenTime[2] = 40;
    // Baseline of live allocations, so the pool blocks made by the load can be counted.
    i32 live = OurMem_LiveBlocks();
    Nation_LoadTuning();
    Reput_LoadSettings();

    EXPECT_EQ(Nation_Aggression(2, 3), 0);
    EXPECT_EQ(NationTable[2].aggression[3].actCount, 0u);
    EXPECT_EQ(NationTable[4].flagshipLost, 0);
    // NATION_NEVER rather than the 40 set above: taken times are reset to never.
    EXPECT_EQ(NationTable[4].boatTakenTime[2], NATION_NEVER);
    EXPECT_EQ(NationTable[2].multiplyMen, 120);
    EXPECT_EQ(NationTable[8].multiplyMen, 140);
    EXPECT_FLOAT_EQ(NationTable[6].buildingsHealthMod, 1.5f);
    EXPECT_EQ(NationTable[3].lastAttackTime, 600 * 3 / 11);
    EXPECT_EQ(NationTable[5].reputation, 2);
    EXPECT_EQ(NationTable[5].startReputation, 2);
    EXPECT_EQ(ReputSettings.warPoint, 100);
    EXPECT_EQ(ReputSettings.aggressionPerAct[ACT_BOAT_HIT], 2);
    EXPECT_EQ(ReputSettings.reputationPerAct[ACT_TOWN_CAPTURED], 5);
    EXPECT_EQ(ReputSettings.reputationPerAct[ACT_BOAT_HIT], 0);
    // With nation 2's multiplyMen at 120, 50 men scale to 60 and 60 unscale back to 50.
    EXPECT_EQ(Nation_ScaleMen(50, 2), 60);
    EXPECT_EQ(Nation_UnscaleMen(60, 2), 50);

    // Nation 0 gets no pool. Each other nation's group pool has the nation's own number as its
    // index, and group g of nation n owns member pool n × 8 + g; for example, nation 3's group 5
    // owns pool 29.
    EXPECT_EQ(NationTable[0].attackGroupPool, NATION_NO_POOL);
    for (i32 n = 1; n < NATION_COUNT; ++n) {
        ASSERT_EQ(NationTable[n].attackGroupPool, n);
        RecordPool* groups = Nation_AttackGroupPool(n);
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(groups->capacity, 8);
        EXPECT_EQ(groups->recordSize, 24);
        for (i32 g = 0; g < 8; ++g) {
            auto* group = static_cast<AttackGroupRecord*>(Pool_Record(groups, g));
            ASSERT_EQ(group->memberPool, n * 8 + g);
            RecordPool* members = Nation_AttackMemberPool(group->memberPool);
            ASSERT_NE(members, nullptr);
            EXPECT_EQ(members->capacity, 8);
            EXPECT_EQ(members->recordSize, 16);
        }
    }
    // The first load adds 10 × 9 × 2 live blocks over the baseline.
    EXPECT_EQ(OurMem_LiveBlocks() - live, 10 * 9 * 2);

    // A second new game makes the pools anew without keeping the old ones.
    NationTable[3].reputation = 37;
    CurrentMission = 4;
    Nation_LoadTuning();
    // The mission 4 load replaces the hand-set 37 with nation 3's tuned 30 and sets
    // startReputation to match.
    EXPECT_EQ(NationTable[3].reputation, 30);
    EXPECT_EQ(NationTable[3].startReputation, 30);
    // Still the same 180 above the baseline, so the first load's pools were released before new
    // ones were made.
    EXPECT_EQ(OurMem_LiveBlocks() - live, 10 * 9 * 2);
    Nation_FreeAttackGroupPools();
    // Freeing returns the count to the baseline and resets each nation's pool index, so lookups
    // give null.
    EXPECT_EQ(OurMem_LiveBlocks(), live);
    EXPECT_EQ(Nation_AttackGroupPool(3), nullptr);
    EXPECT_EQ(NationTable[3].attackGroupPool, NATION_NO_POOL);
}

TEST_F(NationTuningTest, EachLevelHasItsOwnWarPointAndMissingKeysTakeTheirDefaults)
{
    OpenGameplay(0);
    Reput_LoadSettings();
    EXPECT_EQ(ReputSettings.warPoint, 150);
    // After this GameplayIni has no data, so the next load finds no file and TearDown skips a
    // second close.
    Ini_Close(&GameplayIni);

    Reput_LoadSettings();   // no file: every default
    EXPECT_EQ(ReputSettings.warPoint, 125);
    EXPECT_EQ(ReputSettings.decreaseTime, 999);
    EXPECT_EQ(ReputSettings.aggressionPerAct[ACT_BUILDING_DESTROYED], 999);
    EXPECT_EQ(ReputSettings.reputationPerAct[ACT_BOAT_SUNK], 1);
    EXPECT_EQ(ReputSettings.maxPathfindersPerFrame, 10);
    EXPECT_EQ(ReputSettings.chanceFor2Groups, 3);

    // A file with a single key: NATIONBLUE tunes nation 2, the nation scaled below, and every
    // other nation and key takes its default.
    ASSERT_TRUE(IniWriter_Write(root, "G.CRK", {{"NATIONBLUE", {{"MULTIPLY_MEN", "0"}}}}));
    Ini_Open(DataSet_HostPath(root, "G.CRK").c_str(), &GameplayIni);
    Nation_LoadTuning();
    // With multiplyMen 0, both directions give 0 men.
    EXPECT_EQ(Nation_UnscaleMen(50, 2), 0);
    EXPECT_EQ(Nation_ScaleMen(50, 2), 0);
    // Nation 1 has no section, so every field takes its default.
    EXPECT_EQ(NationTable[1].multiplyMen, 100);
    EXPECT_EQ(NationTable[1].attackFrequency, 999999);
    EXPECT_EQ(NationTable[1].goldOnNewBoat, 1000);
    EXPECT_FLOAT_EQ(NationTable[1].tacticsRatio, 100.0f);
}
