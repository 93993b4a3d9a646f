/*
 * Rebuilds, on each scan, what a boat sees and whom it targets. Threat_Scan drops a lost ordered
 * target, clears the scan fields, walks the cells of the boat's sight disc, and then lets
 * Threat_ChooseTarget weigh what was marked. Each cell's occupancy word is read as a single boat,
 * a shared cell, or part of a town. Boats seen go into a two-word mask covering slots 0 to 63, and
 * towns into a 32-bit mask. Both masks, the aim points, the strengths and the target are fields of
 * the boat, so they must be reset before each walk.
 */
#include "sea/threat.h"

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/heading.h"
#include "sea/nav.h"
#include "sea/occupancy.h"
#include "sea/orderhandler.h"
#include "sea/proximity.h"
#include "sea/world.h"

// Covers slots 0 to 63: slot 37 is bit 5 of word 1.
static bool Marked(const u32 masks[2], i32 slot) { return (masks[slot >> 5] >> (slot & 31)) & 1u; }
static void Mark(u32 masks[2], i32 slot) { masks[slot >> 5] |= 1u << (slot & 31); }

static void ResetScan(BoatRecord* boat)
{
    // An aim x of -1 means no aim point; THREAT_NO_DISTANCE lets any real distance beat the start
    // value.
    boat->rightAim.x = boat->leftAim.x = -1.0f;
    boat->seenBoats[0] = boat->seenBoats[1] = 0;
    boat->friendlyAhead[0] = boat->friendlyAhead[1] = 0;
    boat->seenTowns = 0;
    boat->ownCrew = boat->enemyCrew = boat->ownGuns = boat->enemyGuns = 0;
    boat->nearestBoat = -1;
    boat->nearestDistance = boat->targetDistance = THREAT_NO_DISTANCE;
    boat->chosenTarget = -1;
    boat->separation = {0.0f, 0.0f};
}

static void ForgetLostOrder(BoatRecord* boat)
{
    const BoatRecord* ordered = Boattab_Boat(boat->orderedTarget);
    // The order is dropped when its slot no longer holds a boat or holds one of the boat's own
    // nation.
    if (boat->orderedTarget != -1 && (!ordered || ordered->nation == boat->nation))
        boat->orderedTarget = -1;
}

static void ScanVisit(i32 cell, void* context) { Threat_ScanCell(static_cast<BoatRecord*>(context), cell); }

void Threat_Scan(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    ForgetLostOrder(boat);
    ResetScan(boat);
    bool players = boat->nation == PlayerNation;
    // The player's boat at a town keeps its cleared fields and chooses no target.
    if (players && boat->atTown)
        return;
    // The disc is centred on the head's cell, pixel >> 5, and its radius comes from the boat
    // type's sight.
    DiscWalk walk = {boat->head.x >> 5, boat->head.y >> 5, Fow_BoatRadius(boat->type), 1, 1, 1, 1, 1,
                     1, MapWidth - 3, 2, MapHeight - 3};
    Fow_WalkDisc(&walk, ScanVisit, boat);
    Threat_ChooseTarget(boat);
    if (!players)
        return;
    // The player's boat fights back on its own only while a hostile is about.
    const BoatRecord* target = Boattab_Boat(boat->chosenTarget);
    // autoFight[0] is cleared when there is no target or the target's nation is not at war with
    // the player.
    if (!target || !Reput_AtWar(target->nation, PlayerNation))
        boat->autoFight[0] = 0;
}

// A boat ahead of a friend of its own side pushes it aside a little.
static void NoteFriendAhead(BoatRecord* boat, const BoatRecord* other, i32 slot, float d)
{
    // Only boats at peace pass this check.
    if (!Reput_AtPeace(boat->nation, other->nation) || !Heading_BearingWithin(boat, other, 2))
        return;
    // Two boats at one point would divide by zero; 1 is used instead.
    if (d < 0.0001f)
        d = 1.0f;
    // Each friend adds 0.2 of the unit vector pointing away from it, minus 0.1 of its direction,
    // and these amounts sum over all friends.
    boat->separation.x += (boat->position.x - other->position.x) / d * 0.2f - other->direction.x * 0.1f;
    boat->separation.y += (boat->position.y - other->position.y) / d * 0.2f - other->direction.y * 0.1f;
    Mark(boat->friendlyAhead, slot);
}

static void SeeOneBoat(BoatRecord* boat, i32 slot)
{
    const BoatRecord* other = Boattab_Boat(slot);
    // A boat names all the cells round it: each is seen once.
    if (!other || other == boat || Marked(boat->seenBoats, slot))
        return;
    Mark(boat->seenBoats, slot);
    // The nearest boat is tracked for every nation, friend or foe.
    i32 d = Boat_DistanceTo(boat, other->position);
    if (d < boat->nearestDistance) {
        boat->nearestDistance = d;
        boat->nearestBoat = slot;
    }
    NoteFriendAhead(boat, other, slot, static_cast<float>(d));
}

static void SeeSharedCell(BoatRecord* boat, i32 record)
{
    // Boats from a shared cell are only marked, with no distance or separation. Once marked,
    // SeeOneBoat skips them in later cells.
    const ProximityCell& listed = ProximityGrid.cells[record];
    i32 self = Boattab_SlotOf(boat);
    for (i32 k = 0; k < listed.count && k < PROXIMITY_SLOTS; ++k)
        if (listed.slots[k] != self && Boattab_Boat(listed.slots[k]))
            Mark(boat->seenBoats, listed.slots[k]);
}

// Cells name towns up to 127; only the map's towns have records.
static i32 TownOfCell(i32 cell)
{
    u32 town = Cell_Id(MapGrid[cell]);
    // Ids at or above MapTownCount give -1.
    return town < static_cast<u32>(MapTownCount) ? static_cast<i32>(town) : -1;
}

