// The tactical battle in ordinary play: the engagement panel hands the fight
// to it, the player commands his men, answers its questions with the mouse
// and comes back to the sea with the outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boarding/abohex.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/panelshot.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/abocursorset.h"

namespace {

// The default mission's /R view opens on cell (21, 34).
const int ViewLeft = 21 * 32, ViewTop = 34 * 32;
// The engagement panel's column starts at x 573 less its width, y 32.
const int PanelRight = 573, PanelTop = 32;

std::string MissionFile(const std::string& dir)
{
    return dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno";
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

// The engagement of PICKET's nation against WANDERER's, if any.
std::optional<DumpRecord> PicketsEngagement(const std::string& dump)
{
    std::map<std::string, std::string> nation;
    for (const DumpRecord& b : DumpRead_Lines(dump, "boat"))
        nation[b["NAME"]] = b["NATION"];
    for (const DumpRecord& e : DumpRead_Lines(dump, "engagement"))
        if (e["NATIONA"] == nation["PICKET"] && e["NATIONB"] == nation["WANDERER"])
            return e;
    return std::nullopt;
}

struct DumpedBoat {
    std::string nation, boatEngagement, townEngagement;
};

std::map<std::string, DumpedBoat> Boats(const std::string& dump)
{
    std::map<std::string, DumpedBoat> boats;
    for (const DumpRecord& b : DumpRead_Lines(dump, "boat"))
        boats[b["NAME"]] = {b["NATION"], b["BOATENG"], b["TOWNENG"]};
    return boats;
}

// A man of the battle's dump.
struct Man {
    int index, nation, column, row, order, saved, orderColumn, orderRow, selected;
};

std::vector<Man> Men(const std::string& dump)
{
    std::vector<Man> men;
    for (const DumpRecord& f : DumpRead_Lines(dump, "fighter"))
        men.push_back({f.Int("INDEX"), f.Int("NATION"), f.Int("COL"), f.Int("ROW"), f.Int("ORDER"),
                       f.Int("SAVED"), f.Int("ORDERCOL"), f.Int("ORDERROW"), f.Int("SELECTED")});
    return men;
}

// The battle line's camera.
void Camera(const std::string& dump, int* x, int* y)
{
    auto battle = DumpRead_Lines(dump, "battle");
    *x = battle.empty() ? 0 : battle[0].Int("CAMX");
    *y = battle.empty() ? 0 : battle[0].Int("CAMY");
}

// The tactical button of the engagement panel clicked as soon as it shows.
std::string TacticalClick(const std::string& dir)
{
    panelshot::Picture back = panelshot::LoadPicture(dir, "DATA/F_Board/wafond.TGA");
    panelshot::Picture button = panelshot::LoadPicture(dir, "DATA/F_Board/wabtabod.TGA");
    return ClickAt(10200, PanelRight - back.width + 56 + button.width / 2,
                   PanelTop + 60 + button.height / 2);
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
    std::optional<DumpRecord> e = PicketsEngagement(dump);
    ASSERT_TRUE(e) << "no engagement at 10 s";
    EXPECT_EQ(e->Int("STATE"), 1) << "counting down";
    EXPECT_EQ(e->Int("MODE"), 1) << "automatic";
    EXPECT_GT(Shown(before, x, y, back, true), 0.5);
    EXPECT_TRUE(panelshot::Shows(before, x + 56, y + 60, tactical, true));
    EXPECT_TRUE(panelshot::Shows(before, x + 128, y + 60, automaticPressed, true));

    // A click on the tactical button: the battle is asked for.
    std::string script =
        Script(dir, ClickAt(10200, x + 56 + tactical.width / 2, y + 60 + tactical.height / 2));
    TestImage after = ShotAt(dir, 11000, script, &dump);
    e = PicketsEngagement(dump);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Int("MODE"), 2) << "tactical";
    EXPECT_TRUE(panelshot::Shows(after, x + 56, y + 60, tacticalPressed, true));
    EXPECT_TRUE(panelshot::Shows(after, x + 128, y + 60, automatic, true));
    EXPECT_TRUE(DumpRead_Lines(dump, "battle").empty());

    // The countdown runs out: the battle.
    dump = Dumped(dir, 17000, script);
    ASSERT_EQ(DumpRead_Lines(dump, "battle").size(), 1u);
    e = PicketsEngagement(dump);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Int("STATE"), 3) << "handed to the battle";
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
    // The mouse over the deck above the box while it is open.
    const int deckX = 300, deckY = boxY - 70;
    // The fight begins at about 19.8 s, after the 125 frames of the preparation.
    std::string script = Script(dir, battle + Key(22000, "ESCAPE") + "22300 move " +
                                         Point(deckX, deckY) + ClickAt(23000, first, buttonY) +
                                         Key(24000, "ESCAPE") + ClickAt(25000, second, buttonY));

