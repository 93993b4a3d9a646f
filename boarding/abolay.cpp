#include "boarding/abolay.h"

#include "engine/blit.h"
#include "engine/draw.h"

namespace {

struct Bounds {
    i32 columns, rows;
};

void HorizontalRun(i32 y, i32 left, i32 right, i32 pitch, Bounds b)
{
    if (y < 0 || y >= b.rows)
        return;
    if (left < 0)
        left = 0;
    if (right >= b.columns)
        right = b.columns - 1;
    u16* row = ViewBuffer + static_cast<ptrdiff_t>(y) * pitch;
    for (i32 x = left; x <= right; ++x)
        row[x] = RUBBER_BAND_COLOUR;
}

void VerticalRun(i32 x, i32 top, i32 bottom, i32 pitch, Bounds b)
{
    if (x < 0 || x >= b.columns)
        return;
    if (top < 0)
        top = 0;
    if (bottom >= b.rows)
        bottom = b.rows - 1;
    for (i32 y = top; y <= bottom; ++y)
        ViewBuffer[static_cast<ptrdiff_t>(y) * pitch + x] = RUBBER_BAND_COLOUR;
}

}   // namespace

void AboLay_DrawRectFrame(i32 x1, i32 y1, i32 x2, i32 y2, i32 pitch)
{
    Bounds bounds = {pitch, Draw_BufferRows(ViewBuffer, pitch)};
    if (!ViewBuffer || pitch <= 0 || bounds.rows <= 0)
        return;
    i32 left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    i32 top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    HorizontalRun(top, left, right, pitch, bounds);
    HorizontalRun(bottom, left, right, pitch, bounds);
    VerticalRun(left, top, bottom, pitch, bounds);
    VerticalRun(right, top, bottom, pitch, bounds);
}
