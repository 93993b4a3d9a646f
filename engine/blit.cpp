/*
 * Copies 16-bit program buffers onto the locked display surface, converting 555 pixels to 565 when
 * the screen needs it, and provides plain and colour-keyed rectangle copies between buffers. Every
 * present is skipped while WindowActive is 0 or the surface cannot be locked, and each lock is
 * paired with an unlock. The view buffer is allocated here in one of two sizes, both held in
 * ViewBuffer.
 */
#include "engine/blit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/app.h"
#include "engine/cursor.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/ourmem.h"
#include "engine/util.h"
#include "platform/syswin.h"

u16* ViewBuffer = nullptr;
u16* PanelBuffer = nullptr;

// The cursor is hidden while the surface is written and shown again
// afterwards, also when nothing was drawn, so hides and shows stay paired.
void Blit_PresentRect(const u16* picture, i32 x, i32 y, i32 width, i32 height)
{
    SysWin_ShowCursor(0);
    if (WindowActive && Dxddraw_Lock()) {
        DisplayAsmDisplayArea(picture, x, y, width, height);
        Dxddraw_Unlock();
    }
    SysWin_ShowCursor(1);
}

void Blit_PresentFullScreen(const u16* picture)
{
    SysWin_ShowCursor(0);
    if (WindowActive && Dxddraw_Lock()) {
        if (ScreenIs555)
            DisplayAsmDisplayRealScreen555(picture);
        else
            DisplayAsmDisplayRealScreen565(picture);
        Dxddraw_Unlock();
    }
    SysWin_ShowCursor(1);
}

void Blit_PresentPanel()
{
    if (!WindowActive || !PanelBuffer || !Dxddraw_Lock())
        return;
    if (ScreenIs555)
        DisplayAsmDisplayPartScreen555(PanelBuffer);
    else
        DisplayAsmDisplayPartScreen565(PanelBuffer);
    Dxddraw_Unlock();
    // The panel cursor position restarts at (PANEL_X, 0), the top-left corner of the panel on
    // screen.
    PanelCursorX = PANEL_X;
    PanelCursorY = 0;
}

u16* Blit_PanelRectToSurface(i32 x, i32 y, i32 width, i32 height)
{
    u16* behind = nullptr;
    if (!PanelBuffer || !DisplaySurface.lockedPixels)
        return behind;
    // The rectangle is clipped to the panel: with x = 180 and width 30, right becomes 192, so
    // panel columns 180..191 go to screen columns 788..799. When no row falls inside the panel,
    // the result is null.
    i32 left = x < 0 ? 0 : x;
    i32 top = y < 0 ? 0 : y;
    i32 right = x + width > PANEL_WIDTH ? PANEL_WIDTH : x + width;
    i32 bottom = y + height > PANEL_HEIGHT ? PANEL_HEIGHT : y + height;
    for (i32 row = top; row < bottom; ++row) {
        // out already points at the panel's first screen column, so column indexes panel
        // coordinates directly; on a 565 screen each 555 pixel is converted.
        u16* out = reinterpret_cast<u16*>(DisplaySurface.lockedPixels +
                                          row * DisplaySurface.pitchBytes) + PANEL_X;
        const u16* in = PanelBuffer + row * PANEL_WIDTH;
        for (i32 column = left; column < right; ++column)
            out[column] = ScreenIs555 ? in[column] : Pixel555To565(in[column]);
        behind = out + right;
    }
    return behind;
}

void Blit_PresentPanelRect(i32 x, i32 y, i32 width, i32 height)
{
    if (!WindowActive || !Dxddraw_Lock())
        return;
    Blit_PanelRectToSurface(x, y, width, height);
    Dxddraw_Unlock();
}

void Blit_CopyRect(const u16* source, u16* destination, i32 width, i32 height, i32 sourcePitch,
                   i32 destinationPitch)
{
    if (width <= 0)
        return;
    for (i32 row = 0; row < height; ++row) {
        const u16* in = source + static_cast<ptrdiff_t>(row) * sourcePitch;
        u16* out = destination + static_cast<ptrdiff_t>(row) * destinationPitch;
        // Even widths move as width / 2 32-bit words, so 10 pixels move as 5; odd widths fall back
        // to 16-bit moves.
        if (width % 2 == 0)
            MoveDWords(in, out, width / 2);
        else
            MoveWords(in, out, width);
    }
}

void Blit_KeyedRow(const u16* picture, const u16* under, u16* out, i32 width, u16 key)
{
    i32 column = 0;
#if defined(__SSE2__)
    // Eight pixels at a time: the keyed ones take what lies under them.
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    // The compare sets a lane to all ones where the pixel equals key, which selects under there
    // and picture elsewhere. Width 21 takes two 8-pixel blocks and leaves 5 pixels for the loop
    // below, which also handles every pixel when SSE2 is not available.
    for (; column + 8 <= width; column += 8) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + column));
        __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + column));
        __m128i keyed = _mm_cmpeq_epi16(p, keys);
        __m128i mixed = _mm_or_si128(_mm_and_si128(keyed, u), _mm_andnot_si128(keyed, p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column), mixed);
    }
#endif
    for (; column < width; ++column)
        out[column] = picture[column] != key ? picture[column] : under[column];
}

void Blit_CopyRectKeyed(const u16* source, u16* destination, i32 width, i32 height,
                        i32 sourcePitch, i32 destinationPitch, u16 key)
{
    for (i32 row = 0; row < height; ++row) {
        u16* out = destination + static_cast<ptrdiff_t>(row) * destinationPitch;
        Blit_KeyedRow(source + static_cast<ptrdiff_t>(row) * sourcePitch, out, out, width, key);
    }
}

int Blit_AllocViewBuffer()
{
    ViewBuffer = Draw_AllocBuffer(VIEW_BUFFER_WIDTH, VIEW_BUFFER_HEIGHT, ERR_MEM_ALLOC);
    return ViewBuffer != nullptr;
}

// This buffer replaces the map-view buffer in ViewBuffer, so only one of the two is held at a
// time, and Blit_FreeViewBuffer frees whichever it is.
int Blit_AllocBattleBuffer()
{
    ViewBuffer = Draw_AllocBuffer(BATTLE_BUFFER_WIDTH, BATTLE_BUFFER_HEIGHT, ERR_MEM_ALLOC);
    return ViewBuffer != nullptr;
}

void Blit_FreeViewBuffer()
{
    if (ViewBuffer)
        Draw_FreeBuffer(&ViewBuffer, ERR_MEM_FREE);
}
