// Boat cell occupancy: every boat holds the 3 x 3 block of cells round its
// own; a cell shared by several boats names a proximity record listing
// them, and a probe of the block finds the hulls a step would touch.
#pragma once

#include "platform/systypes.h"

enum : i32 {
    PROXIMITY_RECORDS = 4096,
    PROXIMITY_NAMED = 256,        // the occupancy word names records 0..255 only
    PROXIMITY_SLOTS = 19,
    DISTANCE_TABLE_SIDE = 128,
    DISTANCE_FAR = 0x7fff,
};

struct ProximityCell {
    i32 prev, next;
    u8 count;
    u8 slots[PROXIMITY_SLOTS];
};
static_assert(sizeof(ProximityCell) == 28);

struct ProximityGridRecord {
    ProximityCell cells[PROXIMITY_RECORDS];
    i32 freeHead;
    i32 usedHead;
    i32 usedTail;
    i32 usedCount;
};

extern ProximityGridRecord ProximityGrid;
extern u16 DistanceTable[DISTANCE_TABLE_SIDE][DISTANCE_TABLE_SIDE];

void Proximity_Init();
void Proximity_InitPool();
void Proximity_BuildDistanceTable();
// The table entry for index (|dy| + 1, |dx| + 1); DISTANCE_FAR off the table.
i32 Proximity_Distance(i32 row, i32 column);

i32 Proximity_Alloc();
void Proximity_Free(i32 i);
void Proximity_AddBoat(i32 i, i32 slot);
void Proximity_RemoveBoat(i32 i, i32 slot);
i32 Proximity_IsSingle(i32 i);
i32 Proximity_FirstBoat(i32 i);
i32 Proximity_Count(i32 i);
// 1 no contact; 0 contact with the nearest touching boat, in *other.
i32 Proximity_NearestBoat(i32 i, i32 slot, float px, float py, i32* other);
void Proximity_OnContact(i32 slot, i32 other);

// Whether touching the other boat grapples it.
i32 Boat_ContactBoards(i32 slot, i32 other);
void Boat_OnContact(i32 slot, i32 other);
