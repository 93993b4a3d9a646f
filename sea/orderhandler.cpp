#include "sea/orderhandler.h"

#include <cmath>

#include "campaign/reput.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/proximity.h"
#include "sea/world.h"

namespace {

i32 Manhattan(Vector2 a, float x, float y) { return static_cast<i32>(std::fabs(a.x - x) + std::fabs(a.y - y)); }

// A point beside an idle friend is as good as its own position: the boat
// does not push into it.
bool IdleNeighbourAt(const BoatRecord* boat, float x, float y)
{
    float dx = x - boat->position.x, dy = y - boat->position.y;
    if (dx * dx + dy * dy >= ORDER_NEIGHBOUR_SQ || !OccupancyMap || x < 0 || y < 0)
        return false;
    i32 cx = static_cast<i32>(x) >> 5, cy = static_cast<i32>(y) >> 5;
    if (cx >= MapWidth || cy >= MapHeight)
        return false;   // off the map: no boat there
    u16 word = OccupancyMap[cy * MapWidth + cx];
    i32 slot = Boattab_SlotOf(boat), otherSlot = -1;
    if ((word & OCC_CLASS_MASK) == OCC_ONE_BOAT) {
        otherSlot = word & OCC_INDEX_MASK;
    } else if ((word & OCC_CLASS_MASK) == OCC_SEVERAL_BOATS) {
        // The asker's own block shares the cell: one other boat listed is one boat.
        i32 record = word & OCC_INDEX_MASK;
        if (Proximity_Count(record) != 2)
            return false;
        const ProximityCell& cell = ProximityGrid.cells[record];
        if (cell.slots[0] != slot && cell.slots[1] != slot)
            return false;
        otherSlot = cell.slots[0] == slot ? cell.slots[1] : cell.slots[0];
    }
    const BoatRecord* other = Boattab_Boat(otherSlot);
    return other && other != boat && other->motionState == MOTION_IDLE &&
           !Reput_AtWar(boat->nation, other->nation);
}

} // namespace

i32 Order_Arrived(const BoatRecord* boat)
{
    return Manhattan(boat->position, boat->orderDestination.x, boat->orderDestination.y) < ORDER_ARRIVED;
}

i32 Order_AtGuardPoint(const BoatRecord* boat)
{
    return Manhattan(boat->position, static_cast<float>(boat->guardX), static_cast<float>(boat->guardY)) <
           ORDER_ARRIVED;
}

BoatOrder* Order_Current(BoatRecord* boat)
{
    BoatBehaviour* top = Order_Top(Boattab_SlotOf(boat));
    BoatOrder* orders = top ? Order_OrdersOf(top) : nullptr;
    return orders && top->current < top->orderCount ? &orders[top->current] : nullptr;
}

void Order_StartTarget(BoatRecord* boat, BoatOrder* order) { boat->orderTarget = order->target; }

void OrderGuard_Step(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (!order)
        return;
    boat->commandMode = 0;
    boat->orderDestination = {static_cast<float>(order->target), static_cast<float>(order->targetY)};
    if (Order_AtGuardPoint(boat)) {
        // not yet built: the arrival at a town place
        boat->orderSubState = 2;
        return;
    }
    if (boat->orderSubState == 1)
        return;
    if (IdleNeighbourAt(boat, boat->orderDestination.x, boat->orderDestination.y)) {
        Order_SetGuardPoint(boat, static_cast<i32>(boat->position.x), static_cast<i32>(boat->position.y));
        return;
    }
    BoatMove_SetDestination(boat, boat->orderDestination.x, boat->orderDestination.y);
    boat->orderSubState = 1;
}

void OrderGotoPoint_Start(BoatRecord* boat, BoatOrder* order)
{
    float x = static_cast<float>(order->target), y = static_cast<float>(order->targetY);
    if (IdleNeighbourAt(boat, x, y)) {
        x = boat->position.x;
        y = boat->position.y;
        order->target = static_cast<i32>(x);
        order->targetY = static_cast<i32>(y);
    }
    boat->orderDestination = {x, y};
    BoatMove_SetDestination(boat, x, y);
}

i32 OrderGotoPoint_IsDone(BoatRecord* boat)
{
    if (!Order_Arrived(boat))
        return 0;
    BoatMove_Stop(boat);
    return 1;
}

// The countdown runs in the order's own word; the spare word keeps the
// full count so a looping behaviour waits again each time round.
void OrderWait_Start(BoatRecord*, BoatOrder* order)
{
    if (order->spare == 0)
        order->spare = order->target + 1;
    if (order->target < 0)
        order->target = order->spare - 1;
}

i32 OrderWait_IsDone(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    return !order || order->target < 0;
}

void OrderWait_Step(BoatRecord* boat)
{
    BoatOrder* order = Order_Current(boat);
    if (order)
        --order->target;
}

void OrderHandler_Install()
{
    OrderHandlerTable.step[ORDER_GUARD] = OrderGuard_Step;
    OrderHandlerTable.start[ORDER_GOTOPOINT] = OrderGotoPoint_Start;
    OrderHandlerTable.finished[ORDER_GOTOPOINT] = OrderGotoPoint_IsDone;
    OrderHandlerTable.start[ORDER_WAIT] = OrderWait_Start;
    OrderHandlerTable.finished[ORDER_WAIT] = OrderWait_IsDone;
    OrderHandlerTable.step[ORDER_WAIT] = OrderWait_Step;
    // not yet built: PARALELFIGHT, FLEE, GOBOARDING, CONTOURNEMENT, GOTOTOWN,
    // FIRE, FOLLOWROAD, REPAIR and ESCORT
}
