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
