/*
 * Moves each boat one tick at a time through a small state machine. MOTION_START and
 * MOTION_SAILING recompute speed from wind and sail level. The moving states advance the boat
 * along Nav's waypoints, stepping the heading once per BOATMOVE_TURN_TICKS turn ticks. A step that
 * would touch another hull switches to MOTION_SIDESTEP, which reissues the path when its countdown
 * runs out. With a map loaded, a boat left on land is pushed off along the coast normal or back to
 * the tick's start. Moves keep head.x and head.y on the truncated position and carry the fog sight
 * disc along. Sails follow a tick counter that changes level at multiples of TRICEUPSPEED.
 */
#include "sea/boatmove.h"

#include <cmath>

#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/ini.h"
#include "interface/dash.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/heading.h"
#include "sea/nav.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "sound/sndevent.h"

// Ticks per sail level: levels 1 and 2 sit at one and two times this value. Set by
// BoatMove_LoadSailSpeed.
i32 TRICEUPSPEED = 40;
i32 LENGTHBETWEENBOATS = 40;
i32 CreakThrottle = 0;

namespace {

// While turning, the boat moves at 0.3 of its speed along its current heading, so speed 5 gives
// 1.5 px.
constexpr float TURNING_SPEED = 0.3f;

i32 TruncatePixel(float v) { return static_cast<i32>(v); }

void SyncPixel(BoatRecord* boat)
{
    boat->head.x = TruncatePixel(boat->position.x);
    boat->head.y = TruncatePixel(boat->position.y);
}

bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }

const MapCell* CellUnder(Vector2 p)
{
    if (p.x < 0 || p.y < 0)
        return nullptr;
    return World_CellAt(TruncatePixel(p.x) >> 5, TruncatePixel(p.y) >> 5);
}

// Off the map counts as land: a boat never goes there.
bool MarkedAt(Vector2 p)
{
    const MapCell* cell = CellUnder(p);
    return !cell || (*cell & CELL_LAND);
}

i32 CellIndexOf(Vector2 p)
{
    const MapCell* cell = CellUnder(p);
    return cell ? static_cast<i32>(cell - MapGrid) : -1;
}

bool FogTracks(const BoatRecord* boat)
{
    if (!DisplaySwitches.fogOfWar && !DisplaySwitches.oldMap)
        return false;
    // Only the player's boats, and boats the player's nation has sighted, move the fog. They do so
    // only when fog of war or the old map is shown.
    return IsPlayers(boat) || (boat->sightingMask & (1u << (PlayerNation & 31)));
}

