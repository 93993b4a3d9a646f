/*
 * Gives each order kind its start, finished test and step handlers and fills OrderHandlerTable
 * with them in OrderHandler_Install, which must run before any order is dispatched. The handlers
 * share per-boat fields: orderTarget, orderDestination (the point Order_Arrived measures),
 * orderSubState, orderSteps, the guard point and commandMode. A common pattern is that sub-state 0
 * sets a movement destination, 1 waits for arrival, and a later value or the finished test ends
 * the order. Helpers in the anonymous namespace answer questions about towns, idle neighbours and
 * targets, and ArriveAtTown sends a boat into trade docking or town arrival.
 */
#include "sea/orderhandler.h"

#include <cmath>
#include <cstdlib>

#include "campaign/arrival.h"
#include "campaign/mission.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "sea/bgtir.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/nav.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/proximity.h"
#include "sea/route.h"
#include "sea/session.h"
#include "sea/supply.h"
#include "sea/world.h"
#include "sound/sndevent.h"

namespace {

// The distance is the sum of the absolute axis differences, truncated to an integer: from (10,10)
// to (13.5,7) it is 3.5 + 3 = 6.5, which gives 6.
i32 Manhattan(Vector2 a, float x, float y) { return static_cast<i32>(std::fabs(a.x - x) + std::fabs(a.y - y)); }

bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }
bool ShownPlayers(const BoatRecord* boat) { return IsPlayers(boat) && boat->shown; }
i32 SlotOf(const BoatRecord* boat) { return Boattab_SlotOf(boat); }

// In a town's waters (town, merchant port or lair).
bool AtTownPlace(const BoatRecord* boat)
{
    // Every place kind numbered from PLACE_TOWN through PLACE_LAIR counts, so these kinds must
    // stay consecutive in their enum.
    return boat->placeKind >= PLACE_TOWN && boat->placeKind <= PLACE_LAIR;
}

// A town is valid only below both the mission's town count and the table size. OwnerOf gives 0 for
// any other index, so callers that need a real owner also test IsMapTown.
bool IsMapTown(i32 town) { return town >= 0 && town < MapTownCount && town < TOWN_SLOTS; }
i32 OwnerOf(i32 town) { return IsMapTown(town) ? TownTable[town].owner : 0; }

// A target word naming a boat slot; the record only while it is afloat.
bool NamesSlot(i32 target) { return target >= 0 && target < BOAT_SLOTS; }

void SetDestination(BoatRecord* boat, Vector2 p)
{
    // orderDestination has to follow every movement destination, because Order_Arrived measures
    // against it and not against the movement target.
    boat->orderDestination = p;
    BoatMove_SetDestination(boat, p.x, p.y);
}

void GuardWhereItIs(BoatRecord* boat)
{
    // The guard point is taken from the head's integer coordinates, not from the float position.
    Order_SetGuardPoint(boat, boat->head.x, boat->head.y);
}

void ClearOrderedTarget(BoatRecord* boat, i32 target)
{
    // A different ordered target is left untouched.
    if (boat->orderedTarget == target)
        boat->orderedTarget = -1;
}

u32 TopPriority(const BoatRecord* boat)
{
    const BoatBehaviour* top = Order_Top(SlotOf(boat));
    // An empty stack reads as PRIORITY_FREE.
    return top ? top->priority : PRIORITY_FREE;
}

void TargetLostAlert(BoatRecord* boat)
{
    SndEvent_PlayAlert(8, 15, 0, boat->head.x, boat->head.y, SlotOf(boat));
}

// A player's boat keeps track of when it last saw its target.
void NoteTargetSeen(BoatRecord* boat, i32 target)
{
    // Only player boats record sightings, and only while the target is faded in. The frame stored
    // here is what HiddenTooLong measures from.
    if (IsPlayers(boat) && Boat_IsFadedIn(target))
        boat->targetSeenFrame = FrameCounter;
}

bool HiddenTooLong(const BoatRecord* boat)
{
    // The subtraction is done in 64 bits so the difference cannot overflow 32-bit arithmetic.
    return static_cast<i64>(FrameCounter) - boat->targetSeenFrame > ORDER_HIDDEN_FRAMES;
}

bool FarApart(const BoatRecord* a, const BoatRecord* b)
{
    // This is a box test, not a circle: the two boats are far apart as soon as either axis alone
    // exceeds ORDER_TARGET_RANGE.
    return std::abs(a->head.x - b->head.x) > ORDER_TARGET_RANGE ||
           std::abs(a->head.y - b->head.y) > ORDER_TARGET_RANGE;
}

// The sailing behaviours of a computer boat that plans its own trade.
bool TradesOnItsOwn(const BoatRecord* boat)
{
    // Only a computer boat with just its base behaviour and no armada qualifies.
    return !IsPlayers(boat) && boat->behaviourCount == 1 && boat->armada == -1;
}

