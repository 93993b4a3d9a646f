#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sea/world.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/earlyattacks.h"
#include "tests/e2e/missiontext.h"
#include "tests/support/dumpread.h"
#include "tools/missionset.h"
#include "tools/objset.h"
#include "tools/worldset.h"

// The default mission played as blue: its files and the result screens.
namespace {

const char PlayerFile[] = "DATA\\MISSIONS\\MIS01\\BLU\\MIS01BLU.pl";

enum Outcome { STILL_AT_SEA, WON, LOST };

// The result screens' body colours (5-5-5) as the data set paints them.
const u16 WonBody = (30 << 10) | (28 << 5) | 20;
const u16 LostBody = (24 << 10) | (24 << 5) | 27;

// Only the objectives end the mission: fights cannot decide these runs,
// and no message of the data set's objectives holds the end back.
void ObjectivesAlone(const std::string& dir)
{
    SwitchGameOverOff(dir);
    TestKit_WriteFile(dir + "/DATA/MISSIONS/MIS01/BLU/MSG/MIS01BLU.ENG", ObjSet_MessageText({}));
}

void WritePlayerObjectives(const std::string& dir, const std::vector<ObjSetObjective>& objectives)
{
    ASSERT_TRUE(IniWriter_Write(dir, PlayerFile, ObjSet_Document(objectives)));
}

Outcome OutcomeOf(const std::string& png);

Outcome Play(const std::string& dir, int ms, const std::string& script = "")
{
    std::string args = "--until " + std::to_string(ms) + " --screenshot " + dir + "/end.png /RB";
    if (!script.empty())
        args = "--script " + WriteScript(dir, script) + " " + args;
    EXPECT_EQ(RunInside(dir, args), 0);
    return OutcomeOf(dir + "/end.png");
}

Outcome OutcomeOf(const std::string& png)
{
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(png, &image));
    if (image.width != 800)
        return STILL_AT_SEA;
    if (ScreenshotPixelIs(image, 10, 100, WonBody))
        return WON;
    if (ScreenshotPixelIs(image, 10, 100, LostBody))
        return LOST;
    return STILL_AT_SEA;
}

const char AlwaysTrue[] = "ALWAYS_TRUE,-1,-1,-1";

}   // namespace

// The default mission's own objectives on a short clock (1260 frames,
// about 86 s): nothing done, the time-out loses it.
TEST(EndToEndObjectives, TheDefaultMissionIsLostWhenNothingIsDone)
{
    std::string dir = CopyOfGameData("obj_nothing");
    MissionPlan plan = MissionSet_Plan(1, "BLU");
    ASSERT_TRUE(IniWriter_Write(dir, PlayerFile, ObjSet_PlayerFileWith(plan, ObjSet_GoalOf(plan), 1260)));
    EXPECT_EQ(Play(dir, 100000), LOST);
}

TEST(EndToEndObjectives, APrimaryTimeOutLosesWhereAnUnreachableGoalDoesNot)
{
    struct Case { const char* realization; int ms; Outcome outcome; };
    const Case cases[] = {
        // Realised at the fourth test after activation, the screen 40 ticks on.
        {"TIME_OUT,63,0,0", 25000, LOST},
        {"ALWAYS_FALSE,-1,-1,-1", 25000, STILL_AT_SEA},
        // Green owns no town, so no town can ever be taken from it.
        {"TOWN_CAPTURED,ANY,GREEN,0", 12000, LOST},
    };
    for (const Case& c : cases) {
        std::string dir = CopyOfGameData("obj_timeout");
        ObjectivesAlone(dir);
        WritePlayerObjectives(dir, {{"PRIMARY", AlwaysTrue, c.realization, "END_MISSION,0,0,0"}});
        EXPECT_EQ(Play(dir, c.ms), c.outcome) << c.realization;
    }
}

TEST(EndToEndObjectives, SecondaryFailuresEndNothing)
{
    std::string dir = CopyOfGameData("obj_secondary");
    ObjectivesAlone(dir);
    WritePlayerObjectives(dir, {{"SECONDARY", AlwaysTrue, "TOWN_CAPTURED,ANY,GREEN,0", "NO_REWARD,0,0,0"}});
    EXPECT_EQ(Play(dir, 12000), STILL_AT_SEA);
}

