#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "campaign/town.h"
#include "engine/view.h"
#include "game/statedump.h"
#include "sea/session.h"
#include "tests/sea/boatfixture.h"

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
    EXPECT_EQ(out, "boat\t" + std::to_string(slot) +
                       "\t3\t1\t100\t200\t55\t-3\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100"
                       "\t3\t4\t12\t2\t5\tAB\\tC\\\\D\xC2\xB0" "EFGHIJKL\n");
}

TEST_F(StateDumpTest, TheViewLineGivesTheScrollAndTheFollowedBoat)
{
    i32 slot = Create(3, "X");
    ViewStateRecord saved = ViewState;
    ViewState = {40, 7, 31, 0, &BoatTable[slot].head};
    std::string out;
    StateDump_WriteView(&out);
    EXPECT_EQ(out, "view\t40\t7\t31\t0\t" + std::to_string(slot) + "\n");
    ViewState.followed = nullptr;
    out.clear();
    StateDump_WriteView(&out);
    EXPECT_EQ(out, "view\t40\t7\t31\t0\t-1\n");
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
    EXPECT_EQ(out, "town\t0\t6\t20\t2\t-1\t0\t1\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t-1\t3\t\n");
}

// The mission's kinds wait for a loaded world; the dump is written once a
// run, at the first stop request, and an unwritable file costs one line.
TEST_F(StateDumpTest, TheFirstStopWritesTheDumpOnceAndAFailureSaysSoOnce)
{
    Create(1, "SEEN");
    ASSERT_EQ(StateDump_MissionLoaded(), 0);
    FrameCounter = 41;
    EXPECT_EQ(StateDump_Compose(), "frame\t41\noutcome\t0\t0\n");

    std::string path = root + "/dump.txt";
    SysRunOptions options;
    options.root = root;
    options.stateDumpPath = path;
    ASSERT_EQ(SysRun_StartHeadless(options), 1);
    StateDump_WriteOnce();
    FrameCounter = 99;
    StateDump_WriteOnce();
    EXPECT_EQ(TestKit_ReadFile(path), "frame\t41\noutcome\t0\t0\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(StateDump_WriteFile((root + "/no/such/dir/dump.txt").c_str()), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("state dump"), std::string::npos) << said;
}
