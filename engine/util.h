// The random draw, the blend and row tables the sprite blitters rely on, the
// block routines, and the do-nothing entries of function tables.
#pragma once

#include "platform/sysdisplay.h"   // SCREEN_HEIGHT
#include "platform/systypes.h"

enum : u32 {
    BLEND_LEVELS = 33,
    BLEND_LEVEL_BYTES = 32 * 32,
    // Room for levels up to 63, so a stray level bit in a sprite still reads
    // inside the block.
    BLEND_TABLE_BYTES = 67588,
};
enum : i32 { VIEW_ROW_COUNT = 640, SCREEN_ROW_COUNT = SCREEN_HEIGHT, VIEW_ROW_BYTES = 1280 };

// The sixteen headings' unit vectors, kept by the sea's heading module:
// 16 vectors, then 16 empty slots; Util_BuildTables repeats slots 0 to 31 in
// 32 to 63, so a heading plus an offset up to 47 needs no wrap.
struct Vector2 {
    float x, y;
};
enum : i32 { HEADING_COUNT = 16, HEADING_SLOTS = 64 };
extern Vector2 HeadingTable[HEADING_SLOTS];

// Entry (level L, a, b) at L x 1024 + a x 32 + b = (a x (32 - L) + b x L) / 32.
extern u8* BlendTable;
extern i32 ViewRowTable[VIEW_ROW_COUNT];
extern i32 ScreenRowTable[SCREEN_ROW_COUNT];

// 0 when n is 0, else the next 15-bit draw modulo n.
i32 Util_Random(i32 n);
i32 Util_Abs(i32 value);
// A sum or product of game values worked out in 64 bits, held to the 32-bit
// range it is stored in.
i32 Util_SaturateI32(i64 value);
// Start-up, after the display mode is set; 1 when the blend table exists.
int Util_BuildTables();
void Util_FreeBlendTable();
void Util_NoOp();
i32 Util_ReturnZero();

// Block routines; source and destination must not overlap.
void MoveDWords(const void* source, void* destination, i32 count);
void MoveWords(const void* source, void* destination, i32 count);
void LowMoveBytes(const void* source, void* destination, i32 count);
void ZeroSetDWords(void* destination, i32 count);
// Clips the rectangle to the inclusive bounds; 0 when nothing is left.
i32 Util_ClipRect(i32* x, i32* y, i32* w, i32* h, i32 xmin, i32 ymin, i32 xmax, i32 ymax);

// Index of the highest set bit (0 for 0, which callers never pass).
i32 LogBase2(u32 z);

// 1 for A-Z, a-z and 0-9, whatever the locale.
i32 Util_IsAlnum(i32 ch);
