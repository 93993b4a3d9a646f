/*
 * Copies 16-bit 5-5-5 pictures onto the locked display surface. Each public pair passes a row
 * copier, the plain one or the 565 one, to CopyBlock, which steps the surface by its pitch, or to
 * CopyWithSkip, which steps a raw destination by a fixed stride. DisplayAsmDisplayArea clips to
 * the screen. For each row, it moves pixel pairs as 32-bit words when it can, and single pixels
 * otherwise. The rest fills, converts in place, or shrinks the screen.
 */
#include "engine/display.h"

#include <cstring>

#include "engine/blit.h"
#include "engine/dxddraw.h"

// View rows are VIEW_PITCH pixels apart, but only VIEW_SHOWN_WIDTH pixels of each row are copied.
enum : i32 { VIEW_PITCH = VIEW_BUFFER_WIDTH };

static void CopyRow555(u16* destination, const u16* source, i32 count)
{
    std::memcpy(destination, source, static_cast<size_t>(count) * 2);
}

static void CopyRow565(u16* destination, const u16* source, i32 count)
{
    for (i32 i = 0; i < count; ++i)
        destination[i] = Pixel555To565(source[i]);
}

typedef void (*RowCopy)(u16* destination, const u16* source, i32 count);

static u16* SurfaceRow(i32 y)
{
    return reinterpret_cast<u16*>(DisplaySurface.lockedPixels + y * DisplaySurface.pitchBytes);
}

static void CopyBlock(RowCopy copy, const u16* source, i32 sourcePitch, i32 x, i32 y,
                      i32 width, i32 height)
{
    // Nothing is copied while the surface is not locked.
    if (!DisplaySurface.lockedPixels)
        return;
    for (i32 row = 0; row < height; ++row)
        copy(SurfaceRow(y + row) + x, source + row * sourcePitch, width);
}

static void CopyWithSkip(RowCopy copy, const u16* source, u8* destination)
{
    if (!destination)
        return;
    // The stride is 800 pixels of 2 bytes plus the row skip: 1600 bytes when the skip is 0.
    i32 step = SCREEN_WIDTH * 2 + DisplaySurface.rowSkip;
    for (i32 row = 0; row < SCREEN_HEIGHT; ++row, destination += step)
        copy(reinterpret_cast<u16*>(destination), source + row * SCREEN_WIDTH, SCREEN_WIDTH);
}

void Display2Screen555(const u16* source, u8* destination)
{
    CopyWithSkip(CopyRow555, source, destination);
}

void Display2Screen565(const u16* source, u8* destination)
{
    CopyWithSkip(CopyRow565, source, destination);
}

void DisplayAsmDisplayRealScreen555(const u16* picture)
{
    CopyBlock(CopyRow555, picture, SCREEN_WIDTH, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void DisplayAsmDisplayRealScreen565(const u16* picture)
{
    CopyBlock(CopyRow565, picture, SCREEN_WIDTH, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void DisplayScreen555(const u16* picture)
{
    CopyBlock(CopyRow555, picture, VIEW_PITCH, 0, 0, VIEW_SHOWN_WIDTH, SCREEN_HEIGHT);
}

void DisplayScreen565(const u16* picture)
{
    CopyBlock(CopyRow565, picture, VIEW_PITCH, 0, 0, VIEW_SHOWN_WIDTH, SCREEN_HEIGHT);
}

void DisplayAsmDisplayPartScreen555(const u16* picture)
{
    CopyBlock(CopyRow555, picture, PANEL_WIDTH, PANEL_X, 0, PANEL_WIDTH, PANEL_HEIGHT);
}

void DisplayAsmDisplayPartScreen565(const u16* picture)
{
    CopyBlock(CopyRow565, picture, PANEL_WIDTH, PANEL_X, 0, PANEL_WIDTH, PANEL_HEIGHT);
}

// 32-bit moves need an even width and a destination aligned to 4; the
// result is the same pixels either way.
static void CopyRowWords(u16* destination, const u16* source, i32 count, bool convert)
{
    for (i32 i = 0; i < count / 2; ++i) {
        u32 pair;
        std::memcpy(&pair, source + 2 * i, 4);
        if (convert)
            pair += pair & 0x7FE07FE0u;
        std::memcpy(destination + 2 * i, &pair, 4);
    }
}

static void CopyRowHalves(u16* destination, const u16* source, i32 count, bool convert)
{
    for (i32 i = 0; i < count; ++i)
        destination[i] = convert ? Pixel555To565(source[i]) : source[i];
}

void DisplayAsmDisplayArea(const u16* picture, i32 x, i32 y, i32 width, i32 height)
{
    if (!DisplaySurface.lockedPixels || !picture || width <= 0 || height <= 0)
        return;
    i32 sourcePitch = width;
    // Clipping example: x -10, width 50 gives left 10 and right 50, so picture columns 10 to 49 go
    // to screen x 0 to 39.
    i32 left = x < 0 ? -x : 0;
    i32 top = y < 0 ? -y : 0;
    i32 right = x + width > SCREEN_WIDTH ? SCREEN_WIDTH - x : width;
    i32 bottom = y + height > SCREEN_HEIGHT ? SCREEN_HEIGHT - y : height;
    if (left >= right || top >= bottom)
        return;
    bool convert = !ScreenIs555;
    for (i32 row = top; row < bottom; ++row) {
        u16* destination = SurfaceRow(y + row) + x + left;
        const u16* source = picture + row * sourcePitch + left;
        i32 count = right - left;
        // Checked per row, because the pitch and x decide each row's alignment.
        bool aligned = (reinterpret_cast<uintptr_t>(destination) & 3) == 0;
        if (count % 2 == 0 && aligned)
            CopyRowWords(destination, source, count, convert);
        else
            CopyRowHalves(destination, source, count, convert);
    }
}

void DisplaySquare(u16* buffer, i32 x, i32 y, i32 width, i32 height, u16 colour, i32 pitch)
{
    if (!buffer)
        return;
    for (i32 row = 0; row < height; ++row) {
        u16* line = buffer + (y + row) * pitch + x;
        for (i32 i = 0; i < width; ++i)
            line[i] = colour;
    }
}

void Conv555to565(u16* pixels, u32 byteCount)
{
    // 20 bytes round down to 16, so 8 pixels are converted and the last 2 are left as they were.
    u32 count = (byteCount & ~7u) / 2;
    for (u32 i = 0; i < count; ++i)
        pixels[i] = Pixel555To565(pixels[i]);
}

void Screen2Stretched(const u8* screen, u16* buffer)
{
    if (!screen || !buffer)
        return;
    // Every 4th row and column: 150 × 4 rows and 200 × 4 columns cover the 800 x 600 screen. Rows
    // step by the surface pitch.
    for (i32 row = 0; row < 150; ++row) {
        const u16* source = reinterpret_cast<const u16*>(screen + row * 4 * DisplaySurface.pitchBytes);
        for (i32 column = 0; column < 200; ++column)
            buffer[row * 200 + column] = source[column * 4];
    }
}

void DisplayBorder(i32, i32, i32, i32, const u16*)
{
}
