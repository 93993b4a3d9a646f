// The occupancy map: one word per cell telling what stands on it (town
// grounds, footprints, and the boats the boat code writes), so collisions,
// clicks and forts find a cell's occupant in one lookup.
#pragma once

#include "platform/systypes.h"

enum : u16 {
    OCC_INDEX_MASK = 0x00FF,     // town index, boat slot or proximity-cell index
    OCC_CLASS_MASK = 0x0F00,
    OCC_FREE = 0x0000,           // a town index may still be set: its footprint
    OCC_ONE_BOAT = 0x0100,
    OCC_FORTRESS = 0x0200,
    OCC_BUILDING = 0x0300,
    OCC_SEVERAL_BOATS = 0x0400,
    OCC_GROUND5 = 0x0500,
    OCC_GROUND6 = 0x0600,
};

// One word per map cell; null while no map is loaded.
extern u16* OccupancyMap;

// Allocates, clears and fills the static classes (mission start, after
// the map and the towns).
void Occupancy_Build();
void Occupancy_Clear();
void Occupancy_Free();
// Static classes from every cell's kind.
void Occupancy_SetFromCells();

struct BoatRecord;
struct Vector2;

// Probe flags.
enum : i32 {
    PROBE_NO_CONTACT = 1,
    PROBE_ON_COAST = 2,
    PROBE_TOUCHES_BOAT = 4,
    PROBE_ON_LAND = 8,
    PROBE_BLOCK_LAND = 16,
    PROBE_BLOCK_COAST = 32,
};

// Every boat of the all-boats list onto its block (mission start).
void Occupancy_PlaceAllBoats();
void Occupancy_PlaceBoat(i32 slot);
void Occupancy_RemoveBoat(i32 slot);
void Occupancy_AddBoat(i32 slot, i32 cell);
void Occupancy_RemoveBoatFromCell(i32 slot, i32 cell);
void Occupancy_SetSingle(i32 slot, i32 cell);
void Occupancy_SetShared(i32 record, i32 cell);
void Occupancy_ClearClass(i32 cell);
// The 3 x 3 block round the cell of the pixel point, row by row; -1 off the map.
void Occupancy_BlockAt(float x, float y, i32 cells[9]);
i32 Occupancy_Probe(BoatRecord* boat, Vector2 point, i32* other);
// After a step to point: the boat takes the block round it.
void Occupancy_MoveBoat(BoatRecord* boat, Vector2 point);
// The table distance of two boats dx, dy apart (far off the table).
i32 Occupancy_Distance(i32 dx, i32 dy);
