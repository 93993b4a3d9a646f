#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/sysboxpic.h"
#include "platform/syswin.h"

// The drawn rectangle and the pointer mapping of the SDL back-end, for the
// full desktop, a HiDPI window (twice the pixels of its points) and a
// resized window: the pointer must land on the pixel drawn under it, and
// over the bars it clamps to the edge pixel, so edge scrolling still works.
TEST(SdlScreenTest, PointerMapsThroughOutputSizeAndDrawnRectangle)
{
    SysRect desktop = SysSdl_ScreenRect(1920, 1080);
    EXPECT_EQ(desktop.left, 240);
    EXPECT_EQ(desktop.top, 0);
    EXPECT_EQ(desktop.right, 1680);
    EXPECT_EQ(desktop.bottom, 1080);
    SysRect twice = SysSdl_ScreenRect(2000, 1500);
    EXPECT_EQ(twice.left, 200);
    EXPECT_EQ(twice.right - twice.left, 1600);   // whole multiple from 2 on

    struct Case {
        int windowX, windowY, windowWidth, windowHeight, outputWidth, outputHeight;
        i32 x, y;
    };
    const Case cases[] = {
        {240, 0, 1920, 1080, 1920, 1080, 0, 0},
        {1679, 1079, 1920, 1080, 1920, 1080, 799, 599},
        {960, 540, 1920, 1080, 1920, 1080, 400, 300},
        {100, 500, 1920, 1080, 1920, 1080, 0, 277},      // left bar
        {1900, 10, 1920, 1080, 1920, 1080, 799, 5},      // right bar
        {500, 375, 1000, 750, 2000, 1500, 400, 300},     // HiDPI centre
        {100, 75, 1000, 750, 2000, 1500, 0, 0},
        {899, 674, 1000, 750, 2000, 1500, 799, 599},
        {999, 0, 1000, 750, 2000, 1500, 799, 0},         // HiDPI bar, top row
        {400, 50, 800, 700, 800, 700, 400, 0},           // letter-boxed above
        {400, 699, 800, 700, 800, 700, 400, 599},        // and below
        {799, 599, 800, 600, 800, 600, 799, 599},
    };
    for (const Case& c : cases) {
        i32 x = -1, y = -1;
        SysSdl_PointerToScreen(c.windowX, c.windowY, c.windowWidth, c.windowHeight,
                               c.outputWidth, c.outputHeight, &x, &y);
        EXPECT_EQ(x, c.x) << c.windowX << "," << c.windowY << " in " << c.windowWidth;
        EXPECT_EQ(y, c.y) << c.windowX << "," << c.windowY << " in " << c.windowWidth;
    }
}

// The box the program draws itself: a short text keeps the least width, a
// long line wraps at a blank within the box, the buttons sit side by side
// on the bottom and are found under the pointer, and a character the dot
// font lacks still takes its cell.
TEST(SdlBoxPictureTest, TextWrapsWithinTheBoxAndTheButtonsAreFoundUnderThePointer)
{
    SysBoxPicture shortBox, longBox, twoButtons;
    SysBoxPic_Paint("T", "Game saved", {{SYS_ID_OK, "OK"}}, 0, &shortBox);
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "word ";
    SysBoxPic_Paint("T", words.c_str(), {{SYS_ID_OK, "OK"}}, 0, &longBox);
    SysBoxPic_Paint("T", "Sure?\n\xE2\x82\xAC", {{SYS_ID_YES, "Yes"}, {SYS_ID_NO, "No"}}, 1, &twoButtons);
    EXPECT_EQ(shortBox.width, 240);
    EXPECT_LE(longBox.width, 800 - 64);
    EXPECT_EQ(longBox.height, shortBox.height + 2 * 18);   // 150 characters: three lines
    EXPECT_EQ(twoButtons.height, shortBox.height + 18);     // the euro's line
    ASSERT_EQ(twoButtons.buttons.size(), 2u);
    const SysRect yes = twoButtons.buttons[0].rect, no = twoButtons.buttons[1].rect;
    EXPECT_LT(yes.right, no.left);
    EXPECT_EQ(yes.top, no.top);
    EXPECT_EQ(SysBoxPic_ButtonAt(twoButtons, yes.left, yes.top), 0);
    EXPECT_EQ(SysBoxPic_ButtonAt(twoButtons, no.right - 1, no.bottom - 1), 1);
    EXPECT_EQ(SysBoxPic_ButtonAt(twoButtons, no.right, no.top), -1);
    EXPECT_EQ(SysBoxPic_ButtonAt(twoButtons, yes.right + 1, yes.top + 5), -1);
    // The highlighted button carries the inner frame, the other not.
    auto at = [&](const SysRect& r, int dx, int dy) {
        return twoButtons.argb[static_cast<size_t>(r.top + dy) * twoButtons.width + r.left + dx];
    };
    EXPECT_EQ(at(no, 2, 2), at(no, 0, 0));
    EXPECT_NE(at(yes, 2, 2), at(yes, 0, 0));
}

// Only an SDL renderer over an OpenGL that rasterises on the processor is
// given up for the software renderer: a graphics processor's OpenGL, SDL's
// other renderers and an unreadable OpenGL name keep the renderer made.
TEST(SdlScreenTest, OnlyOpenGlOnTheProcessorCountsAsSoftware)
{
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "softpipe", true},
        {"opengles", "Software Rasterizer (swrast)", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", nullptr, false},
        {"software", "llvmpipe", false},
        {nullptr, "llvmpipe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysSdl_IsSoftwareGl(c.renderer, c.gl), c.software)
            << (c.renderer ? c.renderer : "-") << " / " << (c.gl ? c.gl : "-");
}
