/*
 * Runs a boat through its town's drydock. Dock_Enter takes the boat off the sea (sight, occupancy,
 * selection) and sets it on the berth, and Dock_Update counts each stage down and raises the
 * town's build stage, whose sprite Dock_SetStageSprite shows. At the launch stage, Dock_Launch
 * slides the boat a pixel per tick toward the dock point, and Dock_Leave then puts it back on the
 * sea, undoing each step of Enter. The drydock building's state (1 busy, 0 free) and the town's
 * drydockBoat and buildStage are the state these functions share.
 */
#include "sea/dock.h"

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/psliste.h"
#include "interface/dash.h"
#include "sea/boatmove.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sound/sndevent.h"

namespace {

// Where a boat stands in the drydock, from the drydock's position, by town kind.
struct Berth {
    i32 heading;
    i32 dx, dy;
};

// Town kinds come in groups of four that share a berth: kind 5 uses Berths[1], heading 4 at (194,
// 114) from the drydock. Kinds from TOWN_KIND_SITES on get no berth and cannot take a boat.
const Berth* BerthOf(const TownRecord& town)
{
    static const Berth Berths[4] = {{8, 142, 119}, {4, 194, 114}, {8, 77, 190}, {4, 70, 112}};
    return town.kind < TOWN_KIND_SITES ? &Berths[town.kind / 4] : nullptr;
}

bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }

// East- and west-facing towns show the two construction frames after the first two.
i32 ConstructionFrameBase(const TownRecord& town)
{
    return town.kind == TOWN_KIND_EAST || town.kind == TOWN_KIND_WEST ? 2 : 0;
}

// Null unless the boat's place index is a map town.
TownRecord* DockTown(const BoatRecord* boat)
{
    return Town_IsMapTown(boat->placeIndex) ? &TownTable[boat->placeIndex] : nullptr;
}

void PlayAtBoat(const BoatRecord* boat, i32 a, i32 b)
{
    SndEvent_PlayEffectAtWorld(a, b, 0, boat->head.x, boat->head.y);
}

} // namespace

i32 Dock_Enter(BoatRecord* boat, i32 t)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || boat->placeKind != PLACE_TOWN || !Town_IsMapTown(t))
        return 0;
    TownRecord& town = TownTable[t];
    BuildingRecord& drydock = town.buildings[BUILDING_DRYDOCK];
    const Berth* berth = BerthOf(town);
    // Under repair or upgrade it is as busy as with a boat inside.
    if (!berth || drydock.level < 0 || drydock.state != 0)
        return 0;
    drydock.state = 1;
    Fow_ShipSightOff(slot);
    Occupancy_RemoveBoat(slot);
    boat->placeKind = PLACE_DRYDOCK;
    boat->placeIndex = t;
    boat->head.x = drydock.head.x + berth->dx;
    boat->head.y = drydock.head.y + berth->dy;
    // The float position is synced with head so that later movement starts from the berth.
    boat->position = {static_cast<float>(boat->head.x), static_cast<float>(boat->head.y)};
    BoatMove_SetSailTarget(boat, 0);
    BoatMove_SetSailLevel(boat, 0);
    boat->rockPhase = 0;
    boat->turnCounter = 0;
    boat->targetHeading = static_cast<u8>(berth->heading);
    // Each pass lowers the heading by one, since (h + 15) & 15 is h - 1 modulo 16: heading 2
    // reaches target 8 in ten steps (2, 1, 0, 15, ..., 8). The cap of 16 ends the loop even if the
    // target is never met.
    for (i32 n = 0; n < 16 && boat->heading != boat->targetHeading; ++n)
        boat->heading = static_cast<u8>((boat->heading + 15) & 15);
    boat->direction = HeadingTable[boat->heading];
    // Unselectable in the drydock.
    boat->shownBeforeDock = boat->shown;
    boat->shown = 0;
    town.buildStage = DOCK_STAGE_KEEL;
    Dock_SetStageSprite(boat, DOCK_STAGE_KEEL);
    town.drydockBoat = slot;
    if (IsPlayers(boat)) {
        AboEngage_DeselectBoat(slot);
        // With the boat gone, the dashboard falls back to the overview when nothing else is
        // selected.
        if (SelectionList.count == 0) {
            Dash_SetSiteButtons(0, 0);
            Dash_SetMode(DASH_OVERVIEW);
        }
    }
    return 1;
}

void Dock_SetStageSprite(BoatRecord* boat, i32 stage)
{
    TownRecord* town = DockTown(boat);
    if (!town)
        return;
    if (stage >= DOCK_STAGE_HULL) {
        BoatSprite_UpdateFrames(boat);
        return;
    }
    // The keel uses the frame base and the planked stage uses base + 1, so a planked boat in an
    // east town shows construction frame 3.
    i32 frame = ConstructionFrameBase(*town) + (stage == DOCK_STAGE_KEEL ? 0 : 1);
    if (DisplayEntry* hull = BoatSprite_Entry(BOAT_PLANE_HULL, boat->hullEntry))
        hull->frame = BoatSprite_ConstructionFrame(boat->type, frame);
    // No rigging on the slip yet.
    if (DisplayEntry* sail = BoatSprite_Entry(BOAT_PLANE_SAIL, boat->sailEntry))
        sail->frame = nullptr;
}

