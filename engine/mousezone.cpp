/*
 * Keeps heap-allocated rectangles under ids 1 to 255, adds and removes them only at the top, and
 * finds the zone under a point by scanning from the highest id down.
 */
#include "engine/mousezone.h"

#include "engine/ourmem.h"

MouseZoneList MouseZones = {};

void MouseZone_Clear()
{
    MouseZones = {};
}

static Region* NewZone()
{
    // The limit is 255 zones, because slot 0 is never used and the next id must still fit in the
    // array.
    if (MouseZones.count >= MOUSE_ZONE_SLOTS - 1)
        return nullptr;
    return static_cast<Region*>(OurMem_Alloc(sizeof(Region), ERR_MEM_ALLOC));
}

static i32 Append(Region* zone)
{
    MouseZones.zones[++MouseZones.count] = zone;
    return MouseZones.count;
}

i32 MouseZone_Add(i32 x1, i32 y1, i32 x2, i32 y2)
{
    Region* zone = NewZone();
    if (!zone)
        return 0;
    if (!Region_Make(zone, x1, y1, x2, y2)) {
        OurMem_Free(&zone, ERR_MEM_FREE);
        return 0;
    }
    return Append(zone);
}

i32 MouseZone_AddEmpty()
{
    Region* zone = NewZone();
    if (!zone)
        return 0;
    *zone = {1, 0, 1, 0};   // minimum above maximum: contains nothing
    return Append(zone);
}

void MouseZone_SetRect(i32 id, i32 xmin, i32 ymin, i32 xmax, i32 ymax)
{
    if (id < 1 || id > MouseZones.count || !MouseZones.zones[id])
        return;
    *MouseZones.zones[id] = {xmin, xmax, ymin, ymax};
}

i32 MouseZone_HitTest(i32 x, i32 y)
{
    // The scan runs downward, so where zones overlap the one added last is hit. A return of 0
    // means no zone holds the point.
    for (i32 id = MouseZones.count; id >= 1; --id) {
        const Region* zone = MouseZones.zones[id];
        if (zone && Region_Contains(x, y, zone))
            return id;
    }
    return 0;
}

void MouseZone_RemoveLast()
{
    if (MouseZones.count <= 0)
        return;
    // A reference, so OurMem_Free clears the list's own slot.
    Region*& zone = MouseZones.zones[MouseZones.count];
    if (zone)
        OurMem_Free(&zone, ERR_MEM_FREE);
    --MouseZones.count;
}

void MouseZone_FreeAll()
{
    while (MouseZones.count > 0)
        MouseZone_RemoveLast();
    MouseZone_Clear();
}