    std::string dump;
    TestImage asked = ShotAt(dir, 22500, script, &dump);
    auto state = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["PHASE"], "escchoice");
    EXPECT_EQ(state[0]["MESSAGE"], "VS_BOARDINGQUIT");
    EXPECT_GT(Shown(asked, boxX, boxY, box, false), 0.5);
    // Both buttons in their normal look, their texts on them.
    for (int left : {boxX + 30, boxX + 210})
        EXPECT_GT(Shown(asked, left, buttonY - button.height / 2, button, false), 0.5) << left;
    // Outside the box the cursor forbids, whatever lies under it.
    const Palette555 cursors = AboCursorSet_CursorPalette();
    int forbidden = 0;
    for (int frame = 0; frame < AboCursorSet_Frames[4]; ++frame)
        forbidden += panelshot::Count(asked, deckX - 12, deckY - 12, ABOCURSOR_SIZE, ABOCURSOR_SIZE,
                                      cursors[16 * 4 + frame + 1] & 0x7FFF);
    EXPECT_GT(forbidden, 0) << "the forbidden cursor outside the box";

    // "No": the fight goes on.
    state = DumpRead_Lines(Dumped(dir, 23500, script), "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["PHASE"], "fight");

    // Asked again, "yes": back at sea, the fight's outcome applied.
    std::string boxes = dir + "/boxes.txt";
    dump = Dumped(dir, 27000, script, "--boxes " + boxes + " --screenshot " + dir + "/back.png");
    EXPECT_TRUE(DumpRead_Lines(dump, "battle").empty());
    EXPECT_TRUE(DumpRead_Lines(dump, "engagement").empty());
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
    // The unread count on the objectives button is back, as in a run without a battle.
    TestImage returned;
    ASSERT_TRUE(TestKit_ReadPng(dir + "/back.png", &returned));
    TestImage calm = ShotAt(dir, 27000, WriteScript(dir, ""), &dump);
    auto count = [](const TestImage& shot) { return panelshot::Count(shot, 608 + 128, 570, 60, 28, 0x7F60); };
    EXPECT_GT(count(calm), 5);
    EXPECT_EQ(count(returned), count(calm));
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

    std::optional<DumpRecord> e = PicketsEngagement(Dumped(dir, 10000, script));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Int("MODE"), 2) << "tactical from the start";

    std::string dump = Dumped(dir, 17000, script);
    auto battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0]["ESCALLOWED"], "0") << "ESCALLOWED: the captain cannot leave";
    auto sides = DumpRead_Lines(dump, "side");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0]["WHO"], "local");
    EXPECT_EQ(sides[0]["LEADERKIND"], "0") << "the local leader is the captain (kind 0)";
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
    TestImage shot = ShotAt(dir, 22000, script, &dump);
    auto state = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["PHASE"], "fight");
    EXPECT_GT(Shown(shot, 608, 0, panel, false), 0.5);
    // The edge picture's right edge meets the panel.
    EXPECT_TRUE(panelshot::Shows(shot, 608 - edge.width, 0, edge, true));
}

