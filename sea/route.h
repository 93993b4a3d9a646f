// Roads: the fixed lists of points that scenario boats follow (FOLLOWROAD).
// The mission file describes them; they live until the mission ends.
#pragma once

#include "engine/pool.h"
#include "platform/systypes.h"

enum : i32 {
    ROUTE_SLOTS = 128,
    ROUTE_MAX_POINTS = 10000,   // POINT_0000 .. POINT_9999
};

enum RoutePointKind : u32 {
    ROUTE_POINT_POSITION = 0,   // a, b: x, y in pixels
    ROUTE_POINT_TOWN = 1,       // a: the town
    ROUTE_POINT_BOAT = 2,       // a: the boat's slot
};

// A record of RoutePool; its points lie in a block of their own, by road.
struct Route {
    PoolLink link;
    u32 pointCount;
};
static_assert(sizeof(Route) == 16);

struct RoutePoint {
    u32 kind;   // RoutePointKind
    i32 a, b;
};
static_assert(sizeof(RoutePoint) == 12);

extern RecordPool* RoutePool;
// ROADS_NUMBER of the mission file.
extern i32 RouteMode;

// Mission start: an empty pool (an old one is emptied first).
void Route_CreatePool();
void Route_SetMode(i32 roadCount);
// A road of n zero-filled points; -1 when the pool is full or n is not
// 0 .. ROUTE_MAX_POINTS.
i32 Route_Create(i32 pointCount);
// The points block of a road (again: the old block is freed); 0 on failure.
i32 Route_AllocPoints(i32 road);
void Route_Delete(i32 road);
// Mission end: every road and the pool.
void Route_DeleteAll();

// The road's record and its points, or null.
Route* Route_Get(i32 road);
RoutePoint* Route_Points(i32 road);
i32 Route_PointCount(i32 road);
// The town of point i, or -1 (not a town point, or outside the road).
i32 Route_PointTown(i32 road, i32 i);
// The live roads.
i32 Route_Count();

// Where point i lies now: a position as given, a town a harbour point of
// the town, a boat where it sails (the zero point once it is gone).
// 0 outside the road.
i32 Route_PointPosition(i32 road, i32 i, i32* x, i32* y);
// The point nearest the boat, the first on ties; -1 for a road without
// points or a boat that is not afloat.
i32 Route_NearestPoint(i32 road, i32 slot);
// Steps the boat's current FOLLOWROAD order to its next point and gives
// that point's position; 0 when the road ended (status -9, no position).
i32 Route_StepFollower(i32 road, i32 slot, i32* x, i32* y);
