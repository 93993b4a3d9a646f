/*
 * Hands out proximity records from one fixed array. The array is threaded into a free list, kept
 * in index order, and a used list, pushed at its head; each record lists up to PROXIMITY_SLOTS
 * boat slots. A square table of distances, filled once, replaces square roots when two hulls are
 * checked. Proximity_NearestBoat searches one record's boats for the closest one within half their
 * summed hull lengths and passes the pair to Boat_OnContact, which starts a boarding when
 * Boat_ContactBoards allows it.
 */
#include "sea/proximity.h"

#include <cmath>

#include "boarding/aboengage.h"
#include "campaign/reput.h"
#include "engine/cursor.h"
#include "sea/boattab.h"
#include "sea/boattype.h"

ProximityGridRecord ProximityGrid;
u16 DistanceTable[DISTANCE_TABLE_SIDE][DISTANCE_TABLE_SIDE];

static bool IsRecord(i32 i) { return i >= 0 && i < PROXIMITY_RECORDS; }

void Proximity_Init()
{
    Proximity_InitPool();
    Proximity_BuildDistanceTable();
}

void Proximity_InitPool()
{
    for (i32 k = 0; k < PROXIMITY_RECORDS; ++k) {
        ProximityCell& c = ProximityGrid.cells[k];
        c = {};
        // All records start on the free list in index order, the order Proximity_Free keeps, and
        // the first gets prev -1.
        c.prev = k - 1;
        c.next = k + 1 < PROXIMITY_RECORDS ? k + 1 : -1;
    }
    ProximityGrid.freeHead = 0;
    ProximityGrid.usedHead = ProximityGrid.usedTail = -1;
    ProximityGrid.usedCount = 0;
}

void Proximity_BuildDistanceTable()
{
    for (i32 y = 0; y < DISTANCE_TABLE_SIDE; ++y)
        for (i32 x = 0; x < DISTANCE_TABLE_SIDE; ++x)
            DistanceTable[y][x] = static_cast<u16>(std::sqrt(double(y * y + x * x)) + 1.0);
}

i32 Proximity_Distance(i32 row, i32 column)
{
    if (row < 0 || column < 0 || row >= DISTANCE_TABLE_SIDE || column >= DISTANCE_TABLE_SIDE)
        return DISTANCE_FAR;
    return DistanceTable[row][column];
}

// Only records the occupancy word can name are handed out.
i32 Proximity_Alloc()
{
    i32 i = ProximityGrid.freeHead;
    // The free list is sorted, so a head at PROXIMITY_NAMED or above means no low record is free,
    // and the call fails even though higher records are.
    if (!IsRecord(i) || i >= PROXIMITY_NAMED)
        return -1;
    ProximityCell& c = ProximityGrid.cells[i];
    ProximityGrid.freeHead = c.next;
    if (IsRecord(c.next))
        ProximityGrid.cells[c.next].prev = -1;
    c.prev = -1;
    c.next = ProximityGrid.usedHead;
    if (IsRecord(c.next))
        ProximityGrid.cells[c.next].prev = i;
    else
        ProximityGrid.usedTail = i;
    ProximityGrid.usedHead = i;
    c.count = 0;
    ++ProximityGrid.usedCount;
    return i;
}

// Back on the free list in index order, so the lowest free record goes first.
void Proximity_Free(i32 i)
{
    if (!IsRecord(i))
        return;
    ProximityCell& c = ProximityGrid.cells[i];
    // A record with no predecessor that is not the used head is left untouched, so a repeated free
    // changes nothing.
    if (IsRecord(c.prev))
        ProximityGrid.cells[c.prev].next = c.next;
    else if (ProximityGrid.usedHead == i)
        ProximityGrid.usedHead = c.next;
    else
        return;   // not on the used list
    if (IsRecord(c.next))
        ProximityGrid.cells[c.next].prev = c.prev;
    else
        ProximityGrid.usedTail = c.prev;
    --ProximityGrid.usedCount;
    c.count = 0;
    i32 before = -1, after = ProximityGrid.freeHead;
    // Walks the free list to the first index above i, keeping the list sorted for Proximity_Alloc.
    while (IsRecord(after) && after < i) {
        before = after;
        after = ProximityGrid.cells[after].next;
    }
    c.prev = before;
    c.next = after;
    if (IsRecord(before))
        ProximityGrid.cells[before].next = i;
    else
        ProximityGrid.freeHead = i;
    if (IsRecord(after))
        ProximityGrid.cells[after].prev = i;
}

