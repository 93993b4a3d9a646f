#include "sea/steer.h"

#include "campaign/town.h"
#include "sea/world.h"

i32 SpecialIslandFlags[STEER_SPECIALS];

// A town id of the cell word beyond the map's towns names no obstacle.
static bool IsMapTown(u32 id) { return id < static_cast<u32>(MapTownCount) && id < TOWN_SLOTS; }

i32 Steer_ObstacleAt(i32 cx, i32 cy)
{
    const MapCell* cell = World_CellAt(cx, cy);
    if (!cell)
        return 0;
    u32 id = Cell_Id(*cell);
    switch (Cell_Kind(*cell)) {
    case CELL_KIND_ISLAND:
        return static_cast<i32>(id);
    case CELL_KIND_DRYDOCK:
    case CELL_KIND_LIGHTHOUSE:
    case CELL_KIND_GROUND5:
    case CELL_KIND_GROUND6:
    case CELL_KIND_HOUSE:
        // The town's ground counts as the island it stands on.
        return IsMapTown(id) ? static_cast<i32>(TownTable[id].island) : 0;
    case CELL_KIND_FORTRESS:
        return IsMapTown(id) ? WORLD_ANCHOR_FIRST + static_cast<i32>(id) : 0;
    default:
        return 0;
    }
}

i32 Steer_IsSpecialIsland(i32 k)
{
    return k >= 0 && k < STEER_SPECIALS ? SpecialIslandFlags[k] : 0;
}

void Steer_SetSpecialIsland(i32 k, i32 flag)
{
    if (k >= 0 && k < STEER_SPECIALS)
        SpecialIslandFlags[k] = flag;
}

void Steer_ResetSpecialIslands()
{
    for (i32& flag : SpecialIslandFlags)
        flag = 0;
    SpecialIslandFlags[0] = 1;
}
