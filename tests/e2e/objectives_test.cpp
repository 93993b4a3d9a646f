#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2erun.h"
#include "tools/objset.h"

// The default mission played as blue: its files and the result screens.
namespace {

const char PlayerFile[] = "DATA\\MISSIONS\\MIS01\\BLU\\MIS01BLU.pl";

enum Outcome { STILL_AT_SEA, WON, LOST };

// The result screens' body colours (5-5-5) as the data set paints them.
const u16 WonBody = (30 << 10) | (28 << 5) | 20;
const u16 LostBody = (24 << 10) | (24 << 5) | 27;

// Only the objectives end the mission: fights cannot decide these runs.
void ObjectivesAlone(const std::string& dir)
{
    std::string ini = TestKit_ReadFile(dir + "/ZIZEZEDO.INI");
    size_t at = ini.find("GAMEOVER=YES");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, 12, "GAMEOVER=NO");
    TestKit_WriteFile(dir + "/ZIZEZEDO.INI", ini);
}

void WritePlayerObjectives(const std::string& dir, const std::vector<ObjSetObjective>& objectives)
{
    ASSERT_TRUE(IniWriter_Write(dir, PlayerFile, ObjSet_Document(objectives)));
}

Outcome Play(const std::string& dir, int ms, const std::string& script = "")
{
    std::string args = "--until " + std::to_string(ms) + " --screenshot " + dir + "/end.png /RB";
    if (!script.empty())
        args = "--script " + WriteScript(dir, script) + " " + args;
    EXPECT_EQ(RunInside(dir, args), 0);
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(dir + "/end.png", &image));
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

TEST(EndToEndObjectives, TheDefaultMissionIsLostWhenNothingIsDone)
{
    std::string dir = CopyOfGameData("obj_nothing");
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

TEST(EndToEndObjectives, BringingTheViewBoatIntoSanAlbaroWins)
{
    // The view boat VALIANT lies at the view's centre; SAN ALBARO's harbour
    // centre is at screen (96, 304).
    for (bool toHarbour : {true, false}) {
        std::string dir = CopyOfGameData("obj_harbour");
        ObjectivesAlone(dir);
        std::string script = "2000 click 336 336\n";
        if (toHarbour)
            script += "2600 click 96 304\n";
        EXPECT_EQ(Play(dir, 60000, script), toHarbour ? WON : STILL_AT_SEA);
    }
}

// The lines of one kind in a state dump.
static std::vector<std::vector<std::string>> DumpLines(const std::string& path, const std::string& kind)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : TestKit_ReadLines(path)) {
        std::vector<std::string> f = Fields(line);
        if (!f.empty() && f[0] == kind)
            lines.push_back(f);
    }
    return lines;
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
        for (const auto& boat : DumpLines(dump, "boat")) {
            const std::string& name = boat.back();
            if (name != "ARGUS" && name != "BOREAS" && name != "CORVUS")
                continue;
            ++named;
            EXPECT_EQ(boat[2], "1") << name;   // the rival's
            EXPECT_EQ(boat[3], name == "BOREAS" ? "2" : "1") << name;
            EXPECT_EQ(boat[17], "1000") << name;   // the armada's gold
            int dx = std::stoi(boat[4]) - 1936, dy = std::stoi(boat[5]) - 1296;
            EXPECT_LT(dx * dx + dy * dy, 400 * 400) << name;
        }
        EXPECT_EQ(named, after ? 3 : 0) << ms;
        auto armadas = DumpLines(dump, "armada");
        ASSERT_EQ(armadas.size(), 1u);
        EXPECT_EQ(armadas[0][7] != "-1", after) << "entry 0's slot";
        auto reserve = DumpLines(dump, "reserve");
        ASSERT_EQ(reserve.size(), 1u);
        EXPECT_EQ(reserve[0][1], after ? "0" : "3");
    }
}
