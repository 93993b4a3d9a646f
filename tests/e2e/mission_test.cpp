#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

// The state dump of a run stopped at sea: the frame first, then the boats
// (the player's flagship in slot 0) and the map's towns in order.
static void ExpectTheMissionInTheDump(const std::string& dump)
{
    std::vector<DumpRecord> records = DumpRead_Text(TestKit_ReadFile(dump), dump);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].kind, "frame");
    EXPECT_EQ(records[0].origin, dump + ":1");
    EXPECT_GT(records[0].Int("F"), 0);
    std::vector<std::string> boats, towns;
    for (const DumpRecord& r : records) {
        if (r.kind == "boat") {
            EXPECT_TRUE(towns.empty()) << "boats come before towns";
            boats.push_back(r["SLOT"] + " " + r["NATION"] + " " + r["NAME"]);
        } else if (r.kind == "town") {
            towns.push_back(r["INDEX"] + " " + r["NAME"]);
        }
    }
    ASSERT_FALSE(boats.empty());
    EXPECT_EQ(boats[0], "0 2 RESOLUTE");
    ASSERT_GE(towns.size(), 5u);
    EXPECT_EQ(towns[0], "0 VALMORA");
    EXPECT_EQ(towns[1], "1 ISLA VERDE");
}

TEST(EndToEnd, NetworkLaunchStartsTheNationsFirstMissionAtSea)
{
    std::string dir = CopyOfGameData("e2e_mission");
    std::string png = dir + "/shot.png";
    std::string boxes = dir + "/boxes.txt";
    std::string dump = dir + "/dump.txt";
    EXPECT_EQ(RunInside(dir, "--until 8000 --screenshot " + png + " --boxes " + boxes +
                                 " --state-dump " + dump + " /RB"),
              0);
    EXPECT_EQ(TestKit_ReadLines(boxes),
              (std::vector<std::string>{"Test arg\tReseau received\tinformation system-modal"}));
    ExpectTheMissionInTheDump(dump);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    // Not a plain screen: the sea and its boats are drawn.
    int differing = 0;
    for (size_t i = 3; i < image.rgb.size(); i += 3)
        differing += image.rgb[i] != image.rgb[0] || image.rgb[i + 1] != image.rgb[1];
    EXPECT_GT(differing, 1000);

    // The same start draws the same picture.
    std::string again = CopyOfGameData("e2e_mission_again");
    EXPECT_EQ(RunInside(again, "--until 8000 --screenshot " + again + "/shot.png /RB"), 0);
    TestImage second;
    ASSERT_TRUE(TestKit_ReadPng(again + "/shot.png", &second));
    EXPECT_TRUE(second.rgb == image.rgb);
}

// Pixels of a hull's brown (red above green above blue, little blue) round
// (cx, cy): the sea, its foam and the labels have none.
static int HullPixelsAround(const TestImage& a, int cx, int cy, int r)
{
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            n += p[0] > p[1] + 20 && p[1] > p[2] && p[2] < 90 && p[0] > 80;
        }
    return n;
}

// The default mission's view boat lies at (336, 340) of the first view with
// open sea to its left: a click selects it, a click on the sea sends it there.
// All at peace: no passing enemy draws it into a fight.
TEST(EndToEnd, AClickedBoatSailsWhereTheSeaIsClicked)
{
    const std::string select = "6000 click 336 340\n";
    const std::string move = select + "7000 click 160 280\n";
    TestImage shots[3];
    const std::string* scripts[3] = {&select, &move, &move};
    for (int k = 0; k < 3; ++k) {
        std::string dir = CopyOfGameData("e2e_click_move" + std::to_string(k));
        MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
        KeepMissionOpen(dir);   // the point clicked is SAN ALBARO's harbour
        std::string script = WriteScript(dir, *scripts[k]);
        ASSERT_EQ(RunInside(dir, "--until 37000 --script " + script + " --screenshot " + dir +
                                     "/shot.png /RB"),
                  0);
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shots[k]));
    }
    // Thirty seconds on, the boat has left its place and lies at the point.
    EXPECT_GT(HullPixelsAround(shots[0], 336, 340, 20), 50);
    EXPECT_LT(HullPixelsAround(shots[1], 336, 340, 20), 20);
    EXPECT_LT(HullPixelsAround(shots[0], 160, 280, 20), 20);
    EXPECT_GT(HullPixelsAround(shots[1], 160, 280, 20), 50);
    // The same input gives the same run.
    EXPECT_TRUE(shots[1].rgb == shots[2].rgb);
}

// The merchant in sight of the view boat sails its scenario: from where it
// lies at the start it has gone on half a minute later.
// GOOD HOPE, the merchant in the first view, sails its scenario's first
// leg, round the island to a point north of it: nearer that point at 8 s
// than at the start, and much nearer by 37 s. (Its exact way depends on the
// wind, which every draw of the one random generator shifts.)
TEST(EndToEnd, AComputerBoatSailsItsScenario)
{
    const char* until[3] = {"1500", "8000", "37000"};
    double distance[3] = {};
    int motion = -1;
    for (int k = 0; k < 3; ++k) {
        std::string dir = CopyOfGameData("e2e_scenario" + std::to_string(k));
        ASSERT_EQ(RunInside(dir, std::string("--until ") + until[k] + " --state-dump " + dir + "/dump.txt /RB"),
                  0);
        std::optional<DumpRecord> boat = DumpRead_Find(dir + "/dump.txt", "boat", "NAME", "GOOD HOPE");
        if (boat) {
            distance[k] = std::hypot(boat->Int("X") - 1168.0, boat->Int("Y") - 400.0);
            if (k == 1)
                motion = boat->Int("MOTION");
        }
        ASSERT_GT(distance[k], 0) << until[k];
    }
    EXPECT_LT(distance[1], distance[0]);
    EXPECT_EQ(motion, 2);   // under way
    EXPECT_LT(distance[2], distance[1] - 200);
}

// Pixels round (cx, cy) where one channel leads the other two by 60 (0 red,
// 2 blue).
static int TintedAround(const TestImage& a, int cx, int cy, int r, int channel)
{
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            n += p[channel] > p[(channel + 1) % 3] + 60 && p[channel] > p[(channel + 2) % 3] + 60;
        }
    return n;
}

// Without the fog the player's town in the first view flies the player's
// colours: blue as BLUE, red as RED (the folders differ only in the colours).
TEST(EndToEnd, ThePlayersTownFliesThePlayersFlag)
{
    TestImage shots[2];
    const char* colour[2] = {"/RB", "/RR"};
    for (int k = 0; k < 2; ++k) {
        std::string dir = CopyOfGameData(std::string("e2e_flag") + colour[k][2]);
        ASSERT_EQ(RunInside(dir, "--until 8000 --screenshot " + dir + "/shot.png /M " + colour[k]), 0);
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shots[k]));
    }
    EXPECT_GT(TintedAround(shots[0], 112, 80, 8, 2), 10);
    EXPECT_EQ(TintedAround(shots[0], 112, 80, 8, 0), 0);
    EXPECT_GT(TintedAround(shots[1], 112, 80, 8, 0), 10);
    EXPECT_EQ(TintedAround(shots[1], 112, 80, 8, 2), 0);
}
