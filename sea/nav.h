// Waypoints and path-finding: a straight line that meets land is replaced
// by a walk along the obstacle's coast to a point beyond it, and the two
// legs are planned again, within fixed limits.
#pragma once

#include "engine/util.h"
#include "platform/systypes.h"

struct BoatRecord;

enum : i32 {
    NAV_LIST_POINTS = 24,
    NAV_MAX_DEPTH = 50,
    NAV_MAX_CALLS = 200,
    NAV_STEP = 8,
    NAV_BOUND_LOW = 63,    // a point needs 63 < x < width - 64
    NAV_BOUND_HIGH = 64,
};

// Line-walk results: bit 4 started on the coast; 1 on land; 2 blocked at
// once; 8 passed a coast; 32 blocked behind a coast.
enum : i32 {
    WALK_CLEAR = 0,
    WALK_START_LAND = 1,
    WALK_BLOCKED = 2,
    WALK_FROM_COAST = 4,
    WALK_PAST_COAST = 8,
    WALK_BEHIND_COAST = 32,
};

struct NavWalkResult {
    i32 code;
    Vector2 hit, coast, before;
};

// Fresh searches since start-up (the bench reads it).
extern i32 NavFreshSearches;

// 64 <= x <= (width - 3) x 32, the same for y (the orders' points).
i32 World_InNavBounds(Vector2 p);
// Navigable: inside those bounds, neither marked nor a coast-line cell.
i32 World_IsNavigable(Vector2 p);

NavWalkResult Nav_LineWalk(Vector2 from, Vector2 to, Vector2 dir);
i32 Nav_FindPath(BoatRecord* boat, Vector2 from, Vector2 to, i32 fresh);
i32 Nav_Detour(BoatRecord* boat, Vector2 from, Vector2 to, Vector2 hit, Vector2 coast,
               Vector2 fallback, Vector2 dir);
// The coast walk's exit toward heading h from the coast cell; 0 when none.
i32 Nav_CoastExit(i32 cellX, i32 cellY, i32 side, i32 h, Vector2* out);
void Nav_TryAlternative(BoatRecord* boat);
void Nav_CopyWaypoints(BoatRecord* boat);
void Nav_NextWaypoint(BoatRecord* boat);
i32 Nav_ListPush(Vector2 p);
i32 Nav_ListCount();
Vector2 Nav_ListPoint(i32 i);
void Nav_ListClear();

i32 Boat_DistanceTo(const BoatRecord* boat, Vector2 p);