bool HostileTown(const BoatRecord* boat, i32 town)
{
    i32 owner = OwnerOf(town);
    // Towns of the merchant nation are never hostile. An invalid town yields owner 0, but the
    // IsMapTown check already makes the result false.
    return IsMapTown(town) && owner != ORDER_MERCHANT_NATION && Reput_AtWar(boat->nation, owner);
}

// A point beside an idle friend is as good as its own position: the boat
// does not push into it.
bool IdleNeighbourAt(const BoatRecord* boat, float x, float y)
{
    float dx = x - boat->position.x, dy = y - boat->position.y;
    // Points outside the neighbour radius, with no occupancy map, or at negative coordinates are
    // rejected before the shift, so a cell index is never built from a negative value.
    if (dx * dx + dy * dy >= static_cast<float>(ORDER_NEIGHBOUR_SQ) || !OccupancyMap || x < 0 || y < 0)
        return false;
    // Cells are 32 pixels wide, so x = 100 lies in cell 3.
    i32 cx = static_cast<i32>(x) >> 5, cy = static_cast<i32>(y) >> 5;
    if (cx >= MapWidth || cy >= MapHeight)
        return false;   // off the map: no boat there
    // The occupancy word holds a class and an index. For any class other than one boat or several
    // boats, otherSlot stays -1.
    u16 word = OccupancyMap[cy * MapWidth + cx];
    i32 slot = SlotOf(boat), otherSlot = -1;
    if ((word & OCC_CLASS_MASK) == OCC_ONE_BOAT) {
        otherSlot = word & OCC_INDEX_MASK;
    } else if ((word & OCC_CLASS_MASK) == OCC_SEVERAL_BOATS) {
        // The asker's own block shares the cell: one other boat listed is one boat.
        i32 record = word & OCC_INDEX_MASK;
        // Exactly two boats must share the cell: the asker and one other. Any other count means
        // there is no single neighbour to judge.
        if (Proximity_Count(record) != 2)
            return false;
        const ProximityCell& cell = ProximityGrid.cells[record];
        if (cell.slots[0] != slot && cell.slots[1] != slot)
            return false;
        // Whichever of the two listed slots is not the asker is the neighbour.
        otherSlot = cell.slots[0] == slot ? cell.slots[1] : cell.slots[0];
    }
    const BoatRecord* other = Boattab_Boat(otherSlot);
    // The boat itself never counts. The neighbour must be idle and not at war with the asker.
    return other && other != boat && other->motionState == MOTION_IDLE &&
           !Reput_AtWar(boat->nation, other->nation);
}

// The octagonal measure of the fight's side points.
i32 OctagonalDistance(i32 ax, i32 ay, i32 bx, i32 by)
{
    i32 a = std::abs(bx - ax), b = std::abs(by - ay);
    // The result is the average of half the axis sum and the larger axis. For axis gaps of 30 and
    // 40: (35 + 40) >> 1 = 37.
    return (((a + b) >> 1) + (a > b ? a : b)) >> 1;
}

// A boat or town reached on arrival sails on its own or docks.
void ArriveAtTown(BoatRecord* boat)
{
    // Shown player boats dock through trade. All other boats, hidden player boats included, go
    // through town arrival.
    if (ShownPlayers(boat))
        Trade_OnBoatDocked(boat);
    else
        Arrival_AtTown(boat);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared tests and helpers

i32 Order_Arrived(const BoatRecord* boat)
{
    // Arrival needs the Manhattan distance to be strictly below ORDER_ARRIVED.
    return Manhattan(boat->position, boat->orderDestination.x, boat->orderDestination.y) < ORDER_ARRIVED;
}

i32 Order_AtGuardPoint(const BoatRecord* boat)
{
    return Manhattan(boat->position, static_cast<float>(boat->guardX), static_cast<float>(boat->guardY)) <
           ORDER_ARRIVED;
}

BoatOrder* Order_Current(BoatRecord* boat)
{
    BoatBehaviour* top = Order_Top(SlotOf(boat));
    BoatOrder* orders = top ? Order_OrdersOf(top) : nullptr;
    // The result is null when the stack is empty, the entry has no order array, or current has run
    // past orderCount.
    return orders && top->current < top->orderCount ? &orders[top->current] : nullptr;
}

// Flee, contournement, fire and escort share this start: it only copies the order's target word
// into the boat.
void Order_StartTarget(BoatRecord* boat, BoatOrder* order) { boat->orderTarget = order->target; }

// Moves the base behaviour past its current stop. A road order skips to its next point and a town
// order advances the behaviour; any other order is left alone.
void Order_SkipBaseStop(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->behaviourCount < 1)
        return;
    BoatBehaviour* base = &boat->behaviours[0];
    BoatOrder* orders = Order_OrdersOf(base);
    if (!orders || base->current >= base->orderCount)
        return;
    BoatOrder& stop = orders[base->current];
    if (stop.kind == ORDER_FOLLOWROAD) {
        i32 last = Route_PointCount(stop.target) - 1;
        // On a road of 5 points, last is 4: status 2 becomes 3 and status 4 wraps to 0.
        stop.status = stop.status >= last ? 0 : stop.status + 1;
    } else if (stop.kind == ORDER_GOTOTOWN) {
        Order_Advance(slot, base);
    }
}

