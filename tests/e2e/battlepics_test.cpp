// The boarding battle's pictures as the player sees them on the deck: the
// smoke of the shots, the cross of a move order and the text of the battle's
// question box must each stand out from what lies under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "boarding/abohex.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/panelshot.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/abocursorset.h"
#include "tools/abopanelset.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"

namespace {

// The default mission's /R view opens on cell (21, 34).
const int ViewLeft = 21 * 32, ViewTop = 34 * 32;
const int ViewWidth = 608, ViewHeight = 600;
// The box's text colour.
const u16 BoxText = 0x668B;

std::string Point(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y) + "\n";
}

// PICKET clicked, then WANDERER twice: with the tactical battle forced it
// grapples and the battle opens at about 16 s; then the given events.
std::string Script(const std::string& dir, const std::string& more = "")
{
    std::string mission = TestKit_ReadFile(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    auto at = [&](const std::string& name) {
        return Point(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft,
                     std::stoi(BoatKey(mission, name, "POSY")) - ViewTop);
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") +
                                "3500 click " + at("Wanderer") + more);
}

// Every man carries guns that reach across both decks and hurt nobody: the
// fight is all shooting, and its smoke is everywhere.
void GunsForEveryone(const std::string& dir)
{
    std::string path = dir + "/DATA/CRK/ABO.CRK";
    std::string text = TestKit_ReadFile(path);
    text = std::regex_replace(text, std::regex("\nNB=[0-9]+"), "\nNB=9");
    text = std::regex_replace(text, std::regex("\nPORTEE1ARME2=[0-9]+"), "\nPORTEE1ARME2=40");
    text = std::regex_replace(text, std::regex("\nDEGAT1ARME2=[0-9]+"), "\nDEGAT1ARME2=0");
    TestKit_WriteFile(path, text);
}

std::string RunBattle(const std::string& dir, int until, const std::string& script, const std::string& png)
{
    std::string dump = dir + "/dump" + std::to_string(until) + ".txt";
    std::string shot = png.empty() ? "" : " --screenshot " + png;
    EXPECT_EQ(RunInside(dir, "--until " + std::to_string(until) + " --state-dump " + dump + shot +
                                 " --script " + script + " --boarding-mode 2 /RR"),
              0);
    return dump;
}

TestImage Shot(const std::string& dir, int until, const std::string& script, std::string* dump)
{
    std::string png = dir + "/shot" + std::to_string(until) + ".png";
    *dump = RunBattle(dir, until, script, png);
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(png, &image));
    if (image.rgb.size() != 800u * 600u * 3u) {
        image.width = 800;
        image.height = 600;
        image.rgb.assign(800 * 600 * 3, 0);
    }
    return image;
}

// The longest straight run of the view's pixels in any of the colours.
int LongestRun(const TestImage& image, const std::vector<u16>& colours, bool vertical)
{
    auto in = [&](int x, int y) {
        u16 c = panelshot::ShotPixel(image, x, y);
        return std::find(colours.begin(), colours.end(), c) != colours.end();
    };
    int best = 0;
    int lines = vertical ? ViewWidth : ViewHeight, length = vertical ? ViewHeight : ViewWidth;
    for (int line = 0; line < lines; ++line)
        for (int k = 0, run = 0; k < length; ++k) {
            run = (vertical ? in(line, k) : in(k, line)) ? run + 1 : 0;
            best = std::max(best, run);
        }
    return best;
}

// Relative luminance of a 5-5-5 colour, and the contrast ratio of two.
double Luminance(u16 colour)
{
    auto linear = [](int v) {
        double c = v / 31.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 10 & 31) + 0.7152 * linear(colour >> 5 & 31) +
           0.0722 * linear(colour & 31);
}