// A computer nation's failed PRIMARY objective is its own affair.
TEST(EndToEndObjectives, TheRivalsPrimaryFailureEndsNothing)
{
    std::string dir = CopyOfGameData("obj_rival_primary");
    ObjectivesAlone(dir);
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\MISSIONS\\MIS01\\BLU\\MIS01RED.IA",
                                ObjSet_Document({{"PRIMARY", AlwaysTrue, "TOWN_CAPTURED,ANY,GREEN,0",
                                                  "END_MISSION,0,0,0"}})));
    EXPECT_EQ(Play(dir, 12000), STILL_AT_SEA);
}

TEST(EndToEndObjectives, F1WinsOnlyWhenPressed)
{
    for (bool press : {true, false}) {
        std::string dir = CopyOfGameData("obj_f1");
        ObjectivesAlone(dir);
        WritePlayerObjectives(dir, {{"PRIMARY", AlwaysTrue, "F1_PRESSED,-1,-1,-1", "END_MISSION,1,0,0"}});
        EXPECT_EQ(Play(dir, 15000, press ? "3000 key F1 down\n3050 key F1 up\n" : ""),
                  press ? WON : STILL_AT_SEA);
    }
}

// A nation's last mission (here mission 1, the campaign cut to one): its
// win fades the music out, seconds in which nothing is pumped, before the
// VICTORY screen shows.
// A click the window queued during the fade was made before the screen
// could be seen, and leaves it up; a click made once it is there ends it.
TEST(EndToEndObjectives, AClickDuringTheLastWinsMusicFadeLeavesTheVictoryScreenUp)
{
    const std::string win = "3000 key F1 down\n3050 key F1 up\n";
    for (bool again : {false, true}) {
        std::string dir = CopyOfGameData("obj_fade_click");
        SetMainSetting(dir, "LASTMISSIONBLUE", "1");
        ObjectivesAlone(dir);
        WritePlayerObjectives(dir, {{"PRIMARY", AlwaysTrue, "F1_PRESSED,-1,-1,-1", "END_MISSION,1,0,0"}});
        std::string media = dir + "/media.txt";
        std::string script = win + "12000 click 400 300\n" + (again ? "17000 click 400 300\n" : "");
        ASSERT_EQ(RunInside(dir, "--until 18000 --screenshot " + dir + "/end.png --media-log " + media +
                                     " --script " + WriteScript(dir, script) + " /RB"),
                  0);
        // Ended, the screen gives way to the closing video and the office.
        EXPECT_EQ(OutcomeOf(dir + "/end.png"), again ? STILL_AT_SEA : WON) << again;
        // The fade's steps of the CD line come before and after the first click.
        int before = 0, after = 0;
        for (const std::string& line : TestKit_ReadLines(media)) {
            std::vector<std::string> f = Fields(line);
            if (f.size() >= 3 && f[1] == "mixer" && f[2].rfind("line 3 ", 0) == 0)
                (std::stoi(f[0]) < 12000 ? before : after) += std::stoi(f[0]) > 5000;
        }
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
    }
}

TEST(EndToEndObjectives, ASectionPastTheLastObjectiveIsNeverRead)
{
    std::string dir = CopyOfGameData("obj_64");
    ObjectivesAlone(dir);
    IniDocument doc = {{"OBJ_64",
                        {{"PRTY", "PRIMARY"},
                         {"ACTIVATION", AlwaysTrue},
                         {"REALIZATION", "ALWAYS_REALIZED,0,0,0"},
                         {"REWARD", "END_MISSION,1,0,0"}}}};
    ASSERT_TRUE(IniWriter_Write(dir, PlayerFile, doc));
    EXPECT_EQ(Play(dir, 12000), STILL_AT_SEA);
}

// The default mission as generated gives a newcomer its 20 minutes: still
// at sea after 16, lost by the clock before 21. At peace: a boarding
// battle would stop the sea's clock.
TEST(EndToEndObjectives, TheDefaultMissionsClockRunsTwentyMinutes)
{
    // Minutes of play check the game's course, not its memory: the sanitizer
    // tree plays the same code in the shorter runs.
    if (!OptimisedBuild)
        GTEST_SKIP() << "a long game is played in the optimised build";
    const std::pair<int, Outcome> stops[] = {{16 * 60000, STILL_AT_SEA}, {21 * 60000, LOST}};
    std::vector<std::thread> runs;
    for (const auto& [ms, outcome] : stops)
        runs.emplace_back([ms = ms, outcome = outcome] {
            std::string dir = CopyOfGameData("obj_clock" + std::to_string(ms));
            ObjectivesAlone(dir);
            KeepThePeaceForGood(dir);
            EXPECT_EQ(Play(dir, ms), outcome) << ms;
        });
    for (std::thread& run : runs)
        run.join();
}