void Battery_SetFromAim(BoatRecord* boat)
{
    auto range = [boat](Vector2 aim) {
        i32 d = Boat_DistanceTo(boat, aim);
        // The distance is clamped to 0..255 because it is stored in a byte.
        return static_cast<u8>(d < 0 ? 0 : d > 255 ? 255 : d);   // the range is a byte
    };
    // An aim x of -1 means that side has no aim. Its battery is then switched off and its stored
    // range left as it was.
    boat->leftBattery = boat->leftAim.x != -1.0f;
    if (boat->leftBattery)
        boat->leftRange = range(boat->leftAim);
    boat->rightBattery = boat->rightAim.x != -1.0f;
    if (boat->rightBattery)
        boat->rightRange = range(boat->rightAim);
}

i32 Battery_LinesOn(const BoatRecord* boat, Vector2 point)
{
    Vector2 to = {point.x - boat->position.x, point.y - boat->position.y};
    // Beyond BATTERY_REACH no side bears at all.
    if (Boat_DistanceTo(boat, point) >= BATTERY_REACH)
        return 0;
    i32 b = Heading_FromVector(to), h = boat->heading;
    i32 lines = 0;
    // Headings have 16 steps, so +4 and -4 are the two beams. A bearing within one step of a beam
    // counts: with heading 0, a bearing of 5 is one step from 4 and gives starboard.
    if (Util_Abs(Heading_Diff(h + 4, b)) <= 1)
        lines |= BATTERY_STARBOARD;
    if (Util_Abs(Heading_Diff(h - 4, b)) <= 1)
        lines |= BATTERY_PORT;
    return lines;
}

// ---------------------------------------------------------------------------
// GUARD

void OrderGuard_Step(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (!order)
        return;
    // Guarding sets commandMode 0, which the fight test reads as staying near the guard point.
    boat->commandMode = 0;
    // The order's target words hold the guard point. orderDestination is rebuilt from them every
    // tick, but movement is issued only when needed.
    boat->orderDestination = {static_cast<float>(order->target), static_cast<float>(order->targetY)};
    if (Order_AtGuardPoint(boat)) {
        // Sub-state 2 marks an arrival already handled, so town arrival runs once per arrival. It
        // runs only for boats in a town place that are not shown player boats.
        if (boat->orderSubState != 2 && AtTownPlace(boat) && !ShownPlayers(boat))
            Arrival_AtTown(boat);
        // The slot is looked up again because Arrival_AtTown may have sold the boat, and a sold
        // record must not be written.
        if (Boattab_Boat(SlotOf(boat)))   // the arrival may sell the boat
            boat->orderSubState = 2;
        return;
    }
    // Sub-state 1 means the boat is already sailing for the point, so movement is not issued again
    // each tick.
    if (boat->orderSubState == 1)
        return;
    if (IdleNeighbourAt(boat, boat->orderDestination.x, boat->orderDestination.y)) {
        // An idle friend by the guard point moves the guard point to where the boat already is,
        // instead of pushing into the friend.
        Order_SetGuardPoint(boat, static_cast<i32>(boat->position.x), static_cast<i32>(boat->position.y));
        return;
    }
    BoatMove_SetDestination(boat, boat->orderDestination.x, boat->orderDestination.y);
    boat->orderSubState = 1;
}

// A guard is the resting order of a FREE behaviour: it never ends.
i32 OrderGuard_IsDone(BoatRecord*) { return 0; }

// ---------------------------------------------------------------------------
// PARALELFIGHT

Vector2 OrderFight_SidePoint(const BoatRecord* boat, const BoatRecord* target)
{
    const float d = ORDER_SIDE_DISTANCE;
    float x = static_cast<float>(target->head.x), y = static_cast<float>(target->head.y);
    float dx = target->direction.x, dy = target->direction.y;
    // With direction as the target's heading vector, p[0] and p[1] lie abeam on either side, p[2]
    // lies ahead and p[3] astern.
    const Vector2 p[4] = {{x + d * dy, y - d * dx},
                          {x - d * dy, y + d * dx},
                          {x + d * dx, y + d * dy},
                          {x - d * dx, y - d * dy}};
    i32 dist[4];
    for (i32 k = 0; k < 4; ++k)
        dist[k] = OctagonalDistance(boat->head.x, boat->head.y, static_cast<i32>(p[k].x),
                                    static_cast<i32>(p[k].y));
    // A nearer beam point wins if it is navigable and more than 16 away. Otherwise the other beam
    // point is tried, then ahead and astern the same way. A boat already within 16 of p[0] is sent
    // to p[1].
    if (dist[0] < dist[1] && World_IsNavigable(p[0]) && dist[0] > 16)
        return p[0];
    if (World_IsNavigable(p[1]) && dist[1] >= 17)
        return p[1];
    if (dist[2] < dist[3] && World_IsNavigable(p[2]) && dist[2] >= 17)
        return p[2];
    if (World_IsNavigable(p[3]) && dist[3] >= 17)
        return p[3];
    // When no side point qualifies, the boat heads straight for the target.
    return target->position;
}