TEST(EndToEndBattleFight, ADoubleClickSelectsTheMenInViewAClickMovesThemARightClickDropsThem)
{
    std::string dir = CopyOfGameData("e2e_battlefight_orders");
    // A free stretch of the deck, no man near: double-clicked, then clicked
    // a little further on.
    const int freeX = 300, freeY = 200, moveX = 250, moveY = 260;
    std::string script =
        Script(dir, TacticalClick(dir) + "17800 move " + Point(freeX, freeY) + "18000 dblclick " +
                        Point(freeX, freeY) + "18200 move " + Point(100, 580) +
                        ClickAt(18800, moveX, moveY) + "19400 move " + Point(moveX, moveY) +
                        "19500 rdown\n19550 rup\n19700 move " + Point(100, 580));

    std::string dump;
    TestImage shot = ShotAt(dir, 18500, script, &dump);
    int camX = 0, camY = 0;
    Camera(dump, &camX, &camY);
    ASSERT_EQ(DumpRead_Lines(dump, "battle").size(), 1u);
    const u16 ring = AboCursorSet_MarkerPalette()[ABOMARKER_RING] & 0x7FFF;
    int local = 0, selected = 0;
    for (const Man& m : Men(dump)) {
        int x = 0, y = 0;
        AboHex_CellToPixel(m.column, m.row, &x, &y);
        x -= camX;
        y -= camY;
        // Well inside the view, or well outside it (the man's point lies a
        // few pixels off his cell's).
        bool inside = x >= 16 && x < 608 - 16 && y >= 16 && y < 600 - 16;
        bool outside = x < -16 || x >= 608 + 16 || y < -16 || y >= 600 + 16;
        if (m.nation != 0) {
            EXPECT_EQ(m.selected, 0) << m.index;
            continue;
        }
        local += 1;
        if (inside) {
            EXPECT_EQ(m.selected, 1) << m.index << " at " << x << "," << y;
            EXPECT_GT(panelshot::Count(shot, std::max(x - 24, 0), std::max(y - 24, 0), 48, 48, ring), 0)
                << "the selection's ring by " << m.index;
        } else if (outside) {
            EXPECT_EQ(m.selected, 0) << m.index << " at " << x << "," << y;
        }
        selected += m.selected;
    }
    EXPECT_GT(selected, 1);
    EXPECT_LT(selected, local) << "some of the crew stand out of view";

    // The click: every selected man has that cell to go to.
    dump = Dumped(dir, 19200, script);
    int column = 0, row = 0;
    AboHex_PixelToCell(camX + moveX, camY + moveY, &column, &row);
    int ordered = 0;
    for (const Man& m : Men(dump)) {
        if (!m.selected)
            continue;
        ordered += 1;
        EXPECT_TRUE(m.order == 1 || m.saved == 1) << m.index << " " << m.order << "/" << m.saved;
        EXPECT_EQ(m.orderColumn, column) << m.index;
        EXPECT_EQ(m.orderRow, row) << m.index;
    }
    EXPECT_EQ(ordered, selected);

    // The right click: nobody selected.
    dump = Dumped(dir, 20000, script);
    ASSERT_EQ(DumpRead_Lines(dump, "battle").size(), 1u);
    for (const Man& m : Men(dump))
        EXPECT_EQ(m.selected, 0) << m.index;
}

TEST(EndToEndBattleFight, TheComputersCrewAttacksSoonAfterTheFightBegins)
{
    std::string dir = CopyOfGameData("e2e_battlefight_groups");
    // The battle at its fastest (35 ticks a second): ten presses of '+'.
    std::string faster;
    for (int k = 0; k < 10; ++k)
        faster += std::to_string(16200 + 60 * k) + " char +\n";
    std::string script = Script(dir, TacticalClick(dir) + faster);
    int start = 0;
    for (int until = 20000; until <= 23000 && !start; until += 500) {
        auto battle = DumpRead_Lines(Dumped(dir, until, script), "battle");
        if (!battle.empty() && battle[0]["PHASE"] == "fight")
            start = until;
    }
    ASSERT_GT(start, 0) << "no fight by 23 s";
    bool attacked = false;
    for (int until = start; until <= start + 15000 && !attacked; until += 5000) {
        std::string dump = Dumped(dir, until, script);
        auto battle = DumpRead_Lines(dump, "battle");
        ASSERT_EQ(battle.size(), 1u) << until;
        EXPECT_EQ(battle[0]["SPEED"], "35") << "speed";
        auto sides = DumpRead_Lines(dump, "side");
        ASSERT_EQ(sides.size(), 2u);
        int leader = sides[0].Int("LEADER");
        bool lower = true;   // the half the local crew holds
        for (const Man& m : Men(dump))
            if (m.index == leader)
                lower = m.row * HEX_COLUMNS + m.column > HEX_UPPER_CELLS;
        for (const Man& m : Men(dump)) {
            int cell = m.row * HEX_COLUMNS + m.column;
            bool inLocalHalf = lower ? cell > HEX_UPPER_CELLS : cell < HEX_UPPER_CELLS;
            if (m.nation != 0 && (m.order == 2 || m.saved == 2 || inLocalHalf))
                attacked = true;
        }
    }
    EXPECT_TRUE(attacked) << "no attack order nor a man in the local half within 15 s";
}