double Contrast(u16 a, u16 b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first moment, half a second apart from 17.5 s on, at which the fight
// is on (0 when it is not by 22 s), with that moment's dump.
int FightStart(const std::string& dir, std::string* dump)
{
    for (int until = 19500; until <= 24000; until += 500) {
        *dump = RunBattle(dir, until, Script(dir), "");
        auto battle = DumpRead_Lines(*dump, "battle");
        if (!battle.empty() && battle[0]["PHASE"] == "fight")
            return until;
    }
    return 0;
}

struct Cell {
    int column = -1, row = -1;
};

// A deck cell in the view, two cells or more from every man, nearest the
// view's centre.
Cell FreeDeckCell(const std::string& dump, int camX, int camY)
{
    std::vector<uint8_t> codes = BattleSet_Codes(false);
    std::vector<Cell> men;
    for (const auto& f : DumpRead_Lines(dump, "fighter"))
        men.push_back({f.Int("COL"), f.Int("ROW")});
    Cell best;
    int bestDistance = 1 << 30;
    for (int cell = 0; cell < HEX_CELLS; ++cell) {
        int column = cell % HEX_COLUMNS, row = cell / HEX_COLUMNS, x = 0, y = 0;
        AboHex_CellToPixel(column, row, &x, &y);
        x -= camX;
        y -= camY;
        if (codes[static_cast<size_t>(cell)] != 1 || x < 40 || x >= ViewWidth - 40 || y < 40 ||
            y >= ViewHeight - 80)
            continue;
        bool near = std::any_of(men.begin(), men.end(), [&](const Cell& m) {
            return AboHex_Distance(cell, m.row * HEX_COLUMNS + m.column) < 3;
        });
        int distance = std::abs(x - ViewWidth / 2) + std::abs(y - ViewHeight / 2);
        if (!near && distance < bestDistance) {
            best = {column, row};
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

TEST(EndToEndBattlePictures, TheShotsSmokeAndAMoveOrdersCrossStandOutOnTheDeck)
{
    std::string dir = CopyOfGameData("e2e_battlepics_deck");
    GunsForEveryone(dir);
    std::string dump;
    const int start = FightStart(dir, &dump);
    ASSERT_GT(start, 0) << "no fight by 24 s";
    auto battle = DumpRead_Lines(dump, "battle");
    int camX = battle[0].Int("CAMX"), camY = battle[0].Int("CAMY");
    Cell free = FreeDeckCell(dump, camX, camY);
    ASSERT_GE(free.column, 0) << "no free deck in view";
    int x = 0, y = 0;
    AboHex_CellToPixel(free.column, free.row, &x, &y);
    x -= camX;
    y -= camY;

    // Every man in view selected, then sent to the free cell: the cross shows
    // there for a few frames, the first screenshot just after the click.
    const int click = start + 500;
    std::string script = Script(dir, std::to_string(start) + " move " + Point(x, y) +
                                         std::to_string(start + 100) + " dblclick " + Point(x, y) +
                                         std::to_string(start + 400) + " move " + Point(x, y) +
                                         std::to_string(click) + " click " + Point(x, y));
    const u16 cross = AboCursorSet_MoveMarkerColour();
    TestImage shot;
    int crossPixels = 0;
    for (int after : {12, 40, 100}) {
        shot = Shot(dir, click + after, script, &dump);
        crossPixels = panelshot::Count(shot, x - 12, y - 12, 24, 24, cross);
        if (crossPixels > 0)
            break;
    }
    EXPECT_GE(crossPixels, 4) << "the cross at " << x << "," << y;
    EXPECT_EQ(panelshot::Count(shot, 0, 0, ViewWidth, ViewHeight, cross), crossPixels)
        << "the cross's colour elsewhere in the view";
    EXPECT_GT(panelshot::Count(shot, x - 12, y - 12, 24, 24, BattlePics_DeckWood(1)), 0)
        << "the deck round the cross";

    // The smoke of the shots: puffs 16 pixels or more across. The men fire
    // together, so the smoke comes and goes: a few moments of one volley are
    // looked at until one shows it.
    const std::vector<u16> smoke = {BattlePics_Smoke(0), BattlePics_Smoke(1), BattlePics_Smoke(2)};
    int across = LongestRun(shot, smoke, false), high = LongestRun(shot, smoke, true);
    for (int until = start + 100; (across < 16 || high < 16) && until < start + 1100; until += 90) {
        shot = Shot(dir, until, script, &dump);
        across = LongestRun(shot, smoke, false);
        high = LongestRun(shot, smoke, true);
    }
    EXPECT_GE(across, 16);
    EXPECT_GE(high, 16);
}

TEST(EndToEndBattlePictures, TheQuestionBoxsTextStandsOutFromItsPicture)
{
    std::string dir = CopyOfGameData("e2e_battlepics_box");
    std::string script = Script(dir, "22000 key ESCAPE down\n22050 key ESCAPE up\n"
                                     "22100 move " + Point(100, 580));
    std::string dump;
    TestImage shot = Shot(dir, 22500, script, &dump);
    auto battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    ASSERT_EQ(battle[0]["PHASE"], "escchoice");

    // Inside the box's text area every pixel is text or picture: the text
    // shows, and every colour of the picture there contrasts with it.
    const int boxX = 304 - ABOPANELSET_MESS_W / 2, boxY = 300 - ABOPANELSET_MESS_H / 2;
    const int left = boxX + 37, top = boxY + 18, width = 312, height = 76;
    EXPECT_GT(panelshot::Count(shot, left, top, width, height, BoxText), 40);
    double least = 100.0;
    for (int py = top; py < top + height; ++py)
        for (int px = left; px < left + width; ++px) {
            u16 c = panelshot::ShotPixel(shot, px, py);
            if (c != BoxText)
                least = std::min(least, Contrast(c, BoxText));
        }
    EXPECT_GE(least, 4.5) << "the box's picture against its text";
}