// The order restarts every 50 ticks so that its point follows the target;
// only its first start counts as seeing the target, or a hidden one would
// never be given up.
void OrderFight_Start(BoatRecord* boat, BoatOrder* order)
{
    boat->orderTarget = order->target;
    if (order->spare == 0) {
        boat->targetSeenFrame = FrameCounter;
        order->spare = 1;
    }
}

void OrderFight_Step(BoatRecord* boat)
{
    const BoatRecord* target = Boattab_Boat(boat->orderTarget);
    // When the target record is gone nothing is done here; the finished test ends the order.
    if (!target)
        return;
    // Sub-state 0 picks a side point and sails for it unless already there. Sub-state 1 waits for
    // arrival and then returns to 0, so the next tick picks a fresh point.
    if (boat->orderSubState == 0) {
        boat->orderDestination = OrderFight_SidePoint(boat, target);
        if (!Order_Arrived(boat))
            BoatMove_SetDestination(boat, boat->orderDestination.x, boat->orderDestination.y);
        boat->orderSubState = 1;
    } else if (boat->orderSubState == 1 && Order_Arrived(boat)) {
        boat->orderSubState = 0;
    }
}

i32 OrderFight_IsDone(BoatRecord* boat)
{
    i32 t = boat->orderTarget;
    // A target word that names no slot ends the order at once.
    if (!NamesSlot(t))
        return 1;
    NoteTargetSeen(boat, t);
    const BoatRecord* target = Boattab_Boat(t);
    if (target && target->nation == boat->nation) {   // taken by its own side
        // A player boat under commandMode 2 goes back to guarding where it is.
        if (IsPlayers(boat) && boat->commandMode == 2)
            GuardWhereItIs(boat);
        ClearOrderedTarget(boat, t);
        return 1;
    }
    // Computer boats stop only when the target is gone or beyond range on either axis.
    if (!IsPlayers(boat))
        return !target || FarApart(boat, target);
    if (!target) {
        ClearOrderedTarget(boat, t);
        if (boat->commandMode == 2)
            GuardWhereItIs(boat);
        return 1;
    }
    // A player boat in guard mode gives up once it has drifted out of range of its guard point on
    // either axis.
    if (boat->commandMode == 0 && (std::abs(boat->guardX - boat->head.x) > ORDER_TARGET_RANGE ||
                                   std::abs(boat->guardY - boat->head.y) > ORDER_TARGET_RANGE))
        return 1;
    if (boat->commandMode == 1) {
        // In escort mode guardX is read as the escorted boat's slot, and the fight ends once that
        // boat is far away.
        const BoatRecord* escorted = Boattab_Boat(boat->guardX);
        if (escorted && FarApart(boat, escorted))
            return 1;
    }
    if (!HiddenTooLong(boat))
        return 0;
    TargetLostAlert(boat);
    // The boat falls back to guarding only when its top behaviour has player priority.
    if (TopPriority(boat) == PRIORITY_PLAYER)
        GuardWhereItIs(boat);
    return 1;
}

// ---------------------------------------------------------------------------
// FLEE

i32 OrderFlee_Point(BoatRecord* boat)
{
    float sx = 0, sy = 0;
    i32 seen = 0;
    for (i32 s = 0; s < BOAT_SLOTS; ++s) {
        const BoatRecord* other = Boattab_Boat(s);
        // seenBoats packs 32 slots per word: slot 37 is bit 5 of word 1.
        if (!other || other->nation == boat->nation || !(boat->seenBoats[s >> 5] & (1u << (s & 31))))
            continue;
        sx += other->position.x;
        sy += other->position.y;
        ++seen;
    }
    // The flight starts from the mean position of the seen enemies. With none seen it is the
    // boat's own position, which makes the vector below zero.
    Vector2 centre = seen ? Vector2{sx / static_cast<float>(seen), sy / static_cast<float>(seen)}
                          : boat->position;
    i32 h = Heading_FromVector({boat->position.x - centre.x, boat->position.y - centre.y});
    i32 tries[17] = {h + 1};
    // Headings are tried alternately on each side of the heading away from the enemy, widening one
    // step at a time up to eight.
    for (i32 k = 1; k <= 8; ++k) {
        tries[2 * k - 1] = h + k;
        tries[2 * k] = h - k;
    }
    for (i32 heading : tries) {
        Vector2 p;
        // Masking with 15 keeps negative headings in range: -3 & 15 = 13.
        Heading_PointAt(boat->position, heading & 15, ORDER_FLEE_DISTANCE, &p);
        if (World_IsNavigable(p)) {
            boat->orderDestination = p;
            return 1;
        }
    }
    // With no navigable point, orderDestination keeps its old value, and the step still sails
    // there.
    return 0;
}

