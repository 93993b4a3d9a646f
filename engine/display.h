// Copies from the program's 16-bit 5-5-5 buffers to the locked display
// surface. Each 555 routine copies as is; its 565 twin converts each pixel
// on the way (p + (p & 0x7FE0)). The caller locks and unlocks.
#pragma once

#include "platform/systypes.h"

inline u16 Pixel555To565(u16 p)
{
    return static_cast<u16>(p + (p & 0x7FE0));
}

// Green's low bit is dropped, never carried into blue.
inline u16 Pixel565To555(u16 p)
{
    return static_cast<u16>((p & 0x1F) | ((p & 0xFFC0) >> 1));
}

// 800 x 600 packed rows to destination, each row followed by the row skip.
void Display2Screen555(const u16* source, u8* destination);
void Display2Screen565(const u16* source, u8* destination);
// 800 x 600 packed rows to the surface at (0, 0), rows by the pitch.
void DisplayAsmDisplayRealScreen555(const u16* picture);
void DisplayAsmDisplayRealScreen565(const u16* picture);
// The 608 x 600 map view from rows of 640 pixels.
void DisplayScreen555(const u16* picture);
void DisplayScreen565(const u16* picture);
// The 192 x 600 panel (packed rows) to the surface at (608, 0).
void DisplayAsmDisplayPartScreen555(const u16* picture);
void DisplayAsmDisplayPartScreen565(const u16* picture);
// width x height packed rows to the surface at (x, y), 555 or 565 by the
// display; the part outside the 800 x 600 screen is not written.
void DisplayAsmDisplayArea(const u16* picture, i32 x, i32 y, i32 width, i32 height);
// Fills width x height pixels at (x, y) of a buffer of pitch pixels a row.
void DisplaySquare(u16* buffer, i32 x, i32 y, i32 width, i32 height, u16 colour, i32 pitch);
// In place, in groups of 4 pixels (the byte count rounded down to 8).
void Conv555to565(u16* pixels, u32 byteCount);
// A 200 x 150 thumbnail of the locked 800 x 600 surface.
void Screen2Stretched(const u8* screen, u16* buffer);
// Draws nothing (the closing transition calls it).
void DisplayBorder(i32 x, i32 y, i32 length, i32 height, const u16* colours);