// A goal of bringing a boat home: the view boat VALIANT lies at the view's
// centre; SAN ALBARO's harbour centre is at screen (96, 304).
TEST(EndToEndObjectives, BringingTheViewBoatIntoSanAlbaroWins)
{
    for (bool toHarbour : {true, false}) {
        std::string dir = CopyOfGameData("obj_harbour");
        ObjectivesAlone(dir);
        MissionPlan plan = MissionSet_Plan(1, "BLU");
        ASSERT_TRUE(IniWriter_Write(dir, PlayerFile,
                                    ObjSet_PlayerFileWith(plan, ObjSet_HomeGoal(plan), 20 * OBJSET_FRAMES_PER_MINUTE)));
        std::string script = "2000 click 336 336\n";
        if (toHarbour)
            script += "2600 click 96 304\n";
        EXPECT_EQ(Play(dir, 60000, script), toHarbour ? WON : STILL_AT_SEA);
    }
}

TEST(EndToEndObjectives, TheRivalsSquadronSailsInWhenItsTimeIsOut)
{
    // The rival (red) realises its time-out at frame 8 + 576, about 35 s in.
    std::string dir = CopyOfGameData("obj_armada");
    ObjectivesAlone(dir);
    for (int ms : {32000, 40000}) {
        std::string dump = dir + "/dump" + std::to_string(ms) + ".txt";
        ASSERT_EQ(RunInside(dir, "--until " + std::to_string(ms) + " --state-dump " + dump + " /RB"), 0);
        bool after = ms > 35000;
        int named = 0;
        for (const DumpRecord& boat : DumpRead_Lines(dump, "boat")) {
            const std::string& name = boat["NAME"];
            if (name != "ARGUS" && name != "BOREAS" && name != "CORVUS")
                continue;
            ++named;
            EXPECT_EQ(boat.Int("NATION"), 1) << name;   // the rival's
            EXPECT_EQ(boat.Int("TYPE"), name == "BOREAS" ? 2 : 1) << name;
            EXPECT_EQ(boat.Int("S10"), 1000) << name;   // the armada's gold
            int dx = boat.Int("X") - 1936, dy = boat.Int("Y") - 1296;
            EXPECT_LT(dx * dx + dy * dy, 400 * 400) << name;
        }
        EXPECT_EQ(named, after ? 3 : 0) << ms;
        auto armadas = DumpRead_Lines(dump, "armada");
        ASSERT_EQ(armadas.size(), 1u);
        EXPECT_EQ(armadas[0].Int("SLOT0") != -1, after) << "entry 0's slot";
        auto reserve = DumpRead_Lines(dump, "reserve");
        ASSERT_EQ(reserve.size(), 1u);
        EXPECT_EQ(reserve[0].Int("R"), after ? 0 : 3);
    }
}

namespace {

const char BlueMission[] = "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno";

// Runs of prepared copies side by side, each to its own time, with a dump
// and a screenshot.
void RunAll(const std::vector<std::string>& dirs, const std::vector<int>& ms, const std::string& script = "")
{
    std::vector<int> codes(dirs.size(), -1);
    std::vector<std::string> scripts;
    for (const std::string& dir : dirs)
        scripts.push_back(script.empty() ? "" : "--script " + WriteScript(dir, script) + " ");
    std::vector<std::thread> runs;
    for (size_t k = 0; k < dirs.size(); ++k)
        runs.emplace_back([&, k] {
            codes[k] = RunInside(dirs[k], scripts[k] + "--until " + std::to_string(ms[k]) + " --state-dump " +
                                              dirs[k] + "/dump.txt --screenshot " + dirs[k] + "/shot.png /RB");
        });
    for (std::thread& run : runs)
        run.join();
    for (size_t k = 0; k < dirs.size(); ++k)
        EXPECT_EQ(codes[k], 0) << dirs[k];
}

std::optional<DumpRecord> BoatNamed(const std::string& dump, const std::string& name)
{
    for (const DumpRecord& boat : DumpRead_Lines(dump, "boat"))
        if (Upper(boat["NAME"]) == name)
            return boat;
    return std::nullopt;
}

double PixelsApart(const DumpRecord& a, const DumpRecord& b)
{
    return std::hypot(a.Int("X") - b.Int("X"), a.Int("Y") - b.Int("Y"));
}

}  // namespace