void Proximity_AddBoat(i32 i, i32 slot)
{
    if (!IsRecord(i))
        return;
    ProximityCell& c = ProximityGrid.cells[i];
    if (c.count < PROXIMITY_SLOTS)
        c.slots[c.count++] = static_cast<u8>(slot);
}

void Proximity_RemoveBoat(i32 i, i32 slot)
{
    if (!IsRecord(i))
        return;
    ProximityCell& c = ProximityGrid.cells[i];
    for (i32 k = 0; k < c.count; ++k)
        if (c.slots[k] == slot) {
            // The last boat fills the hole, so the order of slots is not kept.
            c.slots[k] = c.slots[--c.count];
            return;
        }
}

i32 Proximity_IsSingle(i32 i) { return IsRecord(i) && ProximityGrid.cells[i].count < 2; }
i32 Proximity_FirstBoat(i32 i)
{
    return IsRecord(i) && ProximityGrid.cells[i].count ? ProximityGrid.cells[i].slots[0] : -1;
}
i32 Proximity_Count(i32 i) { return IsRecord(i) ? ProximityGrid.cells[i].count : 0; }

static i32 PixLength(const BoatRecord* boat)
{
    return BoatTypes && boat->type < BoatTypeCount ? BoatTypes[boat->type].pixLength : 0;
}

i32 Proximity_NearestBoat(i32 i, i32 slot, float px, float py, i32* other)
{
    const BoatRecord* self = Boattab_Boat(slot);
    if (!IsRecord(i) || !self)
        return 1;
    const ProximityCell& c = ProximityGrid.cells[i];
    i32 best = -1, bestDistance = DISTANCE_FAR;
    for (i32 k = 0; k < c.count; ++k) {
        const BoatRecord* b = Boattab_Boat(c.slots[k]);
        if (!b || c.slots[k] == slot)
            continue;
        // The table is indexed from |d| + 1, so a gap of 127 px or more on either axis reads
        // DISTANCE_FAR and never touches; dx 3.2, dy 4.0 reads entry (5, 4), which is 7.
        i32 t = Proximity_Distance(static_cast<i32>(std::fabs(py - b->position.y) + 1),
                                   static_cast<i32>(std::fabs(px - b->position.x) + 1));
        // A boat touches when the distance is under half the two hull lengths, e.g. under 35 for
        // 40 and 30; equal distances keep the earlier listed boat.
        if (t < (PixLength(self) + PixLength(b)) / 2 && t < bestDistance) {
            best = c.slots[k];
            bestDistance = t;
        }
    }
    if (best < 0)
        return 1;
    *other = best;
    Proximity_OnContact(slot, best);
    return 0;
}

void Proximity_OnContact(i32 slot, i32 other) { Boat_OnContact(slot, other); }

i32 Boat_ContactBoards(i32 slot, i32 other)
{
    const BoatRecord* s = Boattab_Boat(slot);
    const BoatRecord* o = Boattab_Boat(other);
    if (!s || !o)
        return 0;
    // Touching an enemy nation's boat, or the boat this one was ordered at, always grapples.
    if (Reput_AtWar(s->nation, o->nation) || s->orderedTarget == other)
        return 1;
    // A friend joins only the other boat's boarding: touching friends while
    // boarding one's own prize is no grapple.
    return s->nation == o->nation && (o->boatEngagement >= 1 || o->townEngagement >= 1);
}

void Boat_OnContact(i32 slot, i32 other)
{
    if (!Boat_ContactBoards(slot, other))
        return;
    Cursor_Set(0);
    AboEngage_BoatBoardsBoat(slot, other);
}
