// The tactical battle in ordinary play: the engagement panel hands the fight
// to it, the player commands his men, answers its questions with the mouse
// and comes back to the sea with the outcome.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/panelshot.h"
#include "tests/support/testkit.h"

namespace {

// The default mission's /R view opens on cell (21, 34).
const int ViewLeft = 21 * 32, ViewTop = 34 * 32;
// The engagement panel's column starts at x 573 less its width, y 32.
const int PanelRight = 573, PanelTop = 32;

std::string MissionFile(const std::string& dir)
{
    return dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno";
}

std::string BoatKey(const std::string& mission, const std::string& name, const std::string& key)
{
    size_t section = mission.find("NAME=" + name + "\r\n");
    size_t next = mission.find("[", section);
    size_t at = mission.find(key + "=", section);
    if (section == std::string::npos || at == std::string::npos || at > next)
        return "";
    at += key.size() + 1;
    return mission.substr(at, mission.find('\r', at) - at);
}

std::string Point(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y) + "\n";
}

// PICKET clicked, then WANDERER twice (it grapples and boards), the mouse
// parked low in the view where it neither scrolls nor covers the panel;
// then the given events.
std::string Script(const std::string& dir, const std::string& more = "")
{
    std::string mission = TestKit_ReadFile(MissionFile(dir));
    auto at = [&](const std::string& name) {
        return Point(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft,
                     std::stoi(BoatKey(mission, name, "POSY")) - ViewTop);
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") +
                                "3500 click " + at("Wanderer") + "4000 move " + Point(100, 580) +
                                more);
}

// A click at (x, y) at ms: the mouse comes there 200 ms before (what lies
// under it is found a frame late) and is parked again 200 ms after.
std::string ClickAt(int ms, int x, int y)
{
    return std::to_string(ms - 200) + " move " + Point(x, y) + std::to_string(ms) + " click " +
           Point(x, y) + std::to_string(ms + 200) + " move " + Point(100, 580);
}

std::string Key(int ms, const std::string& name)
{
    return std::to_string(ms) + " key " + name + " down\n" + std::to_string(ms + 50) + " key " +
           name + " up\n";
}

std::vector<std::vector<std::string>> Lines(const std::string& path, const std::string& kind)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : TestKit_ReadLines(path)) {
        std::vector<std::string> f = Fields(line);
        if (!f.empty() && f[0] == kind)
            out.push_back(f);
    }
    return out;
}

std::string Dumped(const std::string& dir, int until, const std::string& script,
                   const std::string& more = "")
{
    std::string path = dir + "/dump" + std::to_string(until) + ".txt";
    EXPECT_EQ(RunInside(dir, "--until " + std::to_string(until) + " --state-dump " + path +
                                 " --script " + script + " " + more + " /RR"),
              0);
    return path;
}

TestImage ShotAt(const std::string& dir, int until, const std::string& script, std::string* dump)
{
    std::string png = dir + "/shot" + std::to_string(until) + ".png";
    *dump = Dumped(dir, until, script, "--screenshot " + png);
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(png, &image));
    if (image.rgb.empty()) {
        image.width = 800;
        image.height = 600;
        image.rgb.assign(800 * 600 * 3, 0);
    }
    return image;
}

// The share of the picture's (non-key) pixels found at (x, y).
double Shown(const TestImage& image, int x, int y, const panelshot::Picture& picture, bool keyed)
{
    int total = 0;
    for (u16 p : picture.pixels)
        total += !keyed || p != panelshot::KEY;
    int wrong = panelshot::Mismatches(image, x, y, picture, keyed);
    return total == 0 || wrong < 0 ? 0.0 : 1.0 - static_cast<double>(wrong) / total;
}

// The engagement of PICKET's nation against WANDERER's, empty when none.
std::vector<std::string> PicketsEngagement(const std::string& dump)
{
    std::map<std::string, std::string> nation;
    for (const auto& b : Lines(dump, "boat"))
        nation[b.back()] = b[2];
    for (const auto& e : Lines(dump, "engagement"))
        if (e.size() == 11u && e[5] == nation["PICKET"] && e[6] == nation["WANDERER"])
            return e;
    return {};
}