TEST(EndToEndBattleFight, ABattleFoughtOutEndsByDeathsAndItsOutcomeComesBackToTheSea)
{
    std::string dir = CopyOfGameData("e2e_battlefight_fought");
    // Nobody surrenders: the fight goes on until one side is dead.
    std::string abo = dir + "/DATA/CRK/ABO.CRK";
    std::string text = TestKit_ReadFile(abo);
    for (const char* key : {"MATELOT", "OFFICIER", "CAPITAINE", "VESPAROE"}) {
        size_t at = text.find(std::string(key) + "=");
        ASSERT_NE(at, std::string::npos) << key;
        size_t end = text.find('\r', at);
        text.replace(at, end - at, std::string(key) + "=1000.0");
    }
    TestKit_WriteFile(abo, text);

    // At full speed, every man in view double-clicked, then sent onto a
    // rope in view that swings them across.
    std::string orders = TacticalClick(dir);
    for (int k = 0; k < 10; ++k)
        orders += std::to_string(16200 + 60 * k) + " char +\n";
    std::string first = Dumped(dir, 17500, Script(dir, orders));
    int camX = 0, camY = 0;
    Camera(first, &camX, &camY);
    int ropeX = -1, ropeY = -1;
    for (const auto& j : DumpRead_Lines(first, "jump")) {
        int cell = j.Int("CELL"), x = 0, y = 0;
        AboHex_CellToPixel(cell % HEX_COLUMNS, cell / HEX_COLUMNS, &x, &y);
        if (j["USABLE"] == "1" && x - camX > 8 && x - camX < 600 && y - camY > 8 && y - camY < 592) {
            ropeX = x - camX;
            ropeY = y - camY;
        }
    }
    ASSERT_GE(ropeX, 0) << "no rope in view";
    orders += "17800 move " + Point(300, 200) + "18000 dblclick " + Point(300, 200) + "18200 move " +
              Point(100, 580) + ClickAt(18800, ropeX, ropeY);

    // Unanswered, the end's box stays open: one side is dead.
    std::string script = Script(dir, orders);
    std::vector<DumpRecord> battle;
    int until = 50000;
    for (; until <= 600000; until += 25000) {
        std::string dump = Dumped(dir, until, script);
        battle = DumpRead_Lines(dump, "battle");
        ASSERT_EQ(battle.size(), 1u) << "the battle left without an answer by " << until;
        if (battle[0]["PHASE"] != "fight")
            break;
    }
    ASSERT_LE(until, 600000) << "still fighting at 600 s";
    EXPECT_EQ(battle[0]["PHASE"], "endmessage");
    std::string message = battle[0]["MESSAGE"];
    EXPECT_TRUE(message == "VS_YOUWINBOARDING" || message == "VS_YOULOSEBOARDING") << message;

    // Enter every 2 s answers it: back at sea with the outcome.
    for (int t = 20000; t <= until + 4000; t += 2000)
        orders += Key(t, "ENTER");
    std::string boxes = dir + "/boxes.txt";
    std::string dump = Dumped(dir, until + 4000, Script(dir, orders), "--boxes " + boxes);
    EXPECT_TRUE(DumpRead_Lines(dump, "battle").empty());
    // The battle's engagement is closed; boats elsewhere may have met since.
    for (const auto& e : DumpRead_Lines(dump, "engagement"))
        EXPECT_EQ(e["STATE"], "1") << "engagement " << e["INDEX"] << " in state " << e["STATE"];
    auto boats = Boats(dump);
    ASSERT_TRUE(boats.count("PICKET") && boats.count("WANDERER"));
    EXPECT_EQ(boats["WANDERER"].nation, boats["PICKET"].nation) << "one took the other";
    EXPECT_EQ(boats["PICKET"].boatEngagement, "0");
    EXPECT_EQ(boats["WANDERER"].boatEngagement, "0");
    EXPECT_EQ(TestKit_ReadLines(boxes),
              std::vector<std::string>{"Test arg\tReseau received\tinformation system-modal"});
}
