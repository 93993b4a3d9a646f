#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/dashset.h"
#include "tools/frontset.h"

namespace {

std::string ScriptPath(const char* name)
{
    return (std::filesystem::path(__FILE__).parent_path() / name).string();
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

int CountColour(const TestImage& image, int x0, int y0, int x1, int y1, u16 colour)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += PixelIs(image, x, y, colour);
    return count;
}

// The office panel's origin on the screen, and the book text's ink.
enum { PANEL_X = 104, PANEL_Y = 176, INK = 0x3526, BRASS = 0x6E49 };

// The middle of the knob of a slider row at value v (row 3: the level's).
int KnobX(int v) { return PANEL_X + 67 + v + 9; }
int KnobY(int row) { return PANEL_Y + (row < 3 ? 84 + 70 * row : 329) + 6; }

struct GameRun {
    std::string dir;
    TestImage image;
    std::string boxes;
    bool Go(const char* script, int untilMs, const std::string& png)
    {
        std::string boxFile = dir + "/boxes.txt";
        int code = TestKit_RunGame("--headless --root " + dir + " --until " + std::to_string(untilMs) +
                                   " --script " + ScriptPath(script) + " --screenshot " + png +
                                   " --boxes " + boxFile);
        boxes = TestKit_ReadFile(boxFile);
        return code == 0 && TestKit_ReadPng(png, &image);
    }
    // The page mark "../.." below a page that others follow.
    int PageMarkInk() const { return CountColour(image, PANEL_X + 304, PANEL_Y + 344, PANEL_X + 344, PANEL_Y + 364, INK); }
    // Book ink in the page box's lines [first, last).
    int LineInk(int first, int last) const
    {
        return CountColour(image, PANEL_X + 40, PANEL_Y + 20 + 16 * first, PANEL_X + 280,
                           PANEL_Y + 20 + 16 * last, INK);
    }
};

}   // namespace

TEST(EndToEndCampaign, BriefingIntoTheFirstMissionAndVolumesKeptForTheNextStart)
{
    GameRun run;
    run.dir = TestKit_FreshDir("e2e_campaign");
    std::filesystem::copy(ZZ_GAME_DIR, run.dir, std::filesystem::copy_options::recursive);
    std::vector<std::string> settings = TestKit_ReadLines(run.dir + "/ZIZEZEDO.INI");
    const char* walk = "briefing_walk.script";

    // The options page: music 120, effects 150, voices 50, the hardest level.
    ASSERT_TRUE(run.Go(walk, 8100, run.dir + "/options.png"));
    EXPECT_EQ(run.boxes, "");
    EXPECT_TRUE(PixelIs(run.image, KnobX(120), KnobY(0), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(150), KnobY(1), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(50), KnobY(2), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(232 - 22), KnobY(3), BRASS));

    // The briefing of mission 1 for BLUE ("France"), page by page.
    struct PageStop {
        int untilMs;
        const char* what;
        int x, y;
        u16 colour;
    } pages[] = {
        {22000, "page 1: the drop capital F", PANEL_X + 41, PANEL_Y + 21, 0x6BDE},
        {22000, "page 1: the map's sea", PANEL_X + 86, PANEL_Y + 86, 0x1597},
        {22000, "page 1: back arrow dimmed", 473, 431, Rgb555(16, 14, 12)},
        {24500, "page 2: the sketch's sky in sepia", PANEL_X + 66, PANEL_Y + 54, 0x7FFC},
        {27500, "page 3: the logbook's ship picture", PANEL_X + 62, PANEL_Y + 22, 0x6F7B},
        {34000, "page 5: forward arrow dimmed", 473, 503, Rgb555(16, 14, 12)},
    };
    int lastRun = -1;
    for (const PageStop& stop : pages) {
        if (stop.untilMs != lastRun) {
            ASSERT_TRUE(run.Go(walk, stop.untilMs, run.dir + "/page.png"));
            EXPECT_EQ(run.boxes, "") << stop.untilMs;
            EXPECT_EQ(run.PageMarkInk() > 0, stop.untilMs < 34000) << stop.untilMs;
            lastRun = stop.untilMs;
        }
        EXPECT_TRUE(PixelIs(run.image, stop.x, stop.y, stop.colour)) << stop.what;
    }
    // Page 4 shows its three lines and nothing below.
    ASSERT_TRUE(run.Go(walk, 30500, run.dir + "/page.png"));
    EXPECT_GT(run.LineInk(2, 3), 0);
    EXPECT_EQ(run.LineInk(3, 6), 0);

    // Validate: the first mission's sea game; the run ends and keeps the
    // volumes, every other line as it was.
    ASSERT_TRUE(run.Go(walk, 45000, run.dir + "/sea.png"));
    EXPECT_EQ(run.boxes, "");
    // The panel is the dashboard's: the select-all button at (64, 570).
    EXPECT_TRUE(PixelIs(run.image, 700, 570, DashSet_Picture("W4SELEC", 'N', false).At(28, 0)));
    std::vector<std::string> expected = settings;
    for (std::string& line : expected) {
        std::string end = !line.empty() && line.back() == '\r' ? "\r" : "";
        for (const char* value : {"CD_VOLUME=30720", "SFX_VOLUME=150", "VOICE_VOLUME=50"}) {
            std::string key(value, std::strchr(value, '=') + 1);
            if (line.rfind(key, 0) == 0)
                line = value + end;
        }
    }
    EXPECT_NE(expected, settings);
    EXPECT_EQ(TestKit_ReadLines(run.dir + "/ZIZEZEDO.INI"), expected);

    // The next start shows the kept volumes and the middle level, the same
    // pixels every time.
    ASSERT_TRUE(run.Go("options_again.script", 8000, run.dir + "/again1.png"));
    EXPECT_EQ(run.boxes, "");
    EXPECT_TRUE(PixelIs(run.image, KnobX(120), KnobY(0), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(150), KnobY(1), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(50), KnobY(2), BRASS));
    EXPECT_TRUE(PixelIs(run.image, KnobX(127 - 22), KnobY(3), BRASS));
    ASSERT_TRUE(run.Go("options_again.script", 8000, run.dir + "/again2.png"));
    EXPECT_EQ(TestKit_ReadFile(run.dir + "/again1.png"), TestKit_ReadFile(run.dir + "/again2.png"));
    EXPECT_EQ(TestKit_ReadLines(run.dir + "/ZIZEZEDO.INI"), expected);
}
