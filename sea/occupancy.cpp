/*
 * Keeps one 16-bit word per map cell. The high byte gives a class and the low byte an index: a
 * town, a boat slot or a proximity record. Occupancy_Build allocates the map, writes classes for
 * static ground from MapGrid, and ORs each town's index over its footprint. Boats then take the
 * 3x3 block round their position: a cell with one boat names its slot, and a cell with more names
 * a proximity record listing them. Occupancy_MoveBoat keeps the blocks in step as boats sail.
 * Occupancy_Probe reads land, coast and nearby boats round a point.
 */
#include "sea/occupancy.h"

#include <cstring>

#include "campaign/town.h"
#include "engine/ourmem.h"
#include "sea/world.h"

// Null until Occupancy_Build succeeds.
u16* OccupancyMap = nullptr;

static u32 CellCount() { return static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight); }

void Occupancy_Clear()
{
    // Two bytes per cell word.
    if (OccupancyMap)
        std::memset(OccupancyMap, 0, CellCount() * 2);
}

void Occupancy_Free()
{
    if (OccupancyMap)
        OurMem_Free(&OccupancyMap, ERR_MEM_FREE);
}

// Static cell kinds replace the word, and a fortress keeps the cell's id in its low bits. Any
// other kind returns the word unchanged, so water cells keep what is already written.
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

// Footprint in cells, across by down; kinds not listed give 0x0, so their loops do nothing.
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
        // Rows and columns off the map are skipped by World_CellAt. The town index is ORed into
        // the low byte and leaves the class alone, so footprint water stays OCC_FREE with an
        // index.
        for (i32 y = town.y; y < town.y + down; ++y)
            for (i32 x = town.x; x < town.x + across; ++x)
                if (World_CellAt(x, y))
                    OccupancyMap[MapRowTable[y] + x] |= static_cast<u16>(t);
    }
}

// Boat cells ------------------------------------------------------------

#include <cmath>

#include "engine/util.h"
#include "sea/boattab.h"
#include "sea/proximity.h"

namespace {

// Guards every writer: -1 from off-map block entries and indices past the map are ignored.
bool IsCell(i32 cell) { return OccupancyMap && cell >= 0 && static_cast<u32>(cell) < CellCount(); }
u16 ClassOf(i32 cell) { return OccupancyMap[cell] & OCC_CLASS_MASK; }
i32 IndexOf(i32 cell) { return OccupancyMap[cell] & OCC_INDEX_MASK; }

} // namespace

// Replaces the whole word, so any town index on the cell is lost.
void Occupancy_SetSingle(i32 slot, i32 cell)
{
    if (IsCell(cell))
        OccupancyMap[cell] = static_cast<u16>(OCC_ONE_BOAT | (slot & OCC_INDEX_MASK));
}

void Occupancy_SetShared(i32 record, i32 cell)
{
    if (IsCell(cell))
        OccupancyMap[cell] = static_cast<u16>(OCC_SEVERAL_BOATS | (record & OCC_INDEX_MASK));
}

// Only the class is cleared; the low byte keeps its last index.
void Occupancy_ClearClass(i32 cell)
{
    if (IsCell(cell))
        OccupancyMap[cell] &= static_cast<u16>(~OCC_CLASS_MASK);
}

void Occupancy_BlockAt(float x, float y, i32 cells[9])
{
    // Negatives become -1 before the shift, because truncation toward zero would turn -10 into
    // cell 0.
    i32 cx = x < 0 ? -1 : static_cast<i32>(x) >> 5, cy = y < 0 ? -1 : static_cast<i32>(y) >> 5;
    i32 k = 0;
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) {
            i32 px = cx + dx, py = cy + dy;
            bool on = px >= 0 && py >= 0 && px < MapWidth && py < MapHeight;
            // Row-major indices. With width 64, point (100,70) is cell (3,2), so the centre is 131
            // and the first entry, cell (2,1), is 66.
            cells[k++] = on ? py * MapWidth + px : -1;
        }
}

// Class decides: a free cell takes the boat, a one-boat cell becomes a shared record, and a shared
// record takes one more boat.
void Occupancy_AddBoat(i32 slot, i32 cell)
{
    if (!IsCell(cell))
        return;
    switch (ClassOf(cell)) {
    case OCC_FREE:
        Occupancy_SetSingle(slot, cell);
        break;
    case OCC_ONE_BOAT: {
        // Even a cell that names this boat already gets a record, of two
        // entries: a move adds the new block before it leaves the old, and
        // the removal turns the record back into the boat's own cell.
        i32 record = Proximity_Alloc();
        // No record could be had, so the cell keeps naming its first boat only.
        if (record < 0)
            break;   // nothing left to name: the cell keeps its first boat
        Proximity_AddBoat(record, IndexOf(cell));
        Proximity_AddBoat(record, slot);
        Occupancy_SetShared(record, cell);
        break;
    }
    case OCC_SEVERAL_BOATS:
        Proximity_AddBoat(IndexOf(cell), slot);
        break;
    // Fortress, building and ground cells take no boat.
    default:
        break;   // town ground
    }
}

