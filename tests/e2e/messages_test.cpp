// The message window, the status line and the alert icons in the default
// mission, headless, inside a copy of the data set, seen in screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "interface/alert.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tools/messageset.h"
#include "tools/missionset.h"
#include "tools/objset.h"

namespace {

const uint16_t TextColour = 0x3526;
const uint16_t StripFace = Rgb555(28, 25, 18);   // the status strip's parchment
const uint16_t StripBorder = Rgb555(17, 12, 7);
const uint16_t GoldLabel = 0x7F60;               // the message buttons' counts

struct Shot {
    std::string dir;
    TestImage image;
};

Shot RunShot(const std::string& name, int until, const std::string& script)
{
    Shot shot;
    shot.dir = CopyOfGameData(name);
    MakePeace(shot.dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
    EXPECT_EQ(RunInside(shot.dir, "--until " + std::to_string(until) + " --script " +
                                      WriteScript(shot.dir, script) + " --screenshot " + shot.dir +
                                      "/shot.png /RB"),
              0);
    EXPECT_TRUE(TestKit_ReadPng(shot.dir + "/shot.png", &shot.image));
    return shot;
}

int PixelsOf(const TestImage& image, uint16_t colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += ScreenshotPixelIs(image, x, y, colour);
    return n;
}

// Whether the picture lies at (x, y) of the screenshot, pixel for pixel.
bool PictureAt(const TestImage& image, const Canvas& picture, int x, int y)
{
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i)
            if (!ScreenshotPixelIs(image, x + i, y + j, picture.At(i, j)))
                return false;
    return true;
}

// The strip's top rows at (x, y), between its keyed corners: its one-pixel
// border, then the parchment.
bool StripAt(const TestImage& image, int x, int y)
{
    return PixelsOf(image, StripBorder, x + 4, y, x + 492, y + 1) == 488 &&
           PixelsOf(image, StripFace, x + 4, y + 1, x + 492, y + 8) == 488 * 7;
}

struct View {
    int left = 0, top = 0;   // the view's top-left map pixel
};

View ViewOf(const std::string& dump)
{
    View v;
    for (const DumpRecord& f : DumpRead_Lines(dump, "view")) {
        v.left = f.Int("SCROLLX") * 32 + f.Int("OFFSETX");
        v.top = f.Int("SCROLLY") * 32 + f.Int("OFFSETY");
    }
    return v;
}

int RunForDump(const std::string& name, int until, const std::string& script, std::string* dump)
{
    std::string dir = CopyOfGameData(name);
    *dump = dir + "/dump.txt";
    return RunInside(dir, "--until " + std::to_string(until) + " --script " + WriteScript(dir, script) +
                              " --state-dump " + *dump + " /RB");
}

} // namespace

// 'y' says on the strip under the view that the tool-tips went off, in the
// window's ink; a second later nothing has changed but the countdown.
TEST(EndToEndMessages, TheTooltipKeyTalksOnTheStatusStrip)
{
    Shot quiet = RunShot("e2e_msg_quiet", 3500, "");
    Shot told = RunShot("e2e_msg_told", 3500, "3000 char y\n");
    EXPECT_FALSE(StripAt(quiet.image, 32, 532));
    EXPECT_TRUE(StripAt(told.image, 32, 532));
    EXPECT_EQ(PixelsOf(quiet.image, TextColour, 60, 542, 522, 564), 0);
    EXPECT_GT(PixelsOf(told.image, TextColour, 60, 542, 522, 564), 40);
}

// The objectives' first activations count on the bottom button; Tab opens
// the window on the newest message (the count gone, the close button, the
// text), and the strip then stands above the window.
TEST(EndToEndMessages, TabOpensTheObjectivesOnTheNewestAndTheStripRises)
{
    Shot counted = RunShot("e2e_msg_count", 5000, "");
    Shot open = RunShot("e2e_msg_open", 6500, "5000 key TAB down\n5010 key TAB up\n6000 char y\n");
    const int buttonX = 608 + 128, buttonY = 570;   // the panel's bottom frame, third button
    EXPECT_GT(PixelsOf(counted.image, GoldLabel, buttonX, buttonY, buttonX + 60, buttonY + 28), 5);
    EXPECT_EQ(PixelsOf(open.image, GoldLabel, buttonX, buttonY, buttonX + 60, buttonY + 28), 0);
    EXPECT_TRUE(PictureAt(open.image, MessageSet_Button(4, 1), 536, 451));
    EXPECT_FALSE(PictureAt(counted.image, MessageSet_Button(4, 1), 536, 451));
    // The parchment behind, older messages above, no newer one: no next arrow.
    EXPECT_TRUE(ScreenshotPixelIs(open.image, 32 + 10, 440 + 11, Rgb555(29, 26, 19)));
    EXPECT_TRUE(PictureAt(open.image, MessageSet_Button(0, 1), 536, 473));
    EXPECT_FALSE(PictureAt(open.image, MessageSet_Button(1, 1), 536, 538));
    EXPECT_GT(PixelsOf(open.image, TextColour, 66, 456, 528, 534), 100);
    EXPECT_TRUE(StripAt(open.image, 32, 396));
    EXPECT_FALSE(StripAt(open.image, 32, 532));
}

