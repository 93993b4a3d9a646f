#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/frontset.h"
#include "tools/missionset.h"

namespace {

std::string WalkScript()
{
    return (std::filesystem::path(__FILE__).parent_path() / "frontend_walk.script").string();
}

int Channel(u16 pixel, int shift)
{
    int value = (pixel >> shift) & 31;
    return (value << 3) | (value >> 2);
}

bool PixelIs(const TestImage& image, int x, int y, u16 colour)
{
    const unsigned char* p = &image.rgb[(y * 800 + x) * 3];
    return p[0] == Channel(colour, 10) && p[1] == Channel(colour, 5) && p[2] == Channel(colour, 0);
}

struct WalkStop {
    int untilMs;
    const char* what;
    int x, y;
    u16 colour;
};

// Where the walk stands at each stop, told by one pixel of what must show.
const WalkStop Stops[] = {
    {1400, "main menu: INTRO lit", 84, 186, Rgb555(31, 24, 8)},
    {1400, "main menu: PLAY plate", 200, 262, Rgb555(9, 6, 3)},
    {20000, "nation page: the RED flag", 185, 185, Rgb555(28, 4, 4)},
    {20000, "nation page: forward arrow dimmed", 473, 503, Rgb555(16, 14, 12)},
    {20000, "nation page: back arrow usable", 473, 431, Rgb555(20, 14, 8)},
};

}  // namespace

TEST(EndToEndFrontEnd, ScriptWalksFromTheStartScreenToTheSea)
{
    std::string dir = TestKit_FreshDir("e2e_walk");
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    int lastRun = -1;
    TestImage image;
    for (const WalkStop& stop : Stops) {
        if (stop.untilMs != lastRun) {
            std::string png = dir + "/walk" + std::to_string(stop.untilMs) + ".png";
            std::string boxes = dir + "/boxes.txt";
            ASSERT_EQ(TestKit_RunGame("--headless --root " + dir + " --until " +
                                      std::to_string(stop.untilMs) + " --script " + WalkScript() +
                                      " --screenshot " + png + " --boxes " + boxes),
                      0);
            EXPECT_EQ(TestKit_ReadFile(boxes), "") << stop.untilMs;
            ASSERT_TRUE(TestKit_ReadPng(png, &image));
            lastRun = stop.untilMs;
        }
        EXPECT_TRUE(PixelIs(image, stop.x, stop.y, stop.colour)) << stop.what;
    }
    // The walk ends at sea in the first training mission as RED, with the
    // player's fleet: the state dump names the mission loaded.
    std::string dump = dir + "/dump.txt";
    ASSERT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 35000 --script " + WalkScript() +
                              " --state-dump " + dump),
              0);
    std::vector<DumpRecord> mission = DumpRead_Lines(dump, "mission");
    ASSERT_EQ(mission.size(), 1u);
    EXPECT_EQ(mission[0]["NUMBER"] + " " + mission[0]["NATION"], "21 1");
    int own = 0;
    for (const DumpRecord& boat : DumpRead_Lines(dump, "boat"))
        own += boat.Int("NATION") == 1;
    EXPECT_GT(own, 0);
}

namespace {

// A menu walk from the start screen: PLAY, an office item, a mission of its
// page, `forward` clicks on the nation page's next arrow, validate, and the
// briefing's validate.
std::string MissionWalk(int officeY, int missionY, int forward)
{
    std::string script = "500 key SPACE down\n520 key SPACE up\n1500 move 280 244\n1600 click 280 244\n";
    script += "4000 move 276 " + std::to_string(officeY) + "\n4100 click 276 " + std::to_string(officeY) + "\n";
    script += "9000 move 276 " + std::to_string(missionY) + "\n9100 click 276 " + std::to_string(missionY) + "\n";
    int at = 15100;
    for (int k = 0; k < forward; ++k, at += 2000)
        script += std::to_string(at - 100) + " move 490 514\n" + std::to_string(at) + " click 490 514\n";
    script += std::to_string(at + 4000) + " move 530 477\n" + std::to_string(at + 4100) + " click 530 477\n";
    script += std::to_string(at + 10100) + " click 530 477\n";
    return script;
}

}  // namespace

// Training's second mission with its second nation, and the open missions'
// fourth entry with its fifth nation, started through the menus: each run
// reaches the sea with that mission's own fleet for that nation (told by
// the boats' names in the state dump) and no report.
TEST(EndToEndFrontEnd, TrainingAndOpenMissionsStartWithTheirOwnFleets)
{
    struct Walk {
        const char* name;
        int officeY, missionY, forward;
        int mission, nation;
        const char* code;
    };
    const Walk walks[] = {
        {"training22", 218, 286, 1, 22, 1, "RED"},   // training offers BLUE, RED
        {"open34", 328, 383, 4, 34, 5, "ORA"},       // [MIS34] offers all five
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        std::string dir = CopyOfGameData(std::string("e2e_") + w.name);
        std::string script = WriteScript(dir, MissionWalk(w.officeY, w.missionY, w.forward));
        int until = 15100 + 2000 * w.forward + 16000;
        ASSERT_EQ(RunInside(dir, "--until " + std::to_string(until) + " --script " + script +
                                     " --boxes " + dir + "/boxes.txt --state-dump " + dir + "/dump.txt"),
                  0);
        EXPECT_EQ(TestKit_ReadFile(dir + "/boxes.txt"), "");
        std::vector<std::string> fleet, expected;
        int frames = 0;
        for (const DumpRecord& frame : DumpRead_Lines(dir + "/dump.txt", "frame"))
            frames = frame.Int("F");
        for (const DumpRecord& boat : DumpRead_Lines(dir + "/dump.txt", "boat"))
            if (boat.Int("NATION") == w.nation)
                fleet.push_back(boat["NAME"]);
        for (const MissionBoat& row : MissionSet_Plan(w.mission, w.code).boats)
            if (row.side == SIDE_PLAYER) {
                std::string name = row.name;
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                expected.push_back(name);
            }
        EXPECT_GT(frames, 20);
        EXPECT_EQ(fleet, expected);
    }
}

// The battle lesson started through the menus: the rival's two-ship
// squadron sails in, and the lesson is still to be fought a minute on.
TEST(EndToEndFrontEnd, TheBattleTrainingsSquadronSailsInToBeFought)
{
    std::string dir = CopyOfGameData("e2e_training23");
    std::string script = WriteScript(dir, MissionWalk(218, 346, 1));
    ASSERT_EQ(RunInside(dir, "--until 75000 --script " + script + " --state-dump " + dir + "/dump.txt --screenshot " +
                                 dir + "/shot.png"),
              0);
    bool mission = false;
    int squadron = 0;
    for (const DumpRecord& line : DumpRead_Lines(dir + "/dump.txt", "mission"))
        mission |= line["NUMBER"] == "23" && line["NATION"] == "1";
    for (const DumpRecord& boat : DumpRead_Lines(dir + "/dump.txt", "boat"))
        squadron += boat["NAME"] == "ARGUS" || boat["NAME"] == "BOREAS";
    EXPECT_TRUE(mission);
    EXPECT_EQ(squadron, 2);
    TestImage shot;
    ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
    EXPECT_FALSE(ScreenshotPixelIs(shot, 10, 100, Rgb555(28, 24, 30))) << "the lesson's result screen";
}
