/*
 * Collects dots in a fixed table during a frame and draws each as a 2 x 2 block into the view
 * buffer. Pixel_Add appends at DotLastUsed + 1, and Pixel_DrawAll draws newest first, then empties
 * the table.
 */
#include "engine/pixel.h"

#include "engine/blit.h"
#include "engine/err.h"
#include "engine/callup.h"
#include "engine/view.h"

DotRecord DotTable[DOT_CAPACITY];
i32 DotLastUsed = -1;

void Pixel_Reset()
{
    DotLastUsed = -1;
}

void Pixel_Init()
{
    DotLastUsed = -1;
}

i32 Pixel_Add(i32 x, i32 y, u16 colour)
{
    if (DotLastUsed >= DOT_CAPACITY - 1) {
        Err_Report(ERR_PIXEL_FULL, 56, "PIXEL");
        return -1;
    }
    DotTable[++DotLastUsed] = {x, y, colour};
    return DotLastUsed;
}

static void DrawDot(const DotRecord& dot)
{
    // Scroll counts in 32-pixel steps: with scrollX 3, a dot at x 100 lands at 4 before the wrap
    // call-up.
    i32 x = dot.x - ViewState.scrollX * 32;
    i32 y = dot.y - ViewState.scrollY * 32;
    CallUps.wrapPixel(&x, &y);
    // The dot is two pixels wide and high, so column and row 639 cannot hold one.
    if (x < 0 || x >= VIEW_BUFFER_WIDTH - 1 || y < 0 || y >= VIEW_BUFFER_HEIGHT - 1)
        return;
    u16* at = ViewBuffer + y * VIEW_BUFFER_WIDTH + x;
    at[0] = at[1] = dot.colour;
    at[VIEW_BUFFER_WIDTH] = at[VIEW_BUFFER_WIDTH + 1] = dot.colour;
}

void Pixel_DrawAll()
{
    if (ViewBuffer)
        for (i32 i = DotLastUsed; i >= 0; --i)
            DrawDot(DotTable[i]);
    // The table is emptied even without a view buffer, so dots never carry over to a later frame.
    DotLastUsed = -1;
}
