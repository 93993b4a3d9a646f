// Mouse zones: the rectangles that make screen areas clickable. Ids run
// from 1; the highest id under the mouse wins.
#pragma once

#include "engine/region.h"
#include "platform/systypes.h"

enum : i32 { MOUSE_ZONE_SLOTS = 256 };

struct MouseZoneList {
    Region* zones[MOUSE_ZONE_SLOTS];   // slot 0 stays empty
    i32 count;                         // the highest id in use
};

extern MouseZoneList MouseZones;

// Forgets every zone without freeing it.
void MouseZone_Clear();
// The new zone's id; 0 (nothing kept) when the corners are refused by
// Region_Make or 255 zones exist.
i32 MouseZone_Add(i32 x1, i32 y1, i32 x2, i32 y2);
// A zone that no point hits, holding an id for an owner whose rectangle
// cannot be a zone; 0 when 255 zones exist.
i32 MouseZone_AddEmpty();
// Writes the corners as given (no sorting).
void MouseZone_SetRect(i32 id, i32 xmin, i32 ymin, i32 xmax, i32 ymax);
i32 MouseZone_HitTest(i32 x, i32 y);
void MouseZone_RemoveLast();
void MouseZone_FreeAll();
