/*
 * Checks the screen presenters and pixel copies against a headless display whose pixels are read
 * back with TestKit_ScreenPixel. StartShell picks 555 by default or 565 on request, and in 565
 * mode every copied pixel must equal Pixel555To565 of its source. The raw copy routines run
 * between Dxddraw_Lock and Dxddraw_Unlock. Further tests cover a padded pitch, an inactive window,
 * a lost surface and an injected lock fault.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/dxddraw.h"
#include "engine/util.h"
#include "platform/sysdisplay.h"
#include "tests/engine/shellfixture.h"

TEST(PixelConversion, FiveSixFive)
{
    // 565 adds the red and green bits once more: 0x7FFF + 0x7FE0 = 0xFFDF and 0x7C00 + 0x7C00 =
    // 0xF800, while pure blue 0x001F is unchanged.
    EXPECT_EQ(Pixel555To565(0x7FFF), 0xFFDF);
    EXPECT_EQ(Pixel555To565(0x001F), 0x001F);
    EXPECT_EQ(Pixel555To565(0x7C00), 0xF800);
    u16 pixels[6] = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
    // 12 is a byte count for six pixels. Only the first full group of four is converted, so
    // pixels[3] changes and pixels[4] stays 555.
    Conv555to565(pixels, 12);   // groups of four pixels only
    EXPECT_EQ(pixels[3], 0xFFDF);
    EXPECT_EQ(pixels[4], 0x7FFF);
}

class DisplayTest : public ShellTest {};

TEST_F(DisplayTest, FullScreenOn565ConvertsAndKeepsThePitch)
{
    StartShell("", 565);
    EXPECT_EQ(ScreenIs555, 0);
    std::vector<u16> picture(800 * 600, 0x7FFF);
    // The bottom-right pixel differs from the rest, so a shifted last row would show.
    picture[599 * 800 + 799] = 0x001F;
    Blit_PresentFullScreen(picture.data());
    EXPECT_EQ(TestKit_ScreenPixel(0, 0), 0xFFDF);
    EXPECT_EQ(TestKit_ScreenPixel(799, 599), 0x001F);
    // The pitch is wider than 800 pixels, so x=800 reads the row padding.
    EXPECT_EQ(TestKit_ScreenPixel(800, 0), 0);   // the padding behind each row stays untouched
}

TEST_F(DisplayTest, RowSkipWithAPaddedPitch)
{
    StartShell();
    EXPECT_EQ(ScreenIs555, 1);
    ASSERT_EQ(Dxddraw_Lock(), 1);
    // A 1664-byte pitch less 800 pixels of 2 bytes leaves a rowSkip of 64 bytes after each row.
    EXPECT_EQ(DisplaySurface.pitchBytes, 1664);
    EXPECT_EQ(DisplaySurface.rowSkip, 64);
    std::vector<u16> picture(800 * 600);
    for (i32 i = 0; i < 800 * 600; ++i)
        picture[i] = static_cast<u16>(i / 800);
    Display2Screen555(picture.data(), DisplaySurface.lockedPixels);
    ASSERT_EQ(Dxddraw_Unlock(), 1);
    EXPECT_EQ(TestKit_ScreenPixel(799, 1), 1);
    EXPECT_EQ(TestKit_ScreenPixel(0, 599), 599);
    EXPECT_EQ(Dxddraw_Unlock(), 1);   // nothing locked: nothing to do
}

TEST_F(DisplayTest, AreaCopyGivesTheSamePixelsAtAnyAlignment)
{
    for (int format : {555, 565}) {
        StartShell("", format);
        const u16 picture[] = {0x7FFF, 0x1234, 0x4321, 0x0001, 0x2222, 0x3333};
        ASSERT_EQ(Dxddraw_Lock(), 1);
        // The six source pixels form a 3x2 block at (1,2) and a 2x3 block at (10,2), which the
        // loop checks with i%3, i/3 and i%2, i/2.
        DisplayAsmDisplayArea(picture, 1, 2, 3, 2);     // odd width, unaligned start
        DisplayAsmDisplayArea(picture, 10, 2, 2, 3);    // even width, aligned
        // At (799,599) only the top-left pixel, picture[0] = 0x7FFF, is on screen.
        DisplayAsmDisplayArea(picture, 799, 599, 3, 2); // mostly off screen
        Dxddraw_Unlock();
        for (i32 i = 0; i < 6; ++i) {
            u16 expected = format == 555 ? picture[i] : Pixel555To565(picture[i]);
            EXPECT_EQ(TestKit_ScreenPixel(1 + i % 3, 2 + i / 3), expected) << format << " " << i;
            EXPECT_EQ(TestKit_ScreenPixel(10 + i % 2, 2 + i / 2), expected) << format << " " << i;
        }
        EXPECT_EQ(TestKit_ScreenPixel(799, 599), format == 555 ? 0x7FFF : 0xFFDF);
        TearDown();
    }
}

TEST_F(DisplayTest, MapViewAndPanelLandWhereTheyBelong)
{
    StartShell();
    std::vector<u16> view(640 * 640);
    for (i32 y = 0; y < 640; ++y)
        for (i32 x = 0; x < 640; ++x)
            view[y * 640 + x] = static_cast<u16>(x + y);
    std::vector<u16> panel(192 * 600, 0x0200);
    ASSERT_EQ(Dxddraw_Lock(), 1);
    // Starting the source 31 rows and 31 columns in makes screen (0,0) read 31+31 = 62 and
    // (607,599) read 607+599+62.
    DisplayScreen555(view.data() + 640 * 31 + 31);   // from a sub-cell offset
    // The 192-wide panel lands in columns 608 to 799, right of the 608-wide map view.
    DisplayAsmDisplayPartScreen555(panel.data());
    std::vector<u16> thumbnail(200 * 150);
    // The 800x600 screen shrinks to 200x150, a factor of 4 each way, so thumbnail (2,1) matches
    // screen (8,4).
    Screen2Stretched(DisplaySurface.lockedPixels, thumbnail.data());
    Dxddraw_Unlock();
    EXPECT_EQ(TestKit_ScreenPixel(0, 0), 62);
    EXPECT_EQ(TestKit_ScreenPixel(607, 599), 607 + 599 + 62);
    EXPECT_EQ(TestKit_ScreenPixel(608, 0), 0x0200);
    EXPECT_EQ(TestKit_ScreenPixel(799, 599), 0x0200);
    EXPECT_EQ(thumbnail[1 * 200 + 2], TestKit_ScreenPixel(8, 4));
}

TEST_F(DisplayTest, PresentersDrawNothingWhileInactive)
{
    StartShell();
    std::vector<u16> picture(800 * 600, 0x1111);
    int cursorCount = SysWin_ShowCursor(1);
    // Showing and then hiding records the display counter while leaving it where it was.
    SysWin_ShowCursor(0);
    WindowActive = 0;
    // With WindowActive 0 neither presenter draws, so (0,0) stays 0.
    Blit_PresentFullScreen(picture.data());
    Blit_PresentRect(picture.data(), 0, 0, 10, 10);
    EXPECT_EQ(TestKit_ScreenPixel(0, 0), 0);
    EXPECT_EQ(SysWin_ShowCursor(1), cursorCount);   // every hide was paired with a show
    SysWin_ShowCursor(0);
    WindowActive = 1;
    Blit_PresentRect(picture.data(), 5, 5, 10, 10);
    EXPECT_EQ(TestKit_ScreenPixel(5, 5), 0x1111);
    EXPECT_EQ(TestKit_ScreenPixel(4, 4), 0);
}

TEST_F(DisplayTest, AFailedLockShowsTheDxBoxes)
{
    StartShell();
    SysDisplay_InjectFault(SYS_DISPLAY_OP_LOCK, SYS_DDERR_SURFACEBUSY);
    EXPECT_EQ(Dxddraw_Lock(), 0);
    auto boxes = TestKit_Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The three boxes are a DirectDraw header, the failed operation and the error's name.
    EXPECT_EQ(boxes[0].rfind("!!!ERROR!!!|MS-DIRECTDRAW\n", 0), 0u);
    EXPECT_EQ(boxes[1], "DX ERROR|ERROR DX ON LOCK: ");
    EXPECT_EQ(boxes[2], "DX ERROR|SURFACE BUSY\n");
    EXPECT_EQ(Dxddraw_Lock(), 1);   // the fault applied once
    Dxddraw_Unlock();
}

TEST_F(DisplayTest, ASwitchedAwayDisplayIsNeverDrawnThrough)
{
    // The scripted focus-lost event is handled during PumpFor and clears WindowActive.
    StartShell("1 focus-lost\n");
    PumpFor(10);
    ASSERT_EQ(WindowActive, 0);
    WindowActive = 1;   // a screen that draws anyway finds no surface
    // Forcing WindowActive back on brings no surface back: the lock fails and shows no box.
    EXPECT_EQ(Dxddraw_Lock(), 0);
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(DisplayTest, RowTablesFollowThePitchOfTheModeSet)
{
    StartShell();
    EXPECT_EQ(DisplaySurface.pitchBytes, 1664);
    // The tables follow the pitch of the mode that was set: row y starts at y*1664 bytes.
    ASSERT_EQ(Util_BuildTables(), 1);
    EXPECT_EQ(ScreenRowTable[1], 1664);
    EXPECT_EQ(ScreenRowTable[599], 599 * 1664);
    Util_FreeBlendTable();
}

TEST_F(DisplayTest, ALostSurfaceIsRestoredSilently)
{
    StartShell();
    ASSERT_EQ(Dxddraw_Lock(), 1);
    SysDisplay_SetLost(1);
    // On a lost surface, Unlock restores it and reports success; the next lock and unlock work,
    // and no box appears.
    EXPECT_EQ(Dxddraw_Unlock(), 1);   // restored instead of unlocked
    EXPECT_EQ(Dxddraw_Lock(), 1);
    EXPECT_EQ(Dxddraw_Unlock(), 1);
    EXPECT_EQ(SysWin_BoxCount(), 0);
}
