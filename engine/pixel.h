// Dots: single 2 x 2 marks (cannonball trails) added during a frame's game
// work and drawn once by the next composed frame.
#pragma once

#include "platform/systypes.h"

#pragma pack(push, 1)
struct DotRecord {
    i32 x, y;     // world pixels
    u16 colour;   // 5-5-5
};
#pragma pack(pop)
static_assert(sizeof(DotRecord) == 10);

enum : i32 { DOT_CAPACITY = 400 };
enum : u32 { ERR_PIXEL_FULL = 0x100D0003 };

extern DotRecord DotTable[DOT_CAPACITY];
extern i32 DotLastUsed;   // -1: empty

void Pixel_Reset();
void Pixel_Init();
// The new dot's index, or -1 after a report when the list is full.
i32 Pixel_Add(i32 x, i32 y, u16 colour);
// Draws every dot, newest first, and empties the list.
void Pixel_DrawAll();