struct DumpedBoat {
    std::string nation, boatEngagement, townEngagement;
};

std::map<std::string, DumpedBoat> Boats(const std::string& dump)
{
    std::map<std::string, DumpedBoat> boats;
    for (const auto& b : Lines(dump, "boat"))
        if (b.size() == 24u)
            boats[b[23]] = {b[2], b[21], b[22]};
    return boats;
}

// "" when the data set has the picture, else what is missing.
std::string Load(const std::string& dir, const std::string& relative, panelshot::Picture* out)
{
    *out = panelshot::LoadPicture(dir, relative);
    return out->pixels.empty() ? relative + " missing" : "";
}

}  // namespace

TEST(EndToEndBattleFight, ThePanelsTacticalButtonHandsTheEngagementToTheBattle)
{
    std::string dir = CopyOfGameData("e2e_battlefight_panel");
    panelshot::Picture back, tactical, tacticalPressed, automatic, automaticPressed;
    for (auto [name, picture] : {std::pair{"wafond", &back}, {"wabtabod", &tactical},
                                 {"wabtabop", &tacticalPressed}, {"wabtcomd", &automatic},
                                 {"wabtcomp", &automaticPressed}})
        ASSERT_EQ(Load(dir, std::string("DATA/F_Board/") + name + ".TGA", picture), "");
    const int x = PanelRight - back.width, y = PanelTop;

    // Automatic at first: the automatic button pressed, the tactical one not.
    std::string dump;
    TestImage before = ShotAt(dir, 10000, Script(dir), &dump);
    std::vector<std::string> e = PicketsEngagement(dump);
    ASSERT_EQ(e.size(), 11u) << "no engagement at 10 s";
    EXPECT_EQ(e[2], "1") << "counting down";
    EXPECT_EQ(e[3], "1") << "automatic";
    EXPECT_GT(Shown(before, x, y, back, true), 0.5);
    EXPECT_TRUE(panelshot::Shows(before, x + 56, y + 60, tactical, true));
    EXPECT_TRUE(panelshot::Shows(before, x + 128, y + 60, automaticPressed, true));

    // A click on the tactical button: the battle is asked for.
    std::string script =
        Script(dir, ClickAt(10200, x + 56 + tactical.width / 2, y + 60 + tactical.height / 2));
    TestImage after = ShotAt(dir, 11000, script, &dump);
    e = PicketsEngagement(dump);
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[3], "2") << "tactical";
    EXPECT_TRUE(panelshot::Shows(after, x + 56, y + 60, tacticalPressed, true));
    EXPECT_TRUE(panelshot::Shows(after, x + 128, y + 60, automatic, true));
    EXPECT_TRUE(Lines(dump, "battle").empty());

    // The countdown runs out: the battle.
    dump = Dumped(dir, 17000, script);
    ASSERT_EQ(Lines(dump, "battle").size(), 1u);
    e = PicketsEngagement(dump);
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[2], "3") << "handed to the battle";
}

