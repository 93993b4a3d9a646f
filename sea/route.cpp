/*
 * Keeps roads as RoutePool records holding only a point count, with each road's points in a
 * separate block indexed by the same pool index. A road counts as live only when the pool's used
 * list reaches it, so the accessors give null or 0 for freed or out-of-range roads. Point
 * positions are worked out on each call. Route_StepFollower moves a FOLLOWROAD order along a road,
 * keeping the point index in the order's status.
 */
#include "sea/route.h"

#include "campaign/town.h"
#include "engine/ourmem.h"
#include "engine/util.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/order.h"
#include "sea/world.h"

RecordPool* RoutePool = nullptr;
i32 RouteMode = 0;

// The points of each road, by pool index.
static RoutePoint* RoutePointBlocks[ROUTE_SLOTS] = {};

static bool IsLive(i32 road)
{
    if (!RoutePool || road < 0 || road >= RoutePool->capacity)
        return false;
    // The walk is capped at the capacity, so a broken chain of links cannot loop forever.
    for (i32 at = RoutePool->usedHead, steps = 0; at >= 0 && steps < RoutePool->capacity;
         at = Pool_GetLink(RoutePool, at).next, ++steps)
        if (at == road)
            return true;
    return false;
}

Route* Route_Get(i32 road)
{
    return IsLive(road) ? static_cast<Route*>(Pool_Record(RoutePool, road)) : nullptr;
}

RoutePoint* Route_Points(i32 road)
{
    return Route_Get(road) ? RoutePointBlocks[road] : nullptr;
}

i32 Route_PointCount(i32 road)
{
    Route* route = Route_Get(road);
    // A road whose block is absent, as with zero points, counts as having no points.
    return route && RoutePointBlocks[road] ? static_cast<i32>(route->pointCount) : 0;
}

i32 Route_Count() { return RoutePool ? RoutePool->usedCount : 0; }

void Route_CreatePool()
{
    if (RoutePool)
        Route_DeleteAll();
    RoutePool = Pool_Create(sizeof(Route), ROUTE_SLOTS, 0);
}

void Route_SetMode(i32 roadCount) { RouteMode = roadCount; }

i32 Route_Create(i32 pointCount)
{
    if (pointCount < 0 || pointCount > ROUTE_MAX_POINTS)
        return -1;
    i32 road = Pool_Alloc(RoutePool);
    if (road < 0)
        return -1;
    Route* route = static_cast<Route*>(Pool_Record(RoutePool, road));
    route->pointCount = static_cast<u32>(pointCount);
    // A road without its points block is not kept: the record goes back to the pool.
    if (!Route_AllocPoints(road)) {
        Route_Delete(road);
        return -1;
    }
    return road;
}

i32 Route_AllocPoints(i32 road)
{
    Route* route = Route_Get(road);
    if (!route)
        return 0;
    if (RoutePointBlocks[road])
        OurMem_Free(&RoutePointBlocks[road], ERR_MEM_FREE);
    // Zero points succeed with no block.
    if (route->pointCount == 0)
        return 1;
    RoutePointBlocks[road] = static_cast<RoutePoint*>(
        OurMem_Alloc(route->pointCount * static_cast<u32>(sizeof(RoutePoint)), ERR_MEM_ALLOC));
    return RoutePointBlocks[road] != nullptr;
}

void Route_Delete(i32 road)
{
    if (!IsLive(road))
        return;
    if (RoutePointBlocks[road])
        OurMem_Free(&RoutePointBlocks[road], ERR_MEM_FREE);
    Pool_Free(RoutePool, road);
}

void Route_DeleteAll()
{
    // Each delete unlinks the head, so the loop ends when the used list is empty.
    while (RoutePool && RoutePool->usedHead >= 0)
        Route_Delete(RoutePool->usedHead);
    Pool_Destroy(RoutePool);
    RoutePool = nullptr;
    RouteMode = 0;
}

i32 Route_PointPosition(i32 road, i32 i, i32* x, i32* y)
{
    RoutePoint* points = Route_Points(road);
    if (!points || i < 0 || i >= Route_PointCount(road))
        return 0;
    const RoutePoint& p = points[i];
    *x = *y = 0;
    switch (p.kind) {
    case ROUTE_POINT_POSITION:
        *x = p.a;
        *y = p.b;
        break;
    case ROUTE_POINT_TOWN:
        // A new random harbour point is chosen on each call, so repeated calls may differ.
        Town_RandomHarbourPoint(p.a, x, y);
        break;
    case ROUTE_POINT_BOAT:
        if (const BoatRecord* boat = Boattab_Boat(p.a)) {
            *x = boat->head.x;
            *y = boat->head.y;
        }
        break;
    default:
        break;
    }
    return 1;
}

i32 Route_NearestPoint(i32 road, i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    i32 count = Route_PointCount(road);
    if (!boat || count <= 0)
        return -1;
    i32 nearest = -1, best = 0;
    for (i32 i = 0; i < count; ++i) {
        i32 x = 0, y = 0;
        Route_PointPosition(road, i, &x, &y);
        i32 d = Nav_DistSqClamped(boat->position,
                                  Vector2{static_cast<float>(x), static_cast<float>(y)});
        // The strict test keeps the first point on ties.
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

// The boat's current order when it is a FOLLOWROAD.
static BoatOrder* CurrentRoadOrder(i32 slot)
{
    BoatBehaviour* top = Order_Top(slot);
    BoatOrder* orders = top ? Order_OrdersOf(top) : nullptr;
    if (!orders || top->current >= top->orderCount)
        return nullptr;
    BoatOrder* order = &orders[top->current];
    return order->kind == ORDER_FOLLOWROAD ? order : nullptr;
}

i32 Route_StepFollower(i32 road, i32 slot, i32* x, i32* y)
{
    BoatOrder* order = CurrentRoadOrder(slot);
    i32 count = Route_PointCount(road);
    if (!order || count <= 0) {
        if (order)
            order->status = ORDER_ENDED;
        return 0;
    }
    // status holds the index of the point last given; direction 1 walks back.
    i32 index = order->status;
    // Walking back past point 0 turns forward again at point 1. At the last point, targetY 0 ends
    // the road, 1 turns back and other values restart at 0. With three points and targetY 1, a
    // boat at point 0 is given 1, 2, 2, 1, 0, 1, 2, 2.
    if (order->direction == 1) {
        --index;
        if (index < 0) {
            order->direction = 0;
            index = count > 1 ? 1 : 0;
        }
    } else if (index < count - 1) {
        ++index;
    } else if (order->targetY == 0) {
        order->status = ORDER_ENDED;
        return 0;
    } else if (order->targetY == 1) {
        index = count - 1;
        order->direction = 1;
    } else {
        index = 0;
    }
    // Any index still off the road restarts at point 0.
    if (index < 0 || index >= count)
        index = 0;
    order->status = index;
    Route_PointPosition(road, index, x, y);
    return 1;
}

i32 Route_PointTown(i32 road, i32 i)
{
    const RoutePoint* points = Route_Points(road);
    if (!points || i < 0 || i >= Route_PointCount(road) || points[i].kind != ROUTE_POINT_TOWN)
        return -1;
    return points[i].a;
}