void Threat_ScanCell(BoatRecord* boat, i32 cell)
{
    if (!OccupancyMap || !MapGrid || cell < 0 || cell >= MapWidth * MapHeight)
        return;
    u16 word = OccupancyMap[cell];
    u16 kind = word & OCC_CLASS_MASK;
    if (kind == OCC_FREE)
        return;
    i32 index = word & OCC_INDEX_MASK;
    if (kind == OCC_ONE_BOAT) {
        SeeOneBoat(boat, index);
        return;
    }
    if (kind == OCC_SEVERAL_BOATS) {
        SeeSharedCell(boat, index);
        return;
    }
    i32 town = TownOfCell(cell);
    // Fortresses, buildings and grounds 5 and 6 all trigger the first visit, but only fortresses
    // and buildings set the town's bit, which is town & 31.
    if (town < 0 || (kind != OCC_FORTRESS && kind != OCC_BUILDING && kind != OCC_GROUND5 && kind != OCC_GROUND6))
        return;
    if (kind == OCC_FORTRESS || kind == OCC_BUILDING)
        boat->seenTowns |= 1u << (town & 31);
    Town_OnFirstVisit(Boattab_SlotOf(boat), town);
}

// The aim points a hostile at that point sets.
static void AimAt(BoatRecord* boat, Vector2 point)
{
    // Each battery bearing on the point takes it; a later hostile overwrites an earlier one's aim.
    i32 lines = Battery_LinesOn(boat, point);
    if (lines & BATTERY_STARBOARD)
        boat->rightAim = point;
    if (lines & BATTERY_PORT)
        boat->leftAim = point;
}

static void AimAtTown(BoatRecord* boat, i32 t)
{
    const TownRecord& town = TownTable[t];
    // Ports, lairs and towns whose owner is not at war are skipped. The drydock, lighthouse and
    // fortress are aimed at when built, in that order, so the fortress wins a battery they share.
    if (town.kind == TOWN_KIND_PORT || town.kind == TOWN_KIND_LAIR || !Reput_AtWar(boat->nation, town.owner))
        return;
    static const i32 Targets[3] = {BUILDING_DRYDOCK, BUILDING_LIGHTHOUSE, BUILDING_FORTRESS};
    for (i32 kind : Targets) {
        const BuildingRecord& b = town.buildings[kind];
        Vector2 centre;
        if (b.level >= 0 && Building_SpriteCentre(&b, &centre.x, &centre.y))
            AimAt(boat, centre);
    }
}

// Summed over every boat in sight the strengths would wrap; they stay
// within what a save keeps of them.
static void AddStrength(i32* sum, i32 add) { *sum = SaveCheck_Counter(static_cast<i64>(*sum) + add); }

// One seen boat: the aim, the strengths, and the target by aggression,
// ties to the nearest.
static void Weigh(BoatRecord* boat, i32 slot, i32* best)
{
    const BoatRecord* other = Boattab_Boat(slot);
    if (!other)
        return;
    // The ordered target is aimed at even in peace. A nation neither at war nor at peace adds no
    // strength.
    bool war = Reput_AtWar(boat->nation, other->nation);
    if (war || slot == boat->orderedTarget)
        AimAt(boat, other->position);
    i32 men = other->stock[GOODS_MEN];
    if (Reput_AtPeace(boat->nation, other->nation)) {
        AddStrength(&boat->ownGuns, Boat_GunStrength(slot));
        AddStrength(&boat->ownCrew, Nation_ScaleMen(men, boat->nation));
    } else if (war) {
        AddStrength(&boat->enemyGuns, Boat_GunStrength(slot));
        AddStrength(&boat->enemyCrew, Nation_ScaleMen(men, other->nation));
    }
    i32 a = Nation_Aggression(boat->nation, other->nation);
    i32 d = Boat_DistanceTo(boat, other->position);
    // best starts at 0, so an aggression of 0 or less is never chosen. An equal aggression wins
    // only when strictly nearer: with aggressions 3 at 200 and 3 at 150, the second takes the
    // target.
    if (a > *best || (a == *best && d < boat->targetDistance)) {
        *best = a;
        boat->chosenTarget = slot;
        boat->targetDistance = d;
    }
}

i32 Threat_ChooseTarget(BoatRecord* boat)
{
    i32 best = 0;
    // Town i, then slot 32 + i, then slot i. On an equal distance the slot weighed first keeps the
    // target.
    for (i32 i = 0; i < 32; ++i) {
        if (((boat->seenTowns >> i) & 1u) && Town_IsMapTown(i))
            AimAtTown(boat, i);
        if (Marked(boat->seenBoats, 32 + i))
            Weigh(boat, 32 + i, &best);
        if (Marked(boat->seenBoats, i))
            Weigh(boat, i, &best);
    }
    i32 self = Boattab_SlotOf(boat);
    // The boat's own guns and men are added after every friend's.
    AddStrength(&boat->ownGuns, Boat_GunStrength(self));
    AddStrength(&boat->ownCrew, Nation_ScaleMen(boat->stock[GOODS_MEN], boat->nation));
    return boat->chosenTarget != -1;
}

i32 Threat_NearestSeenAlly(const BoatRecord* boat)
{
    // Only slots 0 to 31 are searched; on an equal distance the lower slot stays.
    i32 nearest = -1, distance = 0;
    for (i32 slot = 0; slot < 32; ++slot) {
        const BoatRecord* other = Boattab_Boat(slot);
        if (!Marked(boat->seenBoats, slot) || !other || other->nation != boat->nation)
            continue;
        i32 d = Boat_DistanceTo(boat, other->position);
        if (nearest == -1 || d < distance) {
            nearest = slot;
            distance = d;
        }
    }
    return nearest;
}
