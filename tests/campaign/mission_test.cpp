/*
 * Mission and map paths are built from a mission number and a nation code under fixed data and
 * root directories. The file also tests reading nation names and network colour letters, parsing
 * integer lists up to a capacity, and keeping nation aggression within the nations. The path
 * fixture points DataDirs at its own buffers for each test and puts the saved pointers back
 * afterwards, together with the map lookup switch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/trade.h"
#include "engine/lang.h"
#include "engine/app.h"
#include "engine/path.h"
#include "sea/world.h"

// Fixed directories make every expected path a literal. TearDown restores the real pointers, and
// turns the map lookup back on after the map test has switched it.
class MissionPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DataDirs.data;
        savedRoot = DataDirs.root;
        DataDirs.data = data;
        DataDirs.root = rootDir;
    }
    void TearDown() override
    {
        DataDirs.data = saved;
        DataDirs.root = savedRoot;
        MapInMissionDir = 1;
    }
    char data[16] = "C:\\G\\DATA\\";
    char rootDir[16] = "C:\\G\\";
    char* saved = nullptr;
    char* savedRoot = nullptr;
};

TEST_F(MissionPathTest, DirectoriesAndObjectiveFilesByMissionAndNation)
{
    struct Case { i32 mission, nation; const char* stem; };
    const Case cases[] = {
        {7, 2, "C:\\G\\DATA\\MISSIONS\\MIS07\\BLU\\MIS07BLU"},
        {12, 1, "C:\\G\\DATA\\MISSIONS\\MIS12\\RED\\MIS12RED"},
        {5, 1, "C:\\G\\DATA\\MISSIONS\\MIS05\\RED\\MIS05RED"},
    };
    // The stem joins MISSIONS, MIS plus a two-digit mission, and the three-letter nation folder,
    // then repeats mission and nation as the file name. For example, mission 7 and nation 2 give
    // MIS07\BLU\MIS07BLU.
    for (const Case& c : cases) {
        char out[MISSION_PATH_SIZE];
        ASSERT_TRUE(Mission_BuildDirPath(out, sizeof out, c.mission, c.nation));
        EXPECT_STREQ(out, c.stem);
    }
    char path[MISSION_PATH_SIZE] = "C:\\G\\DATA\\MISSIONS\\MIS05\\RED\\MIS05RED.sno";
    // The path is rewritten in place. The RED directory is kept, while the stem takes the given
    // nation and the IA extension: MIS05RED.sno with nation 2 becomes MIS05BLU.IA.
    ASSERT_TRUE(Mission_BuildAiObjPath(path, sizeof path, 5, 2));
    EXPECT_STREQ(path, "C:\\G\\DATA\\MISSIONS\\MIS05\\RED\\MIS05BLU.IA");

    std::strcpy(LanguageCode, "ENG");
    char local[MISSION_PATH_SIZE];
    // The mission file's extension is replaced by LanguageCode.
    ASSERT_TRUE(Mission_BuildLocalNamePath("X\\MIS05RED.sno", local, sizeof local));
    EXPECT_STREQ(local, "X\\MIS05RED.ENG");

    char tiny[8];
    // Eight bytes cannot hold the path, so building it fails.
    EXPECT_FALSE(Mission_BuildDirPath(tiny, sizeof tiny, 1, 1));
}

// The map and the old map ("v" for the file name's first letter): under the
// program's PRM folder with the lookup on, beside the mission with /I.
TEST_F(MissionPathTest, MapsAreLookedUpUnderThePrmFolderUnlessSwitchedOff)
{
    struct Case { i32 lookup, mission, nation; const char* map; const char* old; };
    const Case cases[] = {
        {1, 5, 1, "C:\\G\\PRM\\MISSIONS\\MIS05\\RED\\MIS05RED.prm",
         "C:\\G\\PRM\\MISSIONS\\MIS05\\RED\\vIS05RED.prm"},
        {1, 12, 2, "C:\\G\\PRM\\MISSIONS\\MIS12\\BLU\\MIS12BLU.prm",
         "C:\\G\\PRM\\MISSIONS\\MIS12\\BLU\\vIS12BLU.prm"},
        {0, 5, 1, "C:\\G\\DATA\\MISSIONS\\MIS05\\RED\\MIS05RED.prm",
         "C:\\G\\DATA\\MISSIONS\\MIS05\\RED\\vIS05RED.prm"},
    };
    for (const Case& c : cases) {
        MapInMissionDir = c.lookup;
        char map[MISSION_PATH_SIZE], old[MISSION_PATH_SIZE];
        // With the lookup on, maps come from the root's PRM folder; with it off, from the data
        // folder. In both cases the old map swaps the name's first letter for v.
        ASSERT_TRUE(World_MissionMapPaths(c.mission, c.nation, map, old, sizeof map));
        EXPECT_STREQ(map, c.map);
        EXPECT_STREQ(old, c.old);
    }
}

TEST(Mission, NationNamesAndNetworkColours)
{
    // PlayerNation is set so that PLAYER_NATION resolves to 4. Case is ignored, and BLACK reads as
    // BLACK_1. An unknown name or an empty one gives 0.
    PlayerNation = 4;
    struct Case { const char* name; i32 nation; };
    const Case cases[] = {{"red", 1},     {"BLUE", 2},    {"Green", 3},  {"YELLOW", 4},
                          {"ORANGE", 5},  {"WHITE", 6},   {"BLACK_1", 7}, {"BLACK_4", 10},
                          {"BLACK", 7},   {"PLAYER_NATION", 4}, {"PURPLE", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mission_NationFromName(c.name), c.nation) << c.name;

    const struct { char letter; u8 nation; } colours[] = {
        {'B', 2}, {'G', 3}, {'O', 5}, {'R', 1}, {'Y', 4}};
    for (const auto& c : colours) {
        CurrentMission = 9;
        // Each known letter sets the player's nation and puts the mission back to 1.
        ASSERT_TRUE(Mission_ApplyNetworkColour(c.letter));
        EXPECT_EQ(PlayerNation, c.nation);
        EXPECT_EQ(CurrentMission, 1);
    }
    // After 'Y' has set nation 4, the unknown 'X' is refused and PlayerNation stays 4.
    EXPECT_FALSE(Mission_ApplyNetworkColour('X'));
    EXPECT_EQ(PlayerNation, 4);
}

TEST(Mission, IntegerListsStopAtCapacityAndAtJunk)
{
    i32 out[4] = {};
    // Parsing stops at the capacity of 4 or at the first junk value: "7, 8,x" yields two values.
    EXPECT_EQ(Trade_ParseIntList("0,0,0,255", out, 4), 4);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(Trade_ParseIntList("1,2,3,4,5,6", out, 4), 4);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(Trade_ParseIntList("", out, 4), 0);
    EXPECT_EQ(Trade_ParseIntList("7, 8,x", out, 4), 2);
    EXPECT_EQ(out[1], 8);
}

TEST(Nation, AggressionKeepsToTheNationsAndIsClearedByTheTuning)
{
    // Only nations in range are stored. Nation 11 as the target, or nation 0 as the source, leaves
    // the aggression at 0. Loading the tuning clears what was set.
    Nation_SetAggression(3, 4, 255);
    Nation_SetAggression(3, 11, 9);
    Nation_SetAggression(0, 1, 9);
    EXPECT_EQ(Nation_Aggression(3, 4), 255);
    EXPECT_EQ(Nation_Aggression(3, 11), 0);
    EXPECT_EQ(Nation_Aggression(0, 1), 0);
    Nation_LoadTuning();
    EXPECT_EQ(Nation_Aggression(3, 4), 0);
}