void MoveSightDisc(BoatRecord* boat, i32 oldIndex, i32 newIndex)
{
    if (oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || !FogTracks(boat))
        return;
    i32 r = Fow_BoatRadius(boat->type);
    Fow_HideDisc(oldIndex % MapWidth, oldIndex / MapWidth, r);
    i32 cx = newIndex % MapWidth, cy = newIndex / MapWidth;
    // The square of side 2R + 3 round the new cell, kept within cells 1 .. size - 2.
    i32 x0 = cx - r - 1, y0 = cy - r - 1, x1 = x0 + 2 * r + 2, y1 = y0 + 2 * r + 2;
    // x1 was taken from x0 before clamping. With r = 3 at cx = 2, x0 = -2 and x1 = 6, so after
    // clamping the revealed box is columns 1 to 6, a width of 6.
    if (x0 < 1) x0 = 1;
    if (y0 < 1) y0 = 1;
    if (x1 > MapWidth - 2) x1 = MapWidth - 2;
    if (y1 > MapHeight - 2) y1 = MapHeight - 2;
    if (x1 < x0 || y1 < y0)
        return;
    Fow_RevealDisc(cx, cy, r, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    Fow_RedrawMiniMap(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void AskCreak(BoatRecord* boat)
{
    if (!IsPlayers(boat) || (boat->heading != 0 && boat->heading != 5 && boat->heading != 10))
        return;
    // A creak plays, then the next two qualifying calls only count down, so one qualifying call in
    // three plays. Every third creak played takes the other effect variant.
    if (CreakThrottle == 0) {
        static i32 creaks = 0;
        SndEvent_PlayEffectAtWorld(8, ++creaks % 3 == 0 ? 8 : 9, 0, boat->head.x, boat->head.y);
        CreakThrottle = 2;
    } else {
        --CreakThrottle;
    }
}

void AfterTurn(BoatRecord* boat)
{
    BoatSprite_UpdateFrames(boat);
    Select_MarkerFollow(boat);
    AskCreak(boat);
}

// Out of a marked cell along the coast normal; a cell without one sends the
// boat back to where it stood when the tick began.
void PushOffLand(BoatRecord* boat, Vector2 normal, Vector2 tickStart)
{
    if (!MarkedAt(boat->position))
        return;
    i32 oldIndex = CellIndexOf(boat->position);
    Vector2 p = boat->position;
    bool moved = false;
    if (normal.x != 0 || normal.y != 0) {
        // Steps along the normal up to BOATMOVE_PUSH_LIMIT times while still on land, stopping
        // before a step that would leave the map.
        for (i32 i = 0; i < BOATMOVE_PUSH_LIMIT && MarkedAt(p); ++i) {
            Vector2 next{p.x + normal.x, p.y + normal.y};
            if (!CellUnder(next))
                break;
            p = next;
            moved = true;
        }
    }
    // If the boat is still on land after the push, or there was no normal, it goes back to the
    // tick's starting point.
    if (MarkedAt(p)) {
        p = tickStart;
        moved = true;
    }
    if (!moved)
        return;
    Occupancy_MoveBoat(boat, p);
    boat->position = p;
    SyncPixel(boat);
    boat->orderTicks = ORDER_UNTIL_FINISHED + 1;
    MoveSightDisc(boat, oldIndex, CellIndexOf(p));
}

// Boats whose current sidestep has already changed sides to keep off the
// land, by slot. Motion memory only: it is not part of the boat record, so
// saved games do not carry it, and a new sidestep forgets it.
bool SidestepSideChanged[BOAT_SLOTS];

bool HasChangedSide(const BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    return slot >= 0 && slot < BOAT_SLOTS && SidestepSideChanged[slot];
}

void NoteSideChanged(const BoatRecord* boat, bool changed)
{
    i32 slot = Boattab_SlotOf(boat);
    if (slot >= 0 && slot < BOAT_SLOTS)
        SidestepSideChanged[slot] = changed;
}

// Where one tick of sidestepping to that side takes the boat: off the
// diagonal ahead, backed off along the direction when the hulls lie closer
// than the spacing.
Vector2 SidestepPoint(const BoatRecord* boat, i32 side, const BoatRecord* them)
{
    // Worked, with direction (1, 0): side 0 moves to (+1, +1) and side 1 to (+1, -1). Within
    // LENGTHBETWEENBOATS of the other hull the forward part is taken back, leaving (0, +1) or (0,
    // -1).
    float dx = boat->direction.x, dy = boat->direction.y;
    Vector2 p = boat->position;
    if (side == 0) {
        p.x += dx - dy;
        p.y += dy + dx;
    } else {
        p.x += dy + dx;
        p.y += dy - dx;
    }
    if (them && Occupancy_Distance(boat->head.x - them->head.x, boat->head.y - them->head.y) <
                    LENGTHBETWEENBOATS) {
        p.x -= dx;
        p.y -= dy;
    }
    return p;
}

void StartSidestep(BoatRecord* boat, i32 other)
{
    const BoatRecord* them = Boattab_Boat(other);
    // The side and countdown are chosen only on entering the sidestep. Later touches during the
    // same sidestep keep them.
    if (boat->motionState != MOTION_SIDESTEP) {
        boat->motionState = MOTION_SIDESTEP;
        boat->countdown = 0;
        NoteSideChanged(boat, false);
        i32 bearing = boat->heading;
        if (them) {
            Vector2 to;
            Vector_UnitTo(boat->position, them->position, &to);
            bearing = Heading_FromVector(to);
        }
        // The side follows which way the other boat's bearing lies from the boat's own course: a
        // difference of 0 or more gives side 1. With no other boat, the boat's own heading stands
        // in for the bearing.
        boat->sidestepSide = Heading_Diff(Heading_FromVector(boat->direction), bearing) >= 0 ? 1 : 0;
    }
    Vector2 p = SidestepPoint(boat, boat->sidestepSide, them);
    // A side that runs onto the land would hold the boat on its pixel for
    // the whole sidestep, and the next touch would send it the same way:
    // it takes the other side once, for the rest of this sidestep.
    if (MarkedAt(p) && !HasChangedSide(boat)) {
        i32 otherSide = boat->sidestepSide ? 0 : 1;
        Vector2 q = SidestepPoint(boat, otherSide, them);
        if (!MarkedAt(q)) {
            boat->sidestepSide = static_cast<i8>(otherSide);
            NoteSideChanged(boat, true);
            p = q;
        }
    }
    if (MarkedAt(p)) {   // never sidestep onto the land
        p.x = static_cast<float>(boat->head.x);
        p.y = static_cast<float>(boat->head.y);
    }
    boat->position = p;
    SyncPixel(boat);
    Select_MarkerFollow(boat);
}

} // namespace

void BoatMove_ForgetSidesteps()
{
    for (bool& changed : SidestepSideChanged)
        changed = false;
}

void BoatMove_LoadSailSpeed()
{
    i32 ticks = Ini_GetInt("NAVIGATION", "TRICEUPSPEED", 40, &GameplayIni);
    // Twice the value must still be a tick count.
    TRICEUPSPEED = ticks < 1 ? 1 : ticks > BOATMOVE_MAX_SAIL_TICKS ? BOATMOVE_MAX_SAIL_TICKS : ticks;
}

// The player's shown boat sailing off from a town: a site page gives way to
// the boat page, and the site buttons go.
static void LeaveSitePage(const BoatRecord* boat)
{
    // Acts only for the boat the selection list shows, of the player's nation, with placeKind 1 to
    // 3. count is checked before indexing.
    if (SelectionList.count == 0 || SelectionList.boats[SelectionList.current] != boat)
        return;
    if (boat->nation != PlayerNation || boat->placeKind < 1 || boat->placeKind > 3)
        return;
    switch (DashMode) {
    case DASH_OVERVIEW: case DASH_BOAT: case DASH_HOLD: case DASH_TOWNS_LIST: case DASH_SAILS:
        break;
    default:
        Dash_ShowBoatPage();
    }
    Dash_SetSiteButtons(0, 0);
}

// A boat pushed onto a coast line (a sidestep off another hull, a pass)
// finds no path from there: it sails first to the nearest navigable cell
// beside it, and on from that cell's centre.
static i32 PathFromBeside(BoatRecord* boat, Vector2 to)
{
    if (!MapGrid || World_IsNavigable(boat->position) || boat->position.x < 0 || boat->position.y < 0)
        return 0;
    i32 cx = static_cast<i32>(boat->position.x) >> 5, cy = static_cast<i32>(boat->position.y) >> 5;
    Vector2 best = {};
    float bestDistance = -1;
    // Looks at the centres of the eight neighbours, at cell * 32 + 16, skipping the boat's own
    // cell. From (100, 70), in cell (3, 2), they run from (80, 48) to (144, 112). The strict <
    // keeps the first of equal distances in scan order.
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) {
            Vector2 c = {static_cast<float>((cx + dx) * 32 + 16), static_cast<float>((cy + dy) * 32 + 16)};
            float d = Nav_DistSq(boat->position, c);
            if ((dx || dy) && World_IsNavigable(c) && (bestDistance < 0 || d < bestDistance)) {
                best = c;
                bestDistance = d;
            }
        }
    if (bestDistance < 0 || !Nav_FindPath(boat, best, to, 1))
        return 0;
    return Nav_ListPush(best);   // the last point listed is sailed to first
}

void BoatMove_SetDestination(BoatRecord* boat, float x, float y)
{
    boat->finalDestination = {x, y};
    boat->replanOnArrival = 0;
    // A direct path is tried first, then one from the navigable cell beside. If both fail,
    // Nav_TryAlternative is used and pathFailed is set.
    if (Nav_FindPath(boat, boat->position, {x, y}, 1) || PathFromBeside(boat, {x, y})) {
        boat->pathFailed = 0;
    } else {
        Nav_TryAlternative(boat);
        boat->pathFailed = 1;
    }
    boat->givenDestination = {x, y};
    // The boat restarts from MOTION_START with its sail target taken from sailSetting, then takes
    // its first waypoint from the copied list.
    boat->motionState = MOTION_START;
    BoatMove_SetSailTarget(boat, boat->sailSetting);
    Nav_CopyWaypoints(boat);
    Nav_NextWaypoint(boat);
    boat->atTown = 0;
    LeaveSitePage(boat);
}

void BoatMove_Stop(BoatRecord* boat)
{
    // currentTarget becomes the position and the sail target becomes 0, so BoatMove_UpdateSails
    // brings the sails down tick by tick, not at once.
    boat->currentTarget = boat->position;
    boat->motionState = MOTION_IDLE;
    boat->waypointCount = 0;
    boat->moving = 0;
    BoatMove_SetSailTarget(boat, 0);
    boat->replanOnArrival = 0;
}

void BoatMove_Reissue(BoatRecord* boat)
{
    // Used when a sidestep's countdown runs out. It plans again from where the sidestep left the
    // boat: to waypoints[0] while any remain, else to currentTarget if moving is set. With
    // neither, nothing is replanned.
    if (boat->waypointCount > 0)
        BoatMove_SetDestination(boat, boat->waypoints[0].x, boat->waypoints[0].y);
    else if (boat->moving)
        BoatMove_SetDestination(boat, boat->currentTarget.x, boat->currentTarget.y);
}

void BoatMove_Replan(BoatRecord* boat)
{
    boat->replanOnArrival = 0;
    if (!Nav_FindPath(boat, boat->position, boat->finalDestination, 1))
        Nav_TryAlternative(boat);
    Nav_CopyWaypoints(boat);
    Nav_NextWaypoint(boat);
}

void BoatMove_Update(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    if (WindState.changed && boat->motionState == MOTION_SAILING)
        boat->motionState = MOTION_START;
    BoatMove_UpdateState(boat);
}

void BoatMove_UpdateState(BoatRecord* boat)
{
    // The coast normal is read at the tick's starting position, before the move, and PushOffLand
    // uses it afterwards.
    Vector2 tickStart = boat->position;
    Vector2 normal{0, 0};
    float pos[2] = {boat->position.x, boat->position.y};
    float n[2] = {0, 0};
    if (MapGrid && World_CoastNormal(pos, n))
        normal = {n[0], n[1]};
    switch (boat->motionState) {
    case MOTION_START:
        boat->speed = static_cast<i8>(BoatMove_ComputeSpeed(boat));
        boat->motionState = MOTION_SAILING;
        BoatMove_Advance(boat);
        break;
    case MOTION_SAILING:
        boat->speed = static_cast<i8>(BoatMove_ComputeSpeed(boat));
        BoatMove_Advance(boat);
        break;
    case MOTION_SIDESTEP:
        BoatMove_Advance(boat);
        // Advance may have stopped the boat, so only a boat still sidestepping counts down. The
        // path is reissued on the first tick after the countdown reaches BOATMOVE_SIDESTEP_TICKS.
        // Speed is not recomputed while sidestepping.
        if (boat->motionState == MOTION_SIDESTEP) {
            if (boat->countdown < BOATMOVE_SIDESTEP_TICKS)
                ++boat->countdown;
            else
                BoatMove_Reissue(boat);
        }
        break;
    default:
        break;
    }
    if (MapGrid)
        PushOffLand(boat, normal, tickStart);
}

i32 BoatMove_ComputeSpeed(const BoatRecord* boat)
{
    i32 s = boat->sailLevel;
    if (s == 0)
        return 0;
    // Worked, old method: level 2, strength 64 and factor 256 give (4 x 64 x 256) >> 13 = 65536 /
    // 8192 = 8.
    i64 v = Wind_SpeedFactor(boat->type, boat->heading, s);
    // In 64 bits: a strength or factor from an edited file must not wrap.
    i64 speed = BoatNewSpeedMethod ? v : ((s + 2) * i64(WindState.strength) * v) >> 13;
    if (speed > BOATMOVE_MAX_SPEED)
        return BOATMOVE_MAX_SPEED;
    // Below 1 from odd table values would sail a boat backwards.
    return speed < 1 ? 1 : static_cast<i32>(speed);
}

void BoatMove_Advance(BoatRecord* boat)
{
    if (boat->waypointCount > 0) {
        // Arrival means a Manhattan distance under BOATMOVE_ARRIVAL. With waypoints left, the next
        // one is taken. At the last point a moving boat stops, or replans when replanOnArrival is
        // set.
        if (Vector_Manhattan(boat->position, boat->currentTarget) < BOATMOVE_ARRIVAL)
            Nav_NextWaypoint(boat);
    } else if (boat->moving &&
               Vector_Manhattan(boat->position, boat->currentTarget) < BOATMOVE_ARRIVAL) {
        if (!boat->replanOnArrival) {
            BoatMove_Stop(boat);
            return;
        }
        BoatMove_Replan(boat);
    }
    if (boat->motionState == MOTION_IDLE)
        return;
    if (boat->heading != boat->targetHeading)
        BoatMove_TurnStep(boat);
    i32 oldIndex = CellIndexOf(boat->position);
    BoatMove_Step(boat);
    MoveSightDisc(boat, oldIndex, CellIndexOf(boat->position));
}

i32 BoatMove_Step(BoatRecord* boat)
{
    // The step follows the direction plus the separation push. When that vector's heading differs
    // from the boat's, the boat is still turning.
    Vector2 d{boat->direction.x + boat->separation.x, boat->direction.y + boat->separation.y};
    bool turning = boat->heading != Heading_FromVector(d);
    Vector2 candidate;
    if (!turning) {
        candidate = {boat->position.x + d.x * boat->speed, boat->position.y + d.y * boat->speed};
    } else {
        const Vector2& u = HeadingTable[boat->heading & 15];
        float v = boat->speed * TURNING_SPEED;
        candidate = {boat->position.x + u.x * v, boat->position.y + u.y * v};
    }
    i32 other = -1;
    // A touch with another boat moves nothing and returns 0, and a sidestep starts or continues
    // instead.
    if (Occupancy_Probe(boat, candidate, &other) & PROBE_TOUCHES_BOAT) {
        // A grapple on that contact has stopped the boat: it stays held
        // where it lies instead of stepping aside.
        if (boat->motionState != MOTION_IDLE)
            StartSidestep(boat, other);
        return 0;
    }
    Occupancy_MoveBoat(boat, candidate);
    boat->position = candidate;
    SyncPixel(boat);
    Vector_UnitTo(boat->position, boat->currentTarget, &boat->direction);
    if (turning)
        boat->targetHeading = static_cast<u8>(Heading_FromVector(boat->direction));
    Select_MarkerFollow(boat);
    return 1;
}

void BoatMove_TurnStep(BoatRecord* boat)
{
    // Measures the clockwise distance modulo 16. More than half a turn goes anticlockwise, and
    // exactly 8 goes clockwise. From heading 2 to 14, (14 - 2) & 15 = 12, so the boat takes four
    // anticlockwise steps.
    i32 d = (boat->targetHeading - boat->heading) & 15;
    if (d > 8)
        BoatMove_TurnAnticlockwise(boat);
    else
        BoatMove_TurnClockwise(boat);
}

void BoatMove_TurnClockwise(BoatRecord* boat)
{
    i32 before = boat->turnCounter;
    i32 counter = before + 1;
    // The heading steps once the counter reaches BOATMOVE_TURN_TICKS. A counter left at -1 by an
    // anticlockwise tick makes this first clockwise tick step at once.
    if (counter >= BOATMOVE_TURN_TICKS || (before == -1 && counter == 0)) {
        boat->turnCounter = 0;
        boat->heading = static_cast<u8>((boat->heading + 1) & 15);
        AfterTurn(boat);
        return;
    }
    boat->turnCounter = static_cast<i8>(counter);
}

void BoatMove_TurnAnticlockwise(BoatRecord* boat)
{
    i32 before = boat->turnCounter;
    i32 counter = before - 1;
    if (counter <= -BOATMOVE_TURN_TICKS || (before == 1 && counter == 0)) {
        boat->turnCounter = 0;
        boat->heading = static_cast<u8>((boat->heading + 15) & 15);
        AfterTurn(boat);
        return;
    }
    boat->turnCounter = static_cast<i8>(counter);
}

i32 BoatMove_IsOnHeading(const BoatRecord* boat) { return boat->heading == boat->targetHeading; }

void BoatMove_SetSailTarget(BoatRecord* boat, i32 level) { boat->sailTicksTarget = level * TRICEUPSPEED; }

void BoatMove_SetSailSetting(BoatRecord* boat, i32 level)
{
    boat->sailSetting = level;
    Dash_RefreshSailPage(boat);
    BoatMove_SetSailTarget(boat, level);
}

i32 BoatMove_MaxSailLevel(const BoatRecord* boat)
{
    if (!BoatLimits || boat->type >= BoatTypeCount)
        return 2;
    const BoatTypeLimits& limits = BoatLimits[boat->type];
    // Halves use integer division: with a hull limit of 101, 50 is the lowest hull still allowed
    // full sail.
    return boat->hull < limits.hull / 2 || boat->sails < limits.sails / 2 ? 1 : 2;
}

static void ChangeSailLevel(BoatRecord* boat, i32 level)
{
    boat->sailLevel = static_cast<i8>(level);
    BoatMove_UpdateSailSprite(boat);
}

void BoatMove_UpdateSails(BoatRecord* boat)
{
    // Moves one tick per call toward the target, and levels change only when the count equals 0,
    // TRICEUPSPEED or twice it. With 40, raising from 0 to 80 reaches level 1 at 40, playing the
    // sound for the player's boats, and level 2 at 80.
    if (boat->sailTicks < boat->sailTicksTarget)
        ++boat->sailTicks;
    else if (boat->sailTicks > boat->sailTicksTarget)
        --boat->sailTicks;
    if (boat->sailTicks == 0 && boat->sailLevel != 0) {
        ChangeSailLevel(boat, 0);
    } else if (boat->sailTicks == TRICEUPSPEED && boat->sailLevel != 1) {
        ChangeSailLevel(boat, 1);
        if (IsPlayers(boat))
            SndEvent_PlayEffectAtWorld(8, 4, 0, boat->head.x, boat->head.y);
    } else if (boat->sailTicks == 2 * TRICEUPSPEED && boat->sailLevel != 2) {
        ChangeSailLevel(boat, 2);
    }
    if (boat->sailTicks == boat->sailTicksTarget)
        BoatMove_ClampSailLevel(boat);
}

void BoatMove_SetSailLevel(BoatRecord* boat, i32 level)
{
    i32 max = BoatMove_MaxSailLevel(boat);
    if (level > max)
        level = max;
    if (level < 0)
        level = 0;
    ChangeSailLevel(boat, level);
    boat->sailTicks = level * TRICEUPSPEED;
}

void BoatMove_ClampSailLevel(BoatRecord* boat)
{
    if (boat->sailLevel > BoatMove_MaxSailLevel(boat))
        BoatMove_SetSailLevel(boat, boat->sailLevel);
}

void BoatMove_LowerSailLevel(BoatRecord* boat)
{
    if (boat->sailLevel > 0)
        BoatMove_SetSailLevel(boat, boat->sailLevel - 1);
}

void BoatMove_UpdateSailSprite(BoatRecord* boat)
{
    boat->sailVariant = boat->sailLevel < 2 ? boat->sailLevel : 2;
    BoatSprite_UpdateFrames(boat);
}

void BoatMove_Rock(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (boat)
        BoatMove_RockStep(boat);
}

i32 BoatMove_RockStep(BoatRecord* boat)
{
    i32 a = boat->rockAmplitude;
    // Amplitude 0 means no rocking: the phase is returned unchanged and no frames are redrawn.
    if (a == 0)
        return boat->rockPhase;
    // Worked, amplitude 2, rising from phase 0: 1, 2, 1, 0, -1, -2, -1, 0. At each extreme the
    // direction turns and the phase steps back in the same tick, so a full swing takes 4a ticks.
    if (boat->rockDirection == 1) {
        if (boat->rockPhase < a) {
            ++boat->rockPhase;
        } else {
            boat->rockPhase = a - 1;
            boat->rockDirection = 0;
        }
    } else {
        if (boat->rockPhase > -a) {
            --boat->rockPhase;
        } else {
            boat->rockPhase = 1 - a;
            boat->rockDirection = 1;
        }
    }
    BoatSprite_UpdateFrames(boat);
    return boat->rockPhase;
}