void Dock_Update(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    TownRecord* town = boat ? DockTown(boat) : nullptr;
    if (!town || boat->motionState != MOTION_DOCKED)
        return;
    if (boat->countdown < 1)
        boat->countdown = 1;   // a countdown that cannot run out would keep the dock for good
    // At the launch stage, Dock_Launch resets the countdown to 2 while sliding and to 1 once
    // arrived. This decrement therefore keeps Launch running every tick until arrival, and the
    // tick after that reaches 0 and leaves.
    if (--boat->countdown > 0) {
        if (town->buildStage >= DOCK_STAGE_LAUNCH)
            Dock_Launch(boat);
        return;
    }
    if (town->buildStage >= DOCK_STAGE_LAUNCH) {
        Dock_Leave(boat, boat->placeIndex);
        if (IsPlayers(boat))
            SndEvent_PlayAlert(8, 34, 0, boat->head.x, boat->head.y, slot);
        return;
    }
    // A stage below the keel jumps straight to planked; otherwise the stage goes up one, through
    // keel, planked, hull and launch.
    town->buildStage = static_cast<u8>(town->buildStage < DOCK_STAGE_KEEL ? DOCK_STAGE_PLANKED
                                                                          : town->buildStage + 1);
    Dock_SetStageSprite(boat, town->buildStage);
    if (town->buildStage == DOCK_STAGE_LAUNCH && IsPlayers(boat))
        PlayAtBoat(boat, 6, 1);
    // A stage length under 1 is raised to 1 so that the stage still ends.
    boat->countdown = town->stageLength < 1 ? 1 : town->stageLength;
}

// One pixel along the slip toward the target while the water probed ahead
// is free; true once the target is reached. The launch sounds 50 pixels short.
static bool Slide(i32* c, i32 target, i32 step, bool aheadFree, bool* sound)
{
    // Arrival counts overshoot too, judged in the direction of the step.
    auto arrived = [&] { return step < 0 ? *c <= target : *c >= target; };
    // A blocked probe leaves the boat in place and returns false, so Dock_Launch waits with
    // countdown 2. The sound flag is set only on the exact pixel 50 short: going east to target
    // 500, at x = 450.
    if (!arrived() && aheadFree) {
        *c += step;
        *sound = *c == target - step * DOCK_SOUND_DISTANCE;
    }
    return arrived();
}

void Dock_Launch(BoatRecord* boat)
{
    TownRecord* town = DockTown(boat);
    if (!town)
        return;
    i32 dx = 0, dy = 0;
    Town_DockPoint(boat->placeIndex, &dx, &dy);
    i32& x = boat->head.x;
    i32& y = boat->head.y;
    bool sound = false, done = false;
    switch (town->kind) {
    // Each kind slides along one axis toward the dock point, probing the water a kind-specific
    // distance ahead on the dock point's other coordinate; south and any other kind slide down.
    case TOWN_KIND_WEST: done = Slide(&x, dx, -1, Town_IsFreeWaterAt(x - 50, dy), &sound); break;
    case TOWN_KIND_EAST: done = Slide(&x, dx, 1, Town_IsFreeWaterAt(x + 30, dy), &sound); break;
    case TOWN_KIND_NORTH: done = Slide(&y, dy, -1, Town_IsFreeWaterAt(dx, y - 64), &sound); break;
    default: done = Slide(&y, dy, 1, Town_IsFreeWaterAt(dx, y + 50), &sound); break;
    }
    if (sound && IsPlayers(boat))
        PlayAtBoat(boat, 6, 2);
    boat->countdown = done ? 1 : 2;
}

void Dock_Leave(BoatRecord* boat, i32 t)
{
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot) || !Town_IsMapTown(t))
        return;
    TownRecord& town = TownTable[t];
    // The guard point becomes the launch position.
    Order_SetGuardPoint(boat, boat->head.x, boat->head.y);
    boat->motionState = MOTION_IDLE;
    boat->placeKind = PLACE_TOWN;
    boat->placeIndex = t;
    boat->position = {static_cast<float>(boat->head.x), static_cast<float>(boat->head.y)};
    // A current target equal to the position leaves no pending move.
    boat->currentTarget = boat->position;
    town.drydockBoat = -1;
    boat->shown = boat->shownBeforeDock;
    // The deselection on entering kept a player's selectable flag aside:
    // out of the drydock it is a boat like the others.
    if (IsPlayers(boat) && !boat->selectable)
        boat->selectable = boat->selectableCopy;
    // Sight and occupancy come back only once the position is final, reversing their removal on
    // entry.
    Fow_ShipSightOn(slot);
    Occupancy_PlaceBoat(slot);
    // Freeing the building lets Dock_Enter accept the next boat.
    town.buildings[BUILDING_DRYDOCK].state = 0;
}
