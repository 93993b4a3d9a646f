/*
 * Keeps a help line on the office screen by saving the screen block under it. Each text is drawn
 * into a copy of that block, and the copy is written back, so a new text never lands on an old
 * one. Banner_Init sizes the banner to the widest of the four help texts and must run first, since
 * the other calls do nothing without the saved block. Banner_RestoreBackground puts the untouched
 * block back.
 */
#include "interface/banner.h"

#include <algorithm>

#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/lang.h"
#include "engine/text.h"
#include "interface/office.h"

HelpBannerRecord HelpBanner = {0, 560, 0, 0, 0x7FFF, nullptr, -1};

static const i32 HelpTexts[4] = {VS_DESKHELPOK, VS_DESKHELPPREVPAGE, VS_DESKHELPNEXTPAGE,
                                 VS_DESKHELPBACK};

// An odd value grows by one: 97 becomes 98.
static i32 RoundUpEven(i32 value)
{
    return value + (value & 1);
}

void Banner_Init()
{
    Banner_Free();
    i32 widest = 0;
    for (i32 slot : HelpTexts)
        widest = std::max<i32>(widest, Text_Width(FontMenu, TextTable[slot]));
    // The width is the widest text plus 10, made even, capped at 800 and centred. A 190-pixel text
    // gives width 200 at x 300.
    HelpBanner.width = RoundUpEven(widest + 10);
    HelpBanner.height = RoundUpEven(FontMenu ? FontMenu->height : 16);
    HelpBanner.width = std::min(HelpBanner.width, 800);
    HelpBanner.x = (800 - HelpBanner.width) / 2;
    HelpBanner.y = 560;
    HelpBanner.colour = ScreenIs555 ? 0x7FFF : 0xFFDF;
    // Banner_Free runs first, so a repeated Init replaces the old block. The block must be taken
    // after the size is set.
    HelpBanner.saved = Office_AllocPixels(HelpBanner.width, HelpBanner.height);
    Banner_SaveBackground();
    HelpBanner.message = -1;
}

void Banner_Free()
{
    Office_FreePixels(&HelpBanner.saved);
    HelpBanner.message = -1;
}

// The rows of the screen under the banner that lie on the screen.
static i32 VisibleRows()
{
    // Rows below screen row 600 are neither saved nor restored. With y 560 and height 16, all 16
    // rows are.
    return std::max(0, std::min(HelpBanner.height, 600 - HelpBanner.y));
}

void Banner_SaveBackground()
{
    if (!HelpBanner.saved || !Dxddraw_Lock())
        return;
    for (i32 row = 0; row < VisibleRows(); ++row) {
        const u16* source = reinterpret_cast<const u16*>(
            DisplaySurface.lockedPixels + (HelpBanner.y + row) * DisplaySurface.pitchBytes);
        std::copy_n(source + HelpBanner.x, HelpBanner.width,
                    HelpBanner.saved + row * HelpBanner.width);
    }
    Dxddraw_Unlock();
}

// The saved block goes back as it was read (already in the display's format).
static void PutBack(const u16* block)
{
    if (!block || !Dxddraw_Lock())
        return;
    for (i32 row = 0; row < VisibleRows(); ++row) {
        u16* target = reinterpret_cast<u16*>(DisplaySurface.lockedPixels +
                                             (HelpBanner.y + row) * DisplaySurface.pitchBytes);
        std::copy_n(block + row * HelpBanner.width, HelpBanner.width, target + HelpBanner.x);
    }
    Dxddraw_Unlock();
}

void Banner_RestoreBackground()
{
    PutBack(HelpBanner.saved);
    HelpBanner.message = -1;
}

void Banner_ShowText(const char* text)
{
    if (!HelpBanner.saved || !text)
        return;
    u16* block = Office_AllocPixels(HelpBanner.width, HelpBanner.height);
    if (!block)
        return;
    // The text is drawn into a copy, so the saved block stays unmarked for the next text or the
    // restore.
    std::copy_n(HelpBanner.saved, HelpBanner.width * HelpBanner.height, block);
    // The text is centred across the banner.
    i32 x = (HelpBanner.width - Text_Width(FontMenu, text)) / 2;
    Text_DrawTo(FontMenu, text, block, x, 0, HelpBanner.width, 0, HelpBanner.colour);
    PutBack(block);
    Office_FreePixels(&block);
}

void Banner_ShowMessage(i32 n)
{
    // Only help texts 0 to 3 exist; any other n is ignored.
    if (n < 0 || n > 3)
        return;
    Banner_ShowText(TextTable[HelpTexts[n]]);
    HelpBanner.message = n;
}
