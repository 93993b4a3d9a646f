// Combat in the default mission, headless, inside a copy of the data set:
// the player's broadside, the rival's warship TEMPEST against SWIFT south of
// the fleet and ISLA VERDE's fort against LOOKOUT, and hostile tuning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/earlyattacks.h"
#include "tests/support/dumpread.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"
#include "tools/townset.h"

namespace {

const char* const NetworkBox = "Test arg\tReseau received\tinformation system-modal";

struct DumpBoat {
    int slot = -1, nation = 0, hull = 0, balls = 0;
};

// The boats of a state dump by name.
std::map<std::string, DumpBoat> BoatsOf(const std::string& path)
{
    std::map<std::string, DumpBoat> boats;
    for (const DumpRecord& r : DumpRead_Lines(path, "boat"))
        boats[r["NAME"]] = {r.Int("SLOT"), r.Int("NATION"), r.Int("HULL"), r.Int("S3")};
    return boats;
}

// Pixels of the balls' trail dots (0x1084) within r of (cx, cy).
int TrailPixels(const TestImage& image, int cx, int cy, int r)
{
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            if (x < 0 || y < 0 || x >= 608 || y >= image.height)
                continue;
            n += ScreenshotPixelIs(image, x, y, 0x1084);
        }
    return n;
}

} // namespace

// The view boat (TN1, 12 cannons) lies at (336, 340) of the first view: a
// click shows it, Space fires 4 + 4 balls at range 128, still in flight ten
// ticks on, each leaving a 2 x 2 dot over the sea the player sees.
TEST(EndToEndCombat, SpaceFiresTheShownBoatsBroadside)
{
    int dots[2] = {};
    for (int k = 0; k < 2; ++k) {
        std::string dir = CopyOfGameData("e2e_broadside" + std::to_string(k));
        std::string text = "2300 click 336 340\n";
        if (k == 1)
            text += "4500 key SPACE down\n4540 key SPACE up\n";
        ASSERT_EQ(RunInside(dir, "--until 5100 --script " + WriteScript(dir, text) + " --screenshot " + dir +
                                             "/shot.png --boxes " + dir + "/boxes.txt /RR"),
                  0);
        EXPECT_EQ(TestKit_ReadLines(dir + "/boxes.txt"), std::vector<std::string>{NetworkBox});
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
        dots[k] = TrailPixels(shot, 336, 340, 200);
    }
    EXPECT_EQ(dots[0], 0);
    EXPECT_GE(dots[1], 4 * 4);
}

// At war from the start (the fixture): against the start, the fort has
// shelled LOOKOUT, TEMPEST has fired and it or SWIFT was hit (or sunk, or
// SWIFT taken). All at peace, nobody fires.
TEST(EndToEndCombat, TheRivalsWarshipAndTheFortFightTheFleetUnlessAllAreAtPeace)
{
    std::string dirs[3] = {CopyOfGameData("e2e_battle_start"), CopyOfGameData("e2e_battle"),
                           CopyOfGameData("e2e_battle_peace")};
    GiveEarlyWar(dirs[0], 1, "RED");
    GiveEarlyWar(dirs[1], 1, "RED");
    MakePeace(dirs[2] + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    const char* until[3] = {"1500", "45000", "45000"};
    std::map<std::string, DumpBoat> boats[3];
    for (int k = 0; k < 3; ++k) {
        std::string dump = dirs[k] + "/dump.txt";
        ASSERT_EQ(RunInside(dirs[k], std::string("--until ") + until[k] + " --state-dump " + dump + " /RR"), 0);
        boats[k] = BoatsOf(dump);
    }
    const std::map<std::string, DumpBoat>& start = boats[0];
    ASSERT_TRUE(start.count("LOOKOUT") && start.count("TEMPEST") && start.count("SWIFT"));
    auto hurt = [](const std::map<std::string, DumpBoat>& now, const DumpBoat& before, const std::string& name) {
        return !now.count(name) || now.at(name).hull < before.hull;
    };
    const std::map<std::string, DumpBoat>& war = boats[1];
    EXPECT_TRUE(hurt(war, start.at("LOOKOUT"), "LOOKOUT"));
    ASSERT_TRUE(war.count("TEMPEST") || !start.count("TEMPEST"));
    if (war.count("TEMPEST")) {
        EXPECT_LT(war.at("TEMPEST").balls, start.at("TEMPEST").balls);
    }
    bool swiftTaken = war.count("SWIFT") && war.at("SWIFT").nation != start.at("SWIFT").nation;
    EXPECT_TRUE(hurt(war, start.at("SWIFT"), "SWIFT") || hurt(war, start.at("TEMPEST"), "TEMPEST") || swiftTaken);

    for (const auto& [name, before] : start) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(boats[2].count(name));
        EXPECT_GE(boats[2].at(name).hull, before.hull);
        EXPECT_GE(boats[2].at(name).balls, before.balls);
    }
}

// Absurd combat settings are taken in stride: a minute of battle, no report.
TEST(EndToEndCombat, HostileTuningRunsAMinuteWithoutAReport)
{
    std::string dir = CopyOfGameData("e2e_combat_tuning");
    IniDocument gameplay = TextSet_Gameplay(1);
    std::string normal = "99";
    for (int k = 1; k < 40; ++k)
        normal += k % 2 ? ",-3" : ",99";
    for (IniSection& section : gameplay)
        if (section.name == "CANBALLS")
            section.entries = {{"RANGE_NORMAL", "-320"}, {"RANGE_CHAIN", "-1"}, {"RANGE_EXPLOSIVE", "-99999"},
                               {"RANGE_CROCKERY", "-2147483648"}, {"RANGE_FORTRESS", "100000"},
                               {"NORMAL", normal}, {"EXPLO", "7"}, {"DAMAGE_NORMAL", "-5"},
                               {"DAMAGE_CHAIN", "-2147483647"}, {"DAMAGE_EXPLOSIVE", "-1"},
                               {"DAMAGE_CROCKERY", "-9"}};
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\GAMEPLA2.CRK", gameplay));
    IniDocument towns = TownSet_TownsDocument();
    for (IniSection& section : towns)
        if (section.name == "FORTRESS")
            section.entries = {{"RELOADTIME", "-5"}, {"RADIUS", "999"}};
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\TOWNS.CRK", towns));
    std::string boxes = dir + "/boxes.txt";
    EXPECT_EQ(RunInside(dir, "--until 60000 --boxes " + boxes + " /RR"), 0);
    EXPECT_EQ(TestKit_ReadLines(boxes), std::vector<std::string>{NetworkBox});
}
