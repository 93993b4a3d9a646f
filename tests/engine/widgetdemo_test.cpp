// A demonstration screen built from the widgets, the fonts of the data set
// and tiled motifs, written to <build>/testout/widget_demo.png so what the
// widgets draw can be looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/motif.h"
#include "engine/mousezone.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "platform/sysdisplay.h"
#include "tests/engine/shellfixture.h"
#include "tools/fontset.h"

// Packs three 5-bit channels into one 15-bit word: red in bits 10 to 14, green in 5 to 9, blue in
// 0 to 4. For example, Colour(16, 3, 2) = 16384 + 96 + 2 = 16482. A channel above 31 would spill
// into its neighbour, so every caller here stays within 0 to 31.
static u16 Colour(int r, int g, int b)
{
    return static_cast<u16>((r << 10) | (g << 5) | b);
}

// Planks of wood for the background, and a rope pattern for the strip.
static std::vector<u16> WoodTile()
{
    std::vector<u16> pixels(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // The grain index (x*3 + y*5) % 7 runs 0 to 6, and dividing by 3 gives shades 0, 1 or
            // 2. For example, x=1, y=1 gives 8 % 7 = 1, then 1 / 3 = 0.
            int grain = ((x * 3 + y * 5) % 7) / 3;
            // Row 15 is the joint between plank rows. The vertical joint sits at x=5 in the top
            // half and at x=21 in the bottom half, so the planks are staggered.
            bool seam = y == 15 || (x == (y < 8 ? 5 : 21));
            pixels[y * 32 + x] = seam ? Colour(6, 3, 1) : Colour(14 + grain, 8 + grain, 3);
        }
    return pixels;
}

static std::vector<u16> RopeTile()
{
    std::vector<u16> pixels(12 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Bands three pixels wide alternate along each diagonal, because (x + y) % 6 is below
            // 3 for half of every period of six.
            bool strand = ((x + y) % 6) < 3;
            pixels[y * 12 + x] = strand ? Colour(26, 22, 14) : Colour(17, 13, 7);
        }
    return pixels;
}

static const char Orders[] =
    "The fleet lies at anchor off the harbour of Port Sainte-Anne. R\xE9unissez vos "
    "capitaines: the wind has turned north-east and three enemy frigates were sighted at "
    "dawn, 12\xB0 off the cape. Every captain is to make sail before the tide turns, keep "
    "the line of battle and hold fire until the signal is given.\r"
    "\xAB Le premier qui rompt la ligne r\xE9pondra de sa conduite devant le conseil. \xBB";

class WidgetDemoTest : public ShellTest {
protected:
    void TearDown() override
    {
        // Closes frames one at a time until FrameCount reaches zero, so a frame left open by an
        // assertion that returned early is still closed before the shell is torn down.
        while (FrameCount > 0)
            Widget_CloseTopFrame();
        MouseZone_FreeAll();
        // Each font the test pushed is freed here, including when an assertion stopped the loading
        // loop part way.
        for (FontFile* font : fonts)
            Text_Free(font);
        ShellTest::TearDown();
    }
    std::vector<FontFile*> fonts;
};

