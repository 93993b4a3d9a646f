// Rectangles with included bounds, for mouse zones and hit tests.
#pragma once

#include "platform/systypes.h"

enum : u32 { ERR_REGION = 0x100C0001 };

struct Region {
    i32 xmin, xmax, ymin, ymax;
};

static_assert(sizeof(Region) == 16, "four i32 in this order");

// Stores the sorted bounds and returns 1; an empty rectangle or a null
// region is reported and gives 0.
int Region_Make(Region* region, i32 x1, i32 y1, i32 x2, i32 y2);
int Region_Contains(i32 x, i32 y, const Region* region);