// The cursor resting on the top strip's condition button shows its tool-tip
// on the strip; with the tool-tips switched off by 'y' first, no strip once
// that note has gone.
TEST(EndToEndMessages, AButtonsTooltipShowsUnlessTheyAreSwitchedOff)
{
    Shot tip = RunShot("e2e_msg_tip", 5000, "2000 move 700 42\n");
    Shot off = RunShot("e2e_msg_tipoff", 9500, "1000 char y\n2000 move 700 42\n");
    EXPECT_TRUE(StripAt(tip.image, 32, 532));
    EXPECT_GT(PixelsOf(tip.image, TextColour, 60, 542, 522, 564), 40);
    EXPECT_FALSE(StripAt(off.image, 32, 532));
    EXPECT_EQ(PixelsOf(off.image, TextColour, 60, 542, 522, 564), 0);
}

// A right click on the minimap takes the view far from the fleet; the view
// boat's icon then stands at the view's edge toward it, and a right click on
// the icon brings the view back to the boat.
TEST(EndToEndMessages, ARightClickOnABoatsEdgeIconBringsTheViewBack)
{
    const std::string away = "3000 move 760 530\n3010 rdown\n3020 rup\n";
    std::string start, moved, back;
    ASSERT_EQ(RunForDump("e2e_icon_start", 4000, "", &start), 0);
    ASSERT_EQ(RunForDump("e2e_icon_away", 4000, away, &moved), 0);
    std::optional<DumpRecord> boat = DumpRead_Find(moved, "boat", "NAME", "VALIANT");
    ASSERT_TRUE(boat);
    View first = ViewOf(start), far = ViewOf(moved);
    ASSERT_GT(std::abs(far.left - first.left) + std::abs(far.top - first.top), 1000);
    int x = 0, y = 0;
    Alert_PlaceAtEdge(boat->Int("X"), boat->Int("Y"), far.left, far.top, MESSAGESET_ICON_SIDE,
                      MESSAGESET_ICON_SIDE, &x, &y);
    int sx = x - far.left + MESSAGESET_ICON_SIDE / 2, sy = y - far.top + MESSAGESET_ICON_SIDE / 2;
    ASSERT_EQ(RunForDump("e2e_icon_back", 4000,
                         away + "3500 move " + std::to_string(sx) + " " + std::to_string(sy) +
                             "\n3510 rdown\n3520 rup\n",
                         &back),
              0);
    View returned = ViewOf(back);
    // Centred on the boat: it lies within a few cells of the view's middle.
    EXPECT_LT(std::abs(returned.left + 304 - boat->Int("X")), 96);
    EXPECT_LT(std::abs(returned.top + 300 - boat->Int("Y")), 96);
}

// With a goal of bringing a boat home, the view boat brought into SAN
// ALBARO's harbour wins the mission: before the result screen, the window
// shows the end message ("Mission accomplished") with only its close button.
TEST(EndToEndMessages, TheWinningMooringShowsTheEndMessageBeforeTheResult)
{
    std::string dir = CopyOfGameData("e2e_msg_won");
    SwitchGameOverOff(dir);   // the objectives alone end the mission
    MissionPlan plan = MissionSet_Plan(1, "BLU");
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\MISSIONS\\MIS01\\BLU\\MIS01BLU.pl",
                                ObjSet_PlayerFileWith(plan, ObjSet_HomeGoal(plan), 20 * OBJSET_FRAMES_PER_MINUTE)));
    ASSERT_EQ(RunInside(dir, "--until 17000 --script " + WriteScript(dir, "2000 click 336 336\n2600 click 96 304\n") +
                                 " --screenshot " + dir + "/shot.png /RB"),
              0);
    TestImage shot;
    ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
    EXPECT_TRUE(ScreenshotPixelIs(shot, 32 + 10, 440 + 11, Rgb555(29, 26, 19)));
    EXPECT_TRUE(PictureAt(shot, MessageSet_Button(4, 1), 536, 451));
    EXPECT_FALSE(PictureAt(shot, MessageSet_Button(0, 1), 536, 473));
    EXPECT_GT(PixelsOf(shot, TextColour, 66, 456, 528, 534), 40);
}