// A one-boat cell is cleared only if it names this slot.
void Occupancy_RemoveBoatFromCell(i32 slot, i32 cell)
{
    if (!IsCell(cell))
        return;
    if (ClassOf(cell) == OCC_ONE_BOAT) {
        if (IndexOf(cell) == slot)
            Occupancy_ClearClass(cell);
    } else if (ClassOf(cell) == OCC_SEVERAL_BOATS) {
        i32 record = IndexOf(cell);
        Proximity_RemoveBoat(record, slot);
        // Once the record is down to one boat, or none, that boat gets the cell back or the cell
        // is cleared, and the record is freed either way.
        if (Proximity_IsSingle(record)) {
            i32 left = Proximity_FirstBoat(record);
            if (left >= 0)
                Occupancy_SetSingle(left, cell);
            else
                Occupancy_ClearClass(cell);
            Proximity_Free(record);
        }
    }
}

// Writes the block into occupiedCells before adding, so later removals know which cells to undo.
void Occupancy_PlaceBoat(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    // A boat in a drydock left the map's cells when it went in.
    if (!boat || boat->placeKind == PLACE_DRYDOCK)
        return;
    Occupancy_BlockAt(boat->position.x, boat->position.y, boat->occupiedCells);
    for (i32 cell : boat->occupiedCells)
        Occupancy_AddBoat(slot, cell);
}

// Whatever the type: a boat left behind would name a freed slot.
void Occupancy_RemoveBoat(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    // Entries are reset to -1 so later removals and moves skip them.
    for (i32& cell : boat->occupiedCells) {
        Occupancy_RemoveBoatFromCell(slot, cell);
        cell = -1;
    }
}

void Occupancy_PlaceAllBoats()
{
    // Follows the list's next links from BoatListHead[0]. It stops at a free boat, a slot out of
    // range, or after BOAT_SLOTS steps.
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; steps < BOAT_SLOTS && slot >= 0 && slot < BOAT_SLOTS; ++steps) {
        if (BoatTable[slot].type == BOAT_FREE_TYPE)
            break;
        Occupancy_PlaceBoat(slot);
        slot = BoatTable[slot].next;
    }
}

i32 Occupancy_Distance(i32 dx, i32 dy)
{
    // Both offsets are made absolute and raised by one, and passed dy first.
    return Proximity_Distance(std::abs(dy) + 1, std::abs(dx) + 1);
}

// Flags for the point: land or coast under its own cell, land or coast anywhere in its block, and
// contact with boats in shared cells. other is -1 unless a proximity record sets it.
i32 Occupancy_Probe(BoatRecord* boat, Vector2 point, i32* other)
{
    *other = -1;
    i32 flags = 0;
    if (!MapGrid)
        return flags;
    // Off-map entries read as land.
    auto cellWord = [](i32 cell) { return cell >= 0 ? MapGrid[cell] : CELL_LAND; };
    i32 block[9];
    Occupancy_BlockAt(point.x, point.y, block);
    // Entry 4 is the point's own cell.
    MapCell centre = cellWord(block[4]);
    if (centre & CELL_LAND)
        flags |= PROBE_ON_LAND;
    if (centre & CELL_COAST)
        flags |= PROBE_ON_COAST;
    i32 slot = Boattab_SlotOf(boat);
    for (i32 cell : block) {
        MapCell word = cellWord(cell);
        if (word & CELL_LAND)
            flags |= PROBE_BLOCK_LAND;
        if (word & CELL_COAST)
            flags |= PROBE_BLOCK_COAST;
        // Only shared cells are asked about boats; a cell naming one boat adds no contact flag.
        if (!IsCell(cell) || ClassOf(cell) != OCC_SEVERAL_BOATS)
            continue;
        // Flags from every shared cell are ORed, so both contact flags can be set at once.
        flags |= Proximity_NearestBoat(IndexOf(cell), slot, point.x, point.y, other)
                     ? PROBE_NO_CONTACT
                     : PROBE_TOUCHES_BOAT;
    }
    return flags;
}

// Moves the boat's nine cells to the block round point, and updates its place, only when the block
// changed.
void Occupancy_MoveBoat(BoatRecord* boat, Vector2 point)
{
    i32 slot = Boattab_SlotOf(boat);
    if (slot < 0 || !OccupancyMap)
        return;
    i32 block[9];
    Occupancy_BlockAt(point.x, point.y, block);
    // Same centre and same first cell mean the same block, so nothing changes.
    if (block[0] == boat->occupiedCells[0] && block[4] == boat->occupiedCells[4])
        return;
    // Each old cell is left just before its new cell is taken. A new cell may still hold this boat
    // under a later old entry, which is why Occupancy_AddBoat builds a record even then.
    for (i32 k = 0; k < 9; ++k) {
        Occupancy_RemoveBoatFromCell(slot, boat->occupiedCells[k]);
        boat->occupiedCells[k] = block[k];
        Occupancy_AddBoat(slot, block[k]);
    }
    Boat_UpdatePlace(boat);
}