// Nothing but the objective moves the rival's first boat toward the
// flagship: with VESPARO_KILLED, at war with the player, it closes from nine
// cells to within 160 px by 20 s; without it, or at peace with the player
// (it could not fire on the flagship), it keeps its own way. Every other
// relation is peace.
TEST(EndToEndObjectives, TheRivalHuntsTheFlagshipOnlyWhenItsObjectiveSaysSo)
{
    MissionPlan plan = MissionSet_Plan(1, "BLU");
    BuiltWorld world = WorldSet_Build(plan.world);
    const MissionBoat& flagship = plan.boats[0];
    // Open sea nine cells from the flagship, three cells clear of every boat.
    std::pair<int, int> point = {-1, -1};
    for (int dy = -9; dy <= 9 && point.first < 0; ++dy)
        for (int sign : {1, -1}) {
            int dx = sign * static_cast<int>(std::lround(std::sqrt(81.0 - dy * dy)));
            int cx = flagship.cx + dx, cy = flagship.cy + dy;
            bool clear = cx >= 0 && cy >= 0 && cx < world.width && cy < world.height &&
                         Cell_Kind(world.cells[static_cast<size_t>(cy) * world.width + cx]) == CELL_KIND_WATER;
            for (const MissionBoat& b : plan.boats)
                clear &= std::hypot(b.cx - cx, b.cy - cy) >= 3;
            if (clear) {
                point = {cx, cy};
                break;
            }
        }
    ASSERT_GE(point.first, 0);
    struct Copy {
        const char* name;
        bool hunt, war;
    } copies[] = {{"obj_hunt", true, true}, {"obj_nohunt", false, true}, {"obj_hunt_peace", true, false}};
    std::vector<std::string> dirs;
    for (const Copy& copy : copies) {
        bool hunt = copy.hunt;
        dirs.push_back(CopyOfGameData(copy.name));
        MissionText mission(dirs.back(), BlueMission);
        mission.MakePeace();
        if (copy.war)
            mission.Set("MISSION", "NATIONRED", "0,200,0,0,0,0,0,0,0,0");
        mission.Set("BOAT_01", "POSX", std::to_string(point.first * 32 + 16));
        mission.Set("BOAT_01", "POSY", std::to_string(point.second * 32 + 16));
        mission.Write(dirs.back());
        if (hunt) {
            ASSERT_TRUE(IniWriter_Write(dirs.back(), "DATA\\MISSIONS\\MIS01\\BLU\\MIS01RED.IA",
                                        ObjSet_Document({{"PRIMARY", AlwaysTrue, "VESPARO_KILLED,PLAYER_NATION,0,0",
                                                          "NO_REWARD,0,0,0"}})));
        }
    }
    RunAll(dirs, {20000, 20000, 20000});
    for (size_t k = 0; k < dirs.size(); ++k) {
        std::optional<DumpRecord> hawk = BoatNamed(dirs[k] + "/dump.txt", "HAWK");
        std::optional<DumpRecord> resolute = BoatNamed(dirs[k] + "/dump.txt", "RESOLUTE");
        ASSERT_TRUE(hawk && resolute);
        EXPECT_EQ(PixelsApart(*hawk, *resolute) <= 160, k == 0) << PixelsApart(*hawk, *resolute);
    }
}