TEST_F(WidgetDemoTest, FrameButtonsJustifiedTextAndTiledMotifs)
{
    StartShell();
    // The loop below takes its indices from the order of FontSetStyles, so fonts[0] to fonts[4]
    // depend on that order.
    ASSERT_TRUE(FontSet_Generate(root));
    for (const FontSetStyle& style : FontSetStyles) {
        fonts.push_back(Font_Load(Path_InData(style.name)));
        ASSERT_NE(fonts.back(), nullptr) << style.name;
    }
    FontFile* main = fonts[0];
    FontFile* menu = fonts[2];
    FontFile* book = fonts[3];
    FontFile* small = fonts[4];

    std::vector<u16> screen(800 * 600);
    std::vector<u16> wood = WoodTile(), rope = RopeTile();
    // Whatever way the test ends, no global table keeps pointing at its vectors.
    struct Borrowed {
        const u16* screen;
        // The destructor runs at scope exit, including an early ASSERT return. Because borrowed is
        // declared after screen, wood and rope, it is destroyed before them and unregisters their
        // pointers while they still exist.
        ~Borrowed()
        {
            Draw_ForgetBuffer(screen);
            Motif_LoadExisting(20, 0, nullptr, 0, 0);
            Motif_LoadExisting(21, 0, nullptr, 0, 0);
        }
    } borrowed{screen.data()};
    Draw_RegisterBuffer(screen.data(), 800, 600);
    Motif_LoadExisting(20, 0, wood.data(), 32, 16);
    Motif_LoadExisting(21, 0, rope.data(), 12, 12);

    const i32 light = Colour(30, 27, 20), dark = Colour(10, 7, 4);
    const u16 parchment = Colour(28, 25, 19), ink = 0x3526, title = Colour(16, 3, 2),
              highlight = 0x7F4F;
    // FILL_MOTIF ORed with 20 tiles the whole screen with the wood motif loaded into slot 20
    // above.
    Draw_FillRect(screen.data(), 0, 0, 800, 600, static_cast<i32>(FILL_MOTIF | 20), 800);
    UiContext context = {main, screen.data(), 800, 1, 1};
    Widget_Reset(&context);
    ASSERT_EQ(Widget_OpenFrame("Captain's Orders", 140, 70, 659, 529, light, dark, parchment,
                               title),
              1);

    // A line height of book->height + 3 leaves three pixels between the lines of the justified
    // text.
    TextBox* box = Text_CreateBox(170, 110, 460, 220, book->height + 3, screen.data(), 800, ink, 0);
    ASSERT_NE(box, nullptr);
    Text_CentreLine(menu, box, "Orders of the Day");
    Text_BoxNewLine(box);
    Text_JustifyBox(book, box, Orders);
    Text_Free(box);

    Draw_FramedRect(screen.data(), 170, 330, 629, 393, dark, light,
                    static_cast<i32>(FILL_MOTIF | 21), 800);
    Text_DrawTo(small, "VSMALL  0123456789  \xC0\xC9\xCE\xD5\xDC \xE0\xE9\xEE\xF5\xFC \xE7\xF1\xDF "
                       "\xAB\xBB \xBF\xA1 \xA3\x80",
                screen.data(), 175, 400, 800, 0, ink);
    Text_DrawTo(fonts[1], "VESP2: The quick brown fox jumps over the lazy dog.", screen.data(), 175,
                420, 800, 0, ink);

    const char* labels[3] = {"Set sail", "Hold", "Retreat"};
    // The font is switched to the menu font and the context is set again before the buttons are
    // added, so their labels use that font.
    context.font = menu;
    Widget_SetContext(&context);
    // Each button is 130 pixels wide and starts 150 pixels after the previous one (185, 335, 485),
    // and the ids are expected to be 1, 2 and 3 in order.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Widget_AddButton(labels[i], 185 + i * 150, 460, 315 + i * 150, 495, light, dark,
                                   Colour(12, 9, 5), highlight),
                  i + 1);
    // x=250 lies inside 185 to 315 (the first button), and x=550 lies inside 485 to 615 (the
    // third).
    EXPECT_EQ(Widget_ButtonAt(250, 478), 1);
    EXPECT_EQ(Widget_ButtonAt(550, 478), 3);

    Blit_PresentFullScreen(screen.data());
    std::string png = std::string(ZZ_TEST_OUT) + "/widget_demo.png";
    ASSERT_EQ(SysDisplay_WritePng(png.c_str()), 1);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    // The title in its colour in the bar, the button labels highlighted.
    int titlePixels = 0, labelPixels = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The frame starts at y=70, so the title bar lies above y=100. Only the button rows
            // below y=460 are counted for the highlight colour.
            titlePixels += screen[y * 800 + x] == title && y < 100;
            labelPixels += screen[y * 800 + x] == highlight && y > 460;
        }
    EXPECT_GT(titlePixels, 50);
    EXPECT_GT(labelPixels, 50);

    // Dismissing the frame here leaves nothing for the TearDown loop to close on the normal path.
    Widget_DismissTopFrame();
}