i32 OrderFlee_IsDone(BoatRecord* boat)
{
    // The boat keeps fleeing while any enemy guns bear on it.
    if (boat->enemyGuns != 0)
        return 0;
    // An independent computer boat then skips the base stop it was making for.
    if (!IsPlayers(boat) && boat->armada == -1 && boat->attackGroup == -1)
        Order_SkipBaseStop(SlotOf(boat));
    return 1;
}

void OrderFlee_Step(BoatRecord* boat)
{
    // A new flee point is chosen only on the first step or after arriving at the last one.
    if (boat->orderSubState != 0 && !Order_Arrived(boat))
        return;
    OrderFlee_Point(boat);
    BoatMove_SetDestination(boat, boat->orderDestination.x, boat->orderDestination.y);
    boat->orderSubState = 1;
}

// ---------------------------------------------------------------------------
// GOBOARDING

void OrderBoard_Start(BoatRecord* boat, BoatOrder* order)
{
    boat->orderSubState = 0;
    boat->orderTarget = order->target;
    // Starting to board counts as seeing the target for a player boat.
    NoteTargetSeen(boat, order->target);
}

void OrderBoard_Step(BoatRecord* boat)
{
    const BoatRecord* target = Boattab_Boat(boat->orderTarget);
    if (!target)
        return;
    // The boat aims at the target's position at that moment. A moving target is aimed at afresh
    // only after the boat arrives and the sub-state returns to 0.
    if (boat->orderSubState == 0) {
        SetDestination(boat, target->position);
        boat->orderSubState = 1;
    } else if (boat->orderSubState == 1 && Order_Arrived(boat)) {
        boat->orderSubState = 0;
    }
}

i32 OrderBoard_IsDone(BoatRecord* boat)
{
    i32 t = boat->orderTarget;
    if (!NamesSlot(t))
        return 1;
    NoteTargetSeen(boat, t);
    const BoatRecord* target = Boattab_Boat(t);
    if (target && target->nation != boat->nation) {
        // A computer boat never gives up an enemy here. A player boat gives up only after the
        // target has been hidden too long.
        if (!IsPlayers(boat) || !HiddenTooLong(boat))
            return 0;
        TargetLostAlert(boat);
        if (TopPriority(boat) == PRIORITY_PLAYER)
            GuardWhereItIs(boat);
        return 1;
    }
    // Sunk, or taken by its own side.
    ClearOrderedTarget(boat, t);
    // A player boat that is escorting (commandMode 1) does not switch to guarding.
    if (IsPlayers(boat) && boat->commandMode != 1)
        GuardWhereItIs(boat);
    return 1;
}

// ---------------------------------------------------------------------------
// CONTOURNEMENT

i32 OrderRound_PassPoint(BoatRecord* boat, const BoatRecord* target)
{
    Vector2 v = {target->position.x - boat->position.x, target->position.y - boat->position.y};
    // m is the larger axis of the vector to the target.
    float m = std::fmax(std::fabs(v.x), std::fabs(v.y));
    if (m == 0.0f)
        return 0;   // on top of it: nothing to pass
    // The side to pass on follows the sign of the heading difference. A difference of 0 keeps the
    // previous side.
    i32 diff = Heading_Diff(Heading_FromVector(v), target->heading);
    if (diff < 0)
        boat->sideFlag = 1;
    else if (diff > 0)
        boat->sideFlag = 0;
    // s * v has larger axis ORDER_PASS_DISTANCE. For v = (100,0) with a pass distance of 50, s is
    // 0.5 and side 1 gives q = (tx, ty + 50).
    float s = static_cast<float>(ORDER_PASS_DISTANCE) / m;
    Vector2 q = boat->sideFlag == 1 ? Vector2{target->position.x - s * v.y, target->position.y + s * v.x}
                                    : Vector2{target->position.x + s * v.y, target->position.y - s * v.x};
    // The destination is the midpoint between the boat and q, and it must be navigable.
    boat->orderDestination = {(q.x + boat->position.x) / 2, (q.y + boat->position.y) / 2};
    return World_IsNavigable(boat->orderDestination);
}

void OrderRound_Step(BoatRecord* boat)
{
    const BoatRecord* target = Boattab_Boat(boat->orderTarget);
    if (!target) {
        // Sub-state 3 means the pass is over, and the finished test reads it.
        boat->orderSubState = 3;
        return;
    }
    if (boat->orderSubState == 0 || boat->orderSubState == 1) {
        if (OrderRound_PassPoint(boat, target)) {
            BoatMove_SetDestination(boat, boat->orderDestination.x, boat->orderDestination.y);
            boat->orderSubState = 2;
            boat->orderSteps = 0;
        } else {
            boat->orderSubState = 3;
        }
    } else if (boat->orderSubState == 2 && ++boat->orderSteps >= ORDER_PASS_STEPS) {
        boat->orderSubState = 3;
    }
}