// A FLEET_DESTROYED objective over the merchants marks the merchant in the
// first view, blinking (one of two shots 16 frames apart shows it), and
// nothing else; an objective that can never be met marks nothing.
TEST(EndToEndObjectives, TheMerchantsCarryTheObjectiveMarker)
{
    const int first = 10000, second = first + 16 * 60;   // 60 ms a frame
    std::vector<std::string> dirs;
    for (const char* realization : {"FLEET_DESTROYED,WHITE,0,0", "ALWAYS_FALSE,-1,-1,-1"})
        for (int k = 0; k < 2; ++k) {
            dirs.push_back(CopyOfGameData(std::string("obj_mark") + std::to_string(dirs.size())));
            ObjectivesAlone(dirs.back());
            WritePlayerObjectives(dirs.back(), {{"SECONDARY", AlwaysTrue, realization, "NO_REWARD,0,0,0"}});
        }
    RunAll(dirs, {first, second, first, second});
    auto frame = [&](int k) {
        std::vector<DumpRecord> lines = DumpRead_Lines(dirs[k] + "/dump.txt", "frame");
        return lines.empty() ? -1 : lines[0].Int("F");
    };
    ASSERT_EQ(frame(1) - frame(0), 16);
    int nearMost = 0, farMost = 0;
    for (int k = 0; k < 2; ++k) {
        TestImage marked, plain;
        ASSERT_TRUE(TestKit_ReadPng(dirs[k] + "/shot.png", &marked));
        ASSERT_TRUE(TestKit_ReadPng(dirs[k + 2] + "/shot.png", &plain));
        std::vector<DumpRecord> views = DumpRead_Lines(dirs[k] + "/dump.txt", "view");
        ASSERT_EQ(views.size(), 1u);
        int left = views[0].Int("SCROLLX") * 32 + views[0].Int("OFFSETX");
        int top = views[0].Int("SCROLLY") * 32 + views[0].Int("OFFSETY");
        std::vector<DumpRecord> merchants;
        for (const DumpRecord& boat : DumpRead_Lines(dirs[k] + "/dump.txt", "boat"))
            if (boat.Int("NATION") == 6)
                merchants.push_back(boat);
        int nearby = 0, far = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 608; ++x) {
                size_t at = (static_cast<size_t>(y) * 800 + x) * 3;
                if (marked.rgb[at] == plain.rgb[at] && marked.rgb[at + 1] == plain.rgb[at + 1] &&
                    marked.rgb[at + 2] == plain.rgb[at + 2])
                    continue;
                bool close = false;
                for (const DumpRecord& m : merchants)
                    close |= std::hypot(m.Int("X") - left - x, m.Int("Y") - top - y) < 64;
                ++(close ? nearby : far);
            }
        nearMost = std::max(nearMost, nearby);
        farMost = std::max(farMost, far);
    }
    EXPECT_GE(nearMost, 20);
    EXPECT_EQ(farMost, 0);
}

// Hostile objective and message files: unknown words, parameters out of
// every range, a value of 600 characters, sections past the last, a message
// file without its end marker or line ends. The mission runs on; the same
// script then gives the same pixels.
TEST(EndToEndObjectives, HostileFilesRunCleanAndTheSameScriptGivesTheSamePixels)
{
    std::vector<std::string> dirs;
    for (int k = 0; k < 2; ++k) {
        dirs.push_back(CopyOfGameData("obj_hostile" + std::to_string(k)));
        ObjectivesAlone(dirs.back());
        std::string longValue(600, '7');
        WritePlayerObjectives(
            dirs.back(),
            {{"PRIMARY", "SOMETIMES,1,2,3", "BOAT_IN_TOWN,NOWHERE,-1,-1", "END_MISSION,1,0,0"},
             {"PRIMARY", "OBJECTIVE_FINISHED,999,-1,-1", "TIME_OUT,-2147483648,0,0", "END_MISSION,0,0,0"},
             {"SECONDARY", AlwaysTrue, "BOAT_CAPTURED,ALL,PURPLE,99", "GIVE_GOODS,ANY,GOLD," + longValue},
             {"SECONDARY", AlwaysTrue, "ARMADA_DESTROYED,Nobody,0,0", "CREATE_ARMADA,Nobody,0,0"},
             {"SECONDARY", AlwaysTrue, "TOWN_CAPTURED,ALL,ALL,ALL", "CHANGE_NATION,BOAT,9999,0"},
             {"MAX_PRIORITY", AlwaysTrue, "MAX_REALIZATION,0,0,0", "MAX_REWARD,0,0,0"}});
        ASSERT_TRUE(IniWriter_Write(dirs.back(), "DATA\\MISSIONS\\MIS01\\BLU\\MIS01RED.IA",
                                    ObjSet_Document({{"PRIMARY", AlwaysTrue, "VESPARO_KILLED,ALL,0,0",
                                                      "UPDATE_AGRESSIVITY,RED,BLUE,100000"},
                                                     {"PRIMARY", AlwaysTrue, "ARMADA_CAPTURED,Grey Squadron,-5,0",
                                                      "NO_REWARD,0,0,0"}})));
        TestKit_WriteFile(dirs.back() + "/DATA/MISSIONS/MIS01/BLU/MSG/MIS01BLU.ENG",
                          "[OBJ_99]\nACTI=lost\n[OBJ_00]\nACTI=\"\n[OBJ_01\nREAL=" + std::string(3000, 'x'));
    }
    // The view boat sent off toward the east.
    RunAll(dirs, {20000, 20000}, "2000 click 336 336\n2600 click 560 200\n");
    std::string a = TestKit_ReadFile(dirs[0] + "/shot.png"), b = TestKit_ReadFile(dirs[1] + "/shot.png");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the two runs' screenshots differ";
    EXPECT_EQ(OutcomeOf(dirs[0] + "/shot.png"), STILL_AT_SEA);
}
