/*
 * Checks the exact tab-separated lines the state-dump writers produce for boats, the view, the
 * mission and towns, the once-a-run dump file, and the tests' own reader of those lines. The
 * fixture extends the boat-table fixture: it saves the map's town count, town 0 and the frame
 * counter for TearDown, and it resets the dump module so its single write is still pending. Each
 * test sets table entries directly and then either calls a writer into a string and compares the
 * text, or feeds text to DumpRead_Text. That reader turns lines into records keyed by field name
 * and reports layout mismatches as non-fatal test failures.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/view.h"
#include "game/statedump.h"
#include "sea/armada.h"
#include "sea/cloud.h"
#include "sea/session.h"
#include "tests/sea/boatfixture.h"
#include "tests/support/dumpread.h"

class StateDumpTest : public BoatTableTest {
protected:
    void SetUp() override
    {
        BoatTableTest::SetUp();
        savedTownCount = MapTownCount;
        savedTown = TownTable[0];
        savedFrame = FrameCounter;
        StateDump_Reset();
    }

    void TearDown() override
    {
        MapTownCount = savedTownCount;
        TownTable[0] = savedTown;
        FrameCounter = savedFrame;
        BoatTableTest::TearDown();
    }

    i32 savedTownCount = 0;
    TownRecord savedTown = {};
    i32 savedFrame = 0;
};

TEST_F(StateDumpTest, BoatLinesHoldEveryFieldInOrderAndSkipFreeSlots)
{
    // Slot first is created and then deleted, so the output shows that a freed slot is skipped:
    // only slot's line appears.
    i32 first = Create(2, "GONE");
    i32 slot = Create(3, "X", 1, 100, 200);
    Boattab_Delete(first);
    BoatRecord& boat = BoatTable[slot];
    for (i32 goods = 1; goods < GOODS_COUNT; ++goods)
        boat.stock[goods] = goods * 10;
    boat.stock[0] = 777;   // no goods code: never written
    boat.hull = 55;
    boat.sails = -3;
    boat.placeKind = PLACE_LAIR;
    boat.placeIndex = 4;
    boat.motionState = 12;
    boat.boatEngagement = 2;
    boat.townEngagement = 5;
    // A name that fills its array (no terminator), with a tab, a backslash
    // and the degree sign of the game's code page.
    std::memcpy(boat.name, "AB\tC\\D\xB0" "EFGHIJKL", BOAT_NAME_SIZE);
    std::string out;
    StateDump_WriteBoats(&out);
    // After the slot come nation 3, type 1, x 100, y 200, hull 55, sails -3 and the stocks for
    // goods 1 to 10. Then come place kind, place index, motion state and both engagements, and
    // last the name. In the name a tab becomes backslash-t, a backslash is doubled, and byte B0
    // becomes the UTF-8 pair C2 B0. That makes 23 fields after the kind, the count the reader
    // expects.
    EXPECT_EQ(out, "boat\t" + std::to_string(slot) +
                       "\t3\t1\t100\t200\t55\t-3\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100"
                       "\t3\t4\t12\t2\t5\tAB\\tC\\\\D\xC2\xB0" "EFGHIJKL\n");
}

TEST_F(StateDumpTest, TheViewLineGivesTheScrollAndTheFollowedBoat)
{
    i32 slot = Create(3, "X");
    ViewStateRecord saved = ViewState;
    // The followed field points at a boat's head; the writer prints the slot that head belongs to,
    // or -1 when it is null.
    ViewState = {40, 7, 31, 0, &BoatTable[slot].head};
    std::string out;
    StateDump_WriteView(&out);
    EXPECT_EQ(out, "view\t40\t7\t31\t0\t" + std::to_string(slot) + "\n");
    ViewState.followed = nullptr;
    out.clear();
    StateDump_WriteView(&out);
    EXPECT_EQ(out, "view\t40\t7\t31\t0\t-1\n");
    // The fixture saves neither ViewState nor CurrentMission, so they are put back here.
    ViewState = saved;
    i32 mission = CurrentMission;
    CurrentMission = 22;
    out.clear();
    StateDump_WriteMission(&out);
    EXPECT_EQ(out, "mission\t22\t1\n");   // the fixture's player is RED
    CurrentMission = mission;
}

TEST_F(StateDumpTest, TownLinesCoverTheMapTownsAndKeepTheTabBeforeAnEmptyName)
{
    MapTownCount = 1;
    TownRecord& town = TownTable[0];
    // Zeroing the record leaves the name empty, yet the line still ends with a tab before the
    // newline, so the name column is kept.
    std::memset(&town, 0, sizeof town);
    town.owner = 6;
    town.kind = TOWN_KIND_PORT;
    const i32 levels[BUILDING_KINDS] = {2, -1, 0, 1};
    for (i32 kind = 0; kind < BUILDING_KINDS; ++kind)
        town.buildings[kind].level = levels[kind];
    for (i32 goods = 1; goods <= TOWN_CAPACITY_GOODS; ++goods)
        town.stock[goods] = goods;
    town.drydockBoat = -1;
    town.buildStage = 3;
    std::string out;
    StateDump_WriteTowns(&out);
    // Read as: index 0, owner 6, kind 20, the four building levels, the stocks for goods 1 to 10,
    // drydock boat -1, build stage 3 and the empty name.
    EXPECT_EQ(out, "town\t0\t6\t20\t2\t-1\t0\t1\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t-1\t3\t\n");
}

// The mission's kinds wait for a loaded world; the dump is written once a
// run, at the first stop request, and an unwritable file costs one line.
TEST_F(StateDumpTest, TheFirstStopWritesTheDumpOnceAndAFailureSaysSoOnce)
{
    Create(1, "SEEN");
    // With no mission loaded, the composed dump holds only the frame and outcome lines, even with
    // a boat in the table.
    ASSERT_EQ(StateDump_MissionLoaded(), 0);
    FrameCounter = 41;
    EXPECT_EQ(StateDump_Compose(), "frame\t41\noutcome\t0\t0\n");

    std::string path = root + "/dump.txt";
    SysRunOptions options;
    options.root = root;
    options.stateDumpPath = path;
    // The headless run carries the dump path that StateDump_WriteOnce writes to.
    ASSERT_EQ(SysRun_StartHeadless(options), 1);
    StateDump_WriteOnce();
    FrameCounter = 99;
    // This second call changes nothing: the file still shows frame 41, so only the first call
    // wrote.
    StateDump_WriteOnce();
    EXPECT_EQ(TestKit_ReadFile(path), "frame\t41\noutcome\t0\t0\n");

    testing::internal::CaptureStderr();
    // A path inside a missing directory makes the write return 0 and print exactly one stderr line
    // naming the state dump.
    EXPECT_EQ(StateDump_WriteFile((root + "/no/such/dir/dump.txt").c_str()), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("state dump"), std::string::npos) << said;
}

// The end-to-end tests read the dump through one reader that knows each
// kind's fields by name: every line the writers write is taken whole, and
// the names give the fields the writers put there.
TEST_F(StateDumpTest, TheTestsReaderTakesEveryWrittenLineByItsFieldNames)
{
    i32 slot = Create(3, "SEEN", 1, 100, 200);
    // Values go into the last column of each list, so any shift between written columns and the
    // reader's names shows up. The boat's stock[GOODS_COUNT - 1] is read as S10, the town's
    // stock[TOWN_CAPACITY_GOODS] as S10 and the armada's last boat slot as SLOT15.
    BoatTable[slot].stock[GOODS_COUNT - 1] = 250;
    MapTownCount = 1;
    std::memset(&TownTable[0], 0, sizeof TownTable[0]);
    TownTable[0].stock[TOWN_CAPACITY_GOODS] = 10;
    std::strcpy(TownTable[0].name, "PORT");
    // The fixture does not restore the armada, item, character, cloud count or objective entries,
    // so copies are kept here and put back once the text is written.
    ArmadaRecord armada = ArmadaTable[0];
    ItemRecord item = ItemTable[0];
    CharacterRecord character = CharacterTable[0];
    i32 clouds = CloudCount;
    std::memset(&ArmadaTable[0], 0, sizeof ArmadaTable[0]);
    std::strcpy(ArmadaTable[0].name, "GREY");
    ArmadaTable[0].boatSlots[ARMADA_BOATS - 1] = 7;
    std::strcpy(ItemTable[0].name, "SPYGLASS");
    std::strcpy(CharacterTable[0].name, "MATE");
    CloudCount = 1;
    FrameCounter = 41;
    ObjectiveRecord objective = ObjectiveTable[PlayerNation][3];
    ObjectiveTable[PlayerNation][3].priority = 1;
    ObjectiveTable[PlayerNation][3].active = 1;
    std::string out;
    // These thirteen writers give fourteen kinds. No engagement line appears here, while reserve,
    // cloud and effects lines join the rest.
    for (DumpWriter write : {StateDump_WriteFrame, StateDump_WriteBoats, StateDump_WriteTowns,
                             StateDump_WriteEngagements, StateDump_WriteItems, StateDump_WriteCharacters,
                             StateDump_WriteArmadas, StateDump_WriteView, StateDump_WriteMission,
                             StateDump_WriteWind, StateDump_WriteAmbient, StateDump_WriteOutcome,
                             StateDump_WriteObjectives})
        write(&out);
    ObjectiveTable[PlayerNation][3] = objective;
    ArmadaTable[0] = armada;
    ItemTable[0] = item;
    CharacterTable[0] = character;
    CloudCount = clouds;

    // The second argument labels each record's origin together with its line number, as in dump:2
    // below.
    std::vector<DumpRecord> records = DumpRead_Text(out, "written");
    std::set<std::string> kinds;
    for (const DumpRecord& r : records)
        kinds.insert(r.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"frame", "boat", "town", "item", "character", "armada", "reserve",
                                            "view", "mission", "wind", "cloud", "effects", "outcome",
                                            "objective"}));
    // Returns a default record when the kind is absent, so a missing kind fails the checks after
    // it instead of dereferencing the end iterator.
    auto first = [&](const std::string& kind) {
        auto at = std::find_if(records.begin(), records.end(), [&](const DumpRecord& r) { return r.kind == kind; });
        return at == records.end() ? DumpRecord{} : *at;
    };
    EXPECT_EQ(first("frame").Int("F"), 41);
    auto third = std::find_if(records.begin(), records.end(),
                              [](const DumpRecord& r) { return r.kind == "objective" && r.Int("INDEX") == 3; });
    ASSERT_NE(third, records.end());
    EXPECT_EQ(third->Int("PRIORITY"), 1);
    EXPECT_EQ(third->Int("ACTIVE"), 1);
    DumpRecord boat = first("boat");
    EXPECT_EQ(boat.Int("SLOT"), slot);
    EXPECT_EQ(boat.Int("Y"), 200);
    EXPECT_EQ(boat.Int("S10"), 250);
    EXPECT_EQ(boat["NAME"], "SEEN");
    EXPECT_EQ(first("town").Int("S10"), 10);
    EXPECT_EQ(first("town")["NAME"], "PORT");
    EXPECT_EQ(first("armada")["NAME"], "GREY");
    EXPECT_EQ(first("armada").Int("SLOT15"), 7);
    EXPECT_EQ(first("item")["NAME"], "SPYGLASS");
    EXPECT_EQ(first("character")["NAME"], "MATE");
}

// A column more or less on a known kind of line fails the test that reads
// it, once for the kind, naming its first such line, and the lines are left
// out; a kind the reader does not
// know is passed over, and a field a kind does not have is a failure too.
TEST_F(StateDumpTest, TheTestsReaderFailsALineWithAColumnMoreOrLess)
{
    Create(3, "SEEN", 1, 100, 200);
    std::string boat;
    StateDump_WriteBoats(&boat);
    ASSERT_EQ(DumpRead_Text(boat, "written").size(), 1u);
    // The writer's line ends with the name after its last tab, so cutting there leaves 22 fields.
    // The longer line drops the newline and adds a 24th field.
    std::string shorter = boat.substr(0, boat.rfind('\t')) + "\n";
    std::string longer = boat.substr(0, boat.size() - 1) + "\t7\n";
    const struct {
        std::string text, says;
    } cases[] = {
        {longer, "dump:1: boat line with 24 fields after its kind, its layout 23"},
        // Told once for the kind, at its first line.
        {longer + longer, "dump:1: boat line with 24 fields after its kind, its layout 23 (SLOT NATION TYPE X Y"},
        {longer + longer + longer, "(and 2 more boat lines)"},
        {"frame\t1\n" + shorter, "dump:2: boat line with 22 fields after its kind, its layout 23"},
        {"armada\t0\t1\t2\t3\t4\t5\tGREY\n", "armada line with 7 fields after its kind, its layout 23"},
        {"view\t1\t2\t3\t4\t5\t6\n", "view line with 6 fields"},
    };
    for (const auto& c : cases) {
        std::vector<DumpRecord> records;
        // EXPECT_NONFATAL_FAILURE expects exactly one non-fatal failure containing the text. This
        // is how a kind with several bad lines is shown to be reported only once.
        EXPECT_NONFATAL_FAILURE(records = DumpRead_Text(c.text, "dump"), c.says);
        // Bad lines are dropped, so only a frame record may come back.
        for (const DumpRecord& r : records)
            EXPECT_EQ(r.kind, "frame") << c.text;
    }

    // The unknown kind is skipped without a failure, and the boat line keeps its place in the text
    // as origin dump:2.
    std::vector<DumpRecord> records = DumpRead_Text("later\t1\t2\n" + boat, "dump");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].origin, "dump:2");
    // Asking for a field the kind lacks, or for an integer from a text field, fails the test
    // non-fatally.
    EXPECT_NONFATAL_FAILURE(records[0]["COLOUR"], "dump:2: boat line without a field COLOUR");
    EXPECT_NONFATAL_FAILURE(records[0].Int("NAME"), "boat NAME is \"SEEN\", no integer");
}