// Arrival counts once a pass point is set: the destination of the order
// before would end it at once.
i32 OrderRound_IsDone(BoatRecord* boat)
{
    if (!NamesSlot(boat->orderTarget))
        return 1;
    return boat->orderSubState == 3 || (boat->orderSubState == 2 && Order_Arrived(boat));
}

// ---------------------------------------------------------------------------
// GOTOPOINT

void OrderGotoPoint_Start(BoatRecord* boat, BoatOrder* order)
{
    float x = static_cast<float>(order->target), y = static_cast<float>(order->targetY);
    if (IdleNeighbourAt(boat, x, y)) {
        x = boat->position.x;
        y = boat->position.y;
        // The order's own words are rewritten so that a restart keeps the current position instead
        // of the crowded point.
        order->target = static_cast<i32>(x);
        order->targetY = static_cast<i32>(y);
    }
    SetDestination(boat, {x, y});
}

i32 OrderGotoPoint_IsDone(BoatRecord* boat)
{
    if (!Order_Arrived(boat))
        return 0;
    // The boat is stopped on arrival so it does not drift past the point.
    BoatMove_Stop(boat);
    return 1;
}

// ---------------------------------------------------------------------------
// GOTOTOWN

static bool AtThatTown(const BoatRecord* boat, i32 town)
{
    return AtTownPlace(boat) && boat->placeIndex == town;
}

// Inside the town's harbour box widened by a cell on each side: every point
// a harbour point is drawn from lies there.
static bool InHarbourOf(i32 town, Vector2 p)
{
    const TownRecord& t = TownTable[town];
    // Harbour bounds are in cells and are widened in 64 bits before conversion. With harbourX 10
    // and width 3, x must lie from the start of cell 9 up to the start of cell 14.
    auto pixel = [](i64 cell) { return static_cast<float>(cell * WORLD_CELL_PIXELS); };
    return p.x >= pixel(static_cast<i64>(t.harbourX) - 1) &&
           p.x < pixel(static_cast<i64>(t.harbourX) + t.harbourW + 1) &&
           p.y >= pixel(static_cast<i64>(t.harbourY) - 1) &&
           p.y < pixel(static_cast<i64>(t.harbourY) + t.harbourH + 1);
}

// The order starts again on the way whenever something passing takes the
// boat for a while (a broadside, a turn round a boat, a push off the
// coast). A fresh random point each time would send it off on a new way
// every few seconds, and a boat that fires on every reload then never gets
// anywhere: on the way the point it is sailing for is kept. Inside the
// harbour a fresh point is drawn, as at the first start: boats crowding one
// spot there then part instead of sidestepping round each other for good.
static bool StillSailingForHarbour(const BoatRecord* boat, i32 town)
{
    return InHarbourOf(town, boat->orderDestination) && !InHarbourOf(town, boat->position) &&
           !Order_Arrived(boat);
}

void OrderGotoTown_Start(BoatRecord* boat, BoatOrder* order)
{
    i32 town = order->target;
    boat->orderTarget = town;
    if (!IsMapTown(town))
        return;   // the finished test ends it
    i32 owner = OwnerOf(town);
    i32 x = boat->head.x, y = boat->head.y;
    bool stays = AtThatTown(boat, town) &&
                 (!Reput_AtWar(owner, boat->nation) || owner == ORDER_MERCHANT_NATION || IsPlayers(boat));
    if (stays) {
        x = static_cast<i32>(boat->position.x);
        y = static_cast<i32>(boat->position.y);
    } else if (StillSailingForHarbour(boat, town)) {
        x = static_cast<i32>(boat->orderDestination.x);
        y = static_cast<i32>(boat->orderDestination.y);
    } else {
        Town_RandomHarbourPoint(town, &x, &y);
    }
    const BoatBehaviour* top = Order_Top(SlotOf(boat));
    // A player boat that is not repairing also takes the destination as its guard point, so the
    // guard order holds it there later.
    if (IsPlayers(boat) && top && top->kind != BEHAVIOUR_REPAIR)
        Order_SetGuardPoint(boat, x, y);
    SetDestination(boat, {static_cast<float>(x), static_cast<float>(y)});
}

i32 OrderGotoTown_IsDone(BoatRecord* boat)
{
    i32 town = boat->orderTarget;
    if (!IsMapTown(town))
        return 1;
    // Arriving at the point is not enough on its own: the boat's place must also be that town.
    // Otherwise the order restarts toward a new point.
    if (!Order_Arrived(boat))
        return 0;
    if (!AtThatTown(boat, town)) {
        if (BoatOrder* order = Order_Current(boat))
            OrderGotoTown_Start(boat, order);
        return 0;
    }
    BoatMove_Stop(boat);
    if (ShownPlayers(boat)) {
        Trade_OnBoatDocked(boat);
        return 1;
    }
    i32 slot = SlotOf(boat);
    Arrival_AtTown(boat);
    // When the boat was sold at the town, nothing more is read from the record.
    if (!Boattab_Boat(slot))
        return 0;   // sold there
    if (boat->attackGroup != -1 && HostileTown(boat, town)) {
        // A boat of an attack group at a hostile town stays on the order until it is finished, to
        // fight there.
        boat->orderTicks = ORDER_UNTIL_FINISHED;   // stays and fights
        return 0;
    }
    return 1;
}

