// The page-turning slide of the office panels, row by row on the clock.
#pragma once

#include "platform/systypes.h"

// Per panel row, 8.8 fixed point.
struct SlideTableSet {
    i32* speed;
    i32* position;
    i32* end;
    i32 rows;
    u32 lastStep;
};

extern SlideTableSet SlideTables;

enum : u32 { SLIDE_STEP_MS = 5 };
enum : i32 { SLIDE_EDGE_X = 80, SLIDE_EDGE_WIDTH = 24 };

i32 Slide_RowSpeed(i32 row);
void Slide_BuildSpeedTable(i32 width, i32 rows);
void Slide_InitPositions(i32 width, i32 rows);
void Slide_Free();
// The book picture's block under the panel place into dst (width x rows);
// the book's height is its registered one (480 when unknown).
void Slide_SaveRect(u16* dst, i32 width, i32 rows, const u16* book, i32 bookPitch);
void Slide_In(const u16* panel, const u16* edge, i32 width, i32 rows);
void Slide_Out(const u16* panel, const u16* edge, i32 width, i32 rows);
void Slide_WaitStep();
