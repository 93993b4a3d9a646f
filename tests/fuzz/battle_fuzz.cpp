// libFuzzer entry: a battle terrain's Hex, Zones and Way files in one input
// (the Hex and Zones lengths as two little-endian u32 first, the Way file
// after them). The files are loaded, a man is made on each of up to 64
// walkable cells in turn and planned toward another walkable cell, every
// jump point is updated, and everything is freed: no read or write may leave
// the grid, the zones, the way table or a path buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/abojump.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "boarding/abopath.h"
#include "engine/app.h"

static u32 Length(const uint8_t* data)
{
    return static_cast<u32>(data[0] | data[1] << 8 | data[2] << 16) | static_cast<u32>(data[3]) << 24;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    SilentErrors = 1;
    u32 hexSize = Length(data), zonesSize = Length(data + 4);
    size_t rest = size - 8;
    if (hexSize > rest || zonesSize > rest - hexSize)
        return 0;
    const uint8_t* hex = data + 8;
    const uint8_t* zones = hex + hexSize;
    const uint8_t* way = zones + zonesSize;
    u32 waySize = static_cast<u32>(rest - hexSize - zonesSize);

    AboHex_InitDirections();
    if (!AboHex_AllocGrid())
        return 0;
    AboLay_CreateLists();
    AboPal_Init();
    AboJump_CreatePool();
    AboHex_ClearDecor();
    AboHex_LoadHexImage(hex, hexSize);
    AboHex_LoadZonesImage(zones, zonesSize);
    AboHex_LoadWayImage(way, waySize);
    AboFighter_CreatePool(64);

    std::vector<i32> walkable;
    for (i32 cell = 0; cell < HEX_CELLS; ++cell)
        if (HexCells[cell].walkable && HexCells[cell].occupant < 0)
            walkable.push_back(cell);
    size_t men = walkable.size() < 64 ? walkable.size() : 64;
    for (size_t k = 0; k < men; ++k) {
        i32 cell = walkable[k];
        i32 index = AboFighter_Create(cell % HEX_COLUMNS, cell / HEX_COLUMNS, static_cast<i32>(k % 8),
                                      static_cast<i32>(k % 7), static_cast<i32>(k % 8), 0);
        Fighter* f = AboFighter_Get(index);
        if (!f)
            continue;
        i32 target = walkable[(k * 37 + 11) % walkable.size()];
        f->order = ORDER_MOVE;
        f->orderColumn = target % HEX_COLUMNS;
        f->orderRow = target / HEX_COLUMNS;
        AboPath_Plan(f);
        for (i32 step = 0; step < f->pathLength; ++step)
            if (f->path.cells[step] >= HEX_CELLS)
                __builtin_trap();
    }
    AboJump_UpdateAll();
    for (i32 i = 0; i < JumpPointCount; ++i)
        AboJump_Update(i);

    AboFighter_FreePool();
    AboJump_FreePool();
    AboJump_FreeAnims();
    AboHex_FreeWay();
    AboHex_FreeZones();
    AboHex_FreePathNodes();
    AboHex_FreeDecor();
    AboLay_FreeLists();
    AboPal_FreeAll();
    AboHex_FreeGrid();
    return 0;
}