void OrderGotoTown_Step(BoatRecord* boat)
{
    // An independent computer boat whose destination has turned hostile plans a new trade route.
    if (TradesOnItsOwn(boat) && HostileTown(boat, boat->orderTarget))
        Order_PlanTradeRoute(SlotOf(boat), -1);
}

// ---------------------------------------------------------------------------
// WAIT: the countdown runs in the order's own word; the spare word keeps the
// full count so a looping behaviour waits again each time round.

void OrderWait_Start(BoatRecord*, BoatOrder* order)
{
    // A fresh order keeps count + 1 in spare, which is nonzero even for a count of 0. A count
    // already run below zero is restored from it.
    if (order->spare == 0)
        order->spare = order->target + 1;
    if (order->target < 0)
        order->target = order->spare - 1;
}

i32 OrderWait_IsDone(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    // The order ends once the countdown drops below zero: a count of 5 is stepped down to -1, six
    // decrements.
    return !order || order->target < 0;
}

void OrderWait_Step(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (order)
        --order->target;
}

// ---------------------------------------------------------------------------
// FIRE

void OrderFire_Step(BoatRecord* boat)
{
    Battery_SetFromAim(boat);
    Bgtir_FireBroadside(boat);
    // Sub-state 2 lets the finished test end the order after one broadside.
    boat->orderSubState = 2;
}

// A boat still reloading also counts as done.
i32 OrderFire_IsDone(BoatRecord* boat) { return boat->reload > 0 || boat->orderSubState == 2; }

// ---------------------------------------------------------------------------
// FOLLOWROAD (status: the point index; -9 once the road has ended)

void OrderRoad_Start(BoatRecord* boat, BoatOrder* order)
{
    boat->orderTarget = order->target;
    i32 point = order->status;
    // A restart resumes at the stored point index; a road that has already ended is left alone.
    // The first start takes the nearest road point and ends the road if there is none.
    if (order->started) {
        if (order->status == ORDER_ENDED)
            return;
    } else {
        point = Route_NearestPoint(order->target, SlotOf(boat));
        if (point < 0) {
            order->status = ORDER_ENDED;   // no such road, or no point on it
            return;
        }
        order->started = 1;
    }
    i32 x = 0, y = 0;
    Route_PointPosition(order->target, point, &x, &y);
    SetDestination(boat, {static_cast<float>(x), static_cast<float>(y)});
    // The loop mode and the direction are copied into the boat's own fields.
    boat->orderSteps = order->targetY;
    boat->sideFlag = static_cast<u32>(order->direction);
}

void OrderRoad_Step(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (!order)
        return;
    i32 road = order->target;
    // The town at the current road point, or -1 once the road has ended.
    i32 town = order->status == ORDER_ENDED ? -1 : Route_PointTown(road, order->status);
    if (town >= 0 && TradesOnItsOwn(boat) && HostileTown(boat, town)) {
        Order_PlanTradeRoute(SlotOf(boat), -1);
        return;
    }
    if (order->status == ORDER_ENDED || !Order_Arrived(boat))
        return;
    i32 x = 0, y = 0;
    // When the road yields no next point, both the order and the boat's sub-state are marked
    // ended.
    if (Route_StepFollower(road, SlotOf(boat), &x, &y)) {
        SetDestination(boat, {static_cast<float>(x), static_cast<float>(y)});
    } else {
        order->status = ORDER_ENDED;
        boat->orderSubState = ORDER_ENDED;
    }
    // The arrival at the reached point's town runs after the next point has been set.
    if (town >= 0)
        ArriveAtTown(boat);
}

i32 OrderRoad_IsDone(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (!order || order->status != ORDER_ENDED)
        return !order;
    // The status goes back to 0 with started still set, so the next start of a looping behaviour
    // sails for point 0.
    order->status = 0;
    if (IsPlayers(boat))
        GuardWhereItIs(boat);
    return 1;
}

// ---------------------------------------------------------------------------
// REPAIR

void OrderRepair_Step(BoatRecord* boat)
{
    i32 slot = SlotOf(boat);
    Supply_BuyNeeded(slot);
    if (IsPlayers(boat) && boat->armada == -1) {
        Supply_ComputeNeeds(slot);
        // An independent player boat only buys. Its sub-state stays 0 while needs remain, so the
        // order keeps running.
        boat->orderSubState = boat->needs ? 0 : 1;
        return;
    }
    // Every other boat also refits, then marks sub-state 1.
    Supply_Refit(slot);
    boat->orderSubState = 1;
}

i32 OrderRepair_IsDone(BoatRecord* boat)
{
    Supply_ComputeNeeds(SlotOf(boat));
    // Needs are recomputed, and the order ends only after a step has run and no needs remain.
    return boat->orderSubState != 0 && boat->needs == 0;
}