TEST(EndToEndBattleFight, EscapeAsksInABoxWhoseButtonsGoOnOrLeaveForTheSea)
{
    std::string dir = CopyOfGameData("e2e_battlefight_escape");
    panelshot::Picture back, tactical, box, button;
    ASSERT_EQ(Load(dir, "DATA/F_Board/wafond.TGA", &back), "");
    ASSERT_EQ(Load(dir, "DATA/F_Board/wabtabod.TGA", &tactical), "");
    ASSERT_EQ(Load(dir, "DATA/Abordage/Interf/AB_MESS.TGA", &box), "");
    ASSERT_EQ(Load(dir, "DATA/Abordage/Interf/AB_M_BTN.TGA", &button), "");
    const int boxX = 304 - box.width / 2, boxY = 300 - box.height / 2;
    const int buttonY = 407 - box.height / 2 + button.height / 2;
    const int first = boxX + 30 + button.width / 2, second = boxX + 210 + button.width / 2;
    std::string battle = ClickAt(10200, PanelRight - back.width + 56 + tactical.width / 2,
                                 PanelTop + 60 + tactical.height / 2);
    std::string script = Script(dir, battle + Key(18000, "ESCAPE") + ClickAt(19000, first, buttonY) +
                                         Key(20000, "ESCAPE") + ClickAt(21000, second, buttonY));

    std::string dump;
    TestImage asked = ShotAt(dir, 18500, script, &dump);
    auto state = Lines(dump, "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0][1], "escchoice");
    EXPECT_EQ(state[0].back(), "VS_BOARDINGQUIT");
    EXPECT_GT(Shown(asked, boxX, boxY, box, false), 0.5);
    // Both buttons in their normal look, their texts on them.
    for (int left : {boxX + 30, boxX + 210})
        EXPECT_GT(Shown(asked, left, buttonY - button.height / 2, button, false), 0.5) << left;

    // "No": the fight goes on.
    state = Lines(Dumped(dir, 19500, script), "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0][1], "fight");

    // Asked again, "yes": back at sea, the fight's outcome applied.
    std::string boxes = dir + "/boxes.txt";
    dump = Dumped(dir, 23000, script, "--boxes " + boxes);
    EXPECT_TRUE(Lines(dump, "battle").empty());
    EXPECT_TRUE(Lines(dump, "engagement").empty());
    auto boats = Boats(dump);
    ASSERT_TRUE(boats.count("WANDERER") && boats.count("PICKET"));
    EXPECT_EQ(boats["WANDERER"].nation, boats["PICKET"].nation);
    for (const auto& [name, boat] : boats)
        if (name == "WANDERER" || name == "PICKET") {
            EXPECT_EQ(boat.boatEngagement, "0") << name;
            EXPECT_EQ(boat.townEngagement, "0") << name;
        }
    EXPECT_EQ(TestKit_ReadLines(boxes),
              std::vector<std::string>{"Test arg\tReseau received\tinformation system-modal"});
}

TEST(EndToEndBattleFight, TheCaptainAboardTakesTheFightIntoTheBattleWithoutAClick)
{
    std::string dir = CopyOfGameData("e2e_battlefight_captain");
    std::string text = TestKit_ReadFile(MissionFile(dir));
    for (auto [from, to] : {std::pair<std::string, std::string>{"BIGCHIEF=1", "BIGCHIEF=0"},
                            {"NAME=Picket\r\n", "NAME=Picket\r\nBIGCHIEF=1\r\n"}}) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    TestKit_WriteFile(MissionFile(dir), text);
    std::string script = Script(dir);

    std::vector<std::string> e = PicketsEngagement(Dumped(dir, 10000, script));
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[3], "2") << "tactical from the start";

    std::string dump = Dumped(dir, 17000, script);
    auto battle = Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0][9], "0") << "ESCALLOWED: the captain cannot leave";
    auto sides = Lines(dump, "side");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0][1], "local");
    EXPECT_EQ(sides[0].back(), "0") << "the local leader is the captain (kind 0)";
}

TEST(EndToEndBattleFight, TheBattleShowsTheSidePanelAndTheViewsEdge)
{
    std::string dir = CopyOfGameData("e2e_battlefight_screen");
    panelshot::Picture back, tactical, panel, edge;
    ASSERT_EQ(Load(dir, "DATA/F_Board/wafond.TGA", &back), "");
    ASSERT_EQ(Load(dir, "DATA/F_Board/wabtabod.TGA", &tactical), "");
    ASSERT_EQ(Load(dir, "DATA/Abordage/Interf/WBFond.TGA", &panel), "");
    ASSERT_EQ(Load(dir, "DATA/Intf.TGA", &edge), "");
    std::string script = Script(dir, ClickAt(10200, PanelRight - back.width + 56 + tactical.width / 2,
                                             PanelTop + 60 + tactical.height / 2));
    std::string dump;
    TestImage shot = ShotAt(dir, 18000, script, &dump);
    auto state = Lines(dump, "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0][1], "fight");
    EXPECT_GT(Shown(shot, 608, 0, panel, false), 0.5);
    // The edge picture's right edge meets the panel.
    EXPECT_TRUE(panelshot::Shows(shot, 608 - edge.width, 0, edge, true));
}
