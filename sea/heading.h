// The sixteen headings boats steer by: 0 = north (toward negative y),
// clockwise in steps of 22.5 degrees.
#pragma once

#include "platform/systypes.h"

struct Vector2 {
    float x, y;
};

enum : i32 { HEADING_COUNT = 16, HEADING_SLOTS = 64 };

// The 16 unit vectors, then 16 empty slots; Util_BuildTables repeats slots
// 0 to 31 in 32 to 63, so a heading plus an offset up to 47 needs no wrap.
extern Vector2 HeadingTable[HEADING_SLOTS];