// ---------------------------------------------------------------------------
// ESCORT (target: the escorted boat; target y: its serial)

void OrderEscort_Step(BoatRecord* boat)
{
    // Escort mode is set on every tick; the fight test reads it.
    boat->commandMode = 1;
    const BoatRecord* escorted = Boattab_Boat(boat->orderTarget);
    if (!escorted)
        return;
    Vector2 behind;
    // Adding 8 of 16 steps gives the point directly astern of the escorted boat.
    Heading_PointAt(escorted->position, (escorted->heading + 8) & 15, ORDER_ESCORT_DISTANCE, &behind);
    boat->orderDestination = behind;
    if (Order_Arrived(boat))
        return;
    // The escorted boat sails on: follow once the point behind it has moved,
    // or when stopped short of a point it was not given yet (a point it
    // cannot reach is not searched for again every tick).
    i32 fromGiven = Manhattan(behind, boat->givenDestination.x, boat->givenDestination.y);
    bool stoppedShort = boat->motionState == MOTION_IDLE && fromGiven > 0;
    if (boat->orderSubState == 0 || fromGiven >= ORDER_ESCORT_RESAIL || stoppedShort) {
        BoatMove_SetDestination(boat, behind.x, behind.y);
        boat->orderSubState = 1;
    }
}

i32 OrderEscort_IsDone(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    const BoatRecord* escorted = NamesSlot(boat->orderTarget) ? Boattab_Boat(boat->orderTarget) : nullptr;
    // The escort lasts while the escorted boat is afloat, not at war and still carries the serial
    // stored in targetY. A different boat in the same slot has another serial and ends the escort.
    if (escorted && order && !Reput_AtWar(escorted->nation, boat->nation) &&
        escorted->head.owner == static_cast<u32>(order->targetY))
        return 0;
    if (IsPlayers(boat)) {
        boat->commandMode = 0;
        GuardWhereItIs(boat);   // also clears the escort link
    }
    return 1;
}

// ---------------------------------------------------------------------------

void OrderHandler_Install()
{
    // Entries not set here are left as they are. GUARD and REPAIR get no start and GOTOPOINT gets
    // no step. AVOID, FOLLOWMROAD and both command kinds get no entries at all, so they count as
    // finished at once.
    OrderHandlerTableRecord& t = OrderHandlerTable;
    t.finished[ORDER_GUARD] = OrderGuard_IsDone;
    t.step[ORDER_GUARD] = OrderGuard_Step;
    t.start[ORDER_PARALELFIGHT] = OrderFight_Start;
    t.finished[ORDER_PARALELFIGHT] = OrderFight_IsDone;
    t.step[ORDER_PARALELFIGHT] = OrderFight_Step;
    t.start[ORDER_FLEE] = Order_StartTarget;
    t.finished[ORDER_FLEE] = OrderFlee_IsDone;
    t.step[ORDER_FLEE] = OrderFlee_Step;
    t.start[ORDER_GOBOARDING] = OrderBoard_Start;
    t.finished[ORDER_GOBOARDING] = OrderBoard_IsDone;
    t.step[ORDER_GOBOARDING] = OrderBoard_Step;
    t.start[ORDER_CONTOURNEMENT] = Order_StartTarget;
    t.finished[ORDER_CONTOURNEMENT] = OrderRound_IsDone;
    t.step[ORDER_CONTOURNEMENT] = OrderRound_Step;
    t.start[ORDER_GOTOPOINT] = OrderGotoPoint_Start;
    t.finished[ORDER_GOTOPOINT] = OrderGotoPoint_IsDone;
    t.start[ORDER_GOTOTOWN] = OrderGotoTown_Start;
    t.finished[ORDER_GOTOTOWN] = OrderGotoTown_IsDone;
    t.step[ORDER_GOTOTOWN] = OrderGotoTown_Step;
    t.start[ORDER_WAIT] = OrderWait_Start;
    t.finished[ORDER_WAIT] = OrderWait_IsDone;
    t.step[ORDER_WAIT] = OrderWait_Step;
    t.start[ORDER_FIRE] = Order_StartTarget;
    t.finished[ORDER_FIRE] = OrderFire_IsDone;
    t.step[ORDER_FIRE] = OrderFire_Step;
    t.start[ORDER_FOLLOWROAD] = OrderRoad_Start;
    t.finished[ORDER_FOLLOWROAD] = OrderRoad_IsDone;
    t.step[ORDER_FOLLOWROAD] = OrderRoad_Step;
    t.finished[ORDER_REPAIR] = OrderRepair_IsDone;
    t.step[ORDER_REPAIR] = OrderRepair_Step;
    t.start[ORDER_ESCORT] = Order_StartTarget;
    t.finished[ORDER_ESCORT] = OrderEscort_IsDone;
    t.step[ORDER_ESCORT] = OrderEscort_Step;
}
