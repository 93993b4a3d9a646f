// The --live run: one game that takes its events and looks from standard
// input shows at each look the same state as a run replayed to that time.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/livegame.h"
#include "tests/support/testkit.h"

TEST(EndToEndLive, EachLookIsTheStateAReplayToItsTimeEndsWith)
{
    std::string dir = CopyOfGameData("e2e_live_looks");
    // At sea from the start: PICKET clicked at the first look, sent across
    // the view before the second.
    std::string mission = TestKit_ReadFile(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    const int viewLeft = 21 * 32, viewTop = 34 * 32;
    int x = std::stoi(BoatKey(mission, "Picket", "POSX")) - viewLeft;
    int y = std::stoi(BoatKey(mission, "Picket", "POSY")) - viewTop;
    const std::string first = "2300 click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    const std::string second = "2900 click " + std::to_string(x + 150) + " " + std::to_string(y - 120) + "\n";
    LiveGame live;
    ASSERT_TRUE(live.Start(dir, "/RR"));
    ASSERT_TRUE(live.Look(first, 2600, dir + "/live1.txt"));
    ASSERT_TRUE(live.Look(second, 8000, dir + "/live2.txt", dir + "/live2.png"));
    EXPECT_EQ(live.Stop(), 0);
    ASSERT_EQ(RunInside(dir, "--until 2600 --state-dump " + dir + "/replay1.txt --script " +
                                 WriteScript(dir, first) + " /RR"),
              0);
    ASSERT_EQ(RunInside(dir, "--until 8000 --state-dump " + dir + "/replay2.txt --script " +
                                 WriteScript(dir, first + second) + " /RR"),
              0);
    EXPECT_FALSE(TestKit_ReadFile(dir + "/replay2.txt") == TestKit_ReadFile(dir + "/replay1.txt")) << "PICKET sailed";
    for (const char* k : {"1", "2"}) {
        std::string mine = TestKit_ReadFile(dir + "/live" + k + ".txt");
        EXPECT_FALSE(mine.empty());
        EXPECT_TRUE(mine == TestKit_ReadFile(dir + "/replay" + k + ".txt")) << "look " << k << " differs from its replay";
    }
    TestImage shot;
    EXPECT_TRUE(TestKit_ReadPng(dir + "/live2.png", &shot));
}

// A look line that does not parse, or the end of the input, ends the game in
// order: its exit is clean and the dump of the stop is written.
TEST(EndToEndLive, ABadLineOrTheEndOfInputStopsTheGameInOrder)
{
    std::string dir = CopyOfGameData("e2e_live_stop");
    for (const std::string& input : {std::string("look 1000\n"), std::string("1000 jump 3 4\n"), std::string()}) {
        std::string command = "cd " + dir + " && printf '" + input + "' | " + ZZ_EXE + " --headless --root " + dir +
                              " --live --state-dump " + dir + "/stop.txt 2>/dev/null";
        std::remove((dir + "/stop.txt").c_str());
        EXPECT_EQ(std::system(command.c_str()), 0) << input;
        EXPECT_FALSE(TestKit_ReadFile(dir + "/stop.txt").empty()) << input;
    }
}
