#include "sea/occupancy.h"

#include <cstring>

#include "campaign/town.h"
#include "engine/ourmem.h"
#include "sea/world.h"

u16* OccupancyMap = nullptr;

static u32 CellCount() { return static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight); }

void Occupancy_Clear()
{
    if (OccupancyMap)
        std::memset(OccupancyMap, 0, CellCount() * 2);
}

void Occupancy_Free()
{
    if (OccupancyMap)
        OurMem_Free(&OccupancyMap, ERR_MEM_FREE);
}

static u16 StaticWord(MapCell v, u16 word)
{
    switch (Cell_Kind(v)) {
    case CELL_KIND_GROUND6: return OCC_GROUND6;
    case CELL_KIND_GROUND5: return OCC_GROUND5;
    case CELL_KIND_HOUSE:
    case CELL_KIND_DRYDOCK:
    case CELL_KIND_LIGHTHOUSE: return OCC_BUILDING;
    case CELL_KIND_FORTRESS: return static_cast<u16>(OCC_FORTRESS | Cell_Id(v));
    default: return word;
    }
}

void Occupancy_SetFromCells()
{
    if (!OccupancyMap || !MapGrid)
        return;
    u32 count = CellCount();
    for (u32 i = 0; i < count; ++i)
        OccupancyMap[i] = StaticWord(MapGrid[i], OccupancyMap[i]);
}

static void FootprintOf(u8 kind, i32* across, i32* down)
{
    *across = *down = 0;
    if (kind == TOWN_KIND_NORTH || kind == TOWN_KIND_SOUTH)
        *across = 10, *down = 8;
    else if (kind == TOWN_KIND_EAST || kind == TOWN_KIND_WEST)
        *across = 8, *down = 10;
    else if (kind == TOWN_KIND_PORT)
        *across = *down = 7;
    else if (kind == TOWN_KIND_LAIR)
        *across = *down = 4;
}

void Occupancy_Build()
{
    Occupancy_Free();
    if (!MapGrid)
        return;
    OccupancyMap = static_cast<u16*>(OurMem_Alloc(CellCount() * 2, ERR_MEM_ALLOC));
    if (!OccupancyMap)
        return;
    Occupancy_SetFromCells();
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t) {
        const TownRecord& town = TownTable[t];
        i32 across, down;
        FootprintOf(town.kind, &across, &down);
        for (i32 y = town.y; y < town.y + down; ++y)
            for (i32 x = town.x; x < town.x + across; ++x)
                if (World_CellAt(x, y))
                    OccupancyMap[MapRowTable[y] + x] |= static_cast<u16>(t);
    }
}
