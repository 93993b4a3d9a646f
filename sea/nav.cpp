/*
 * Plans a boat's route as a list of waypoints. Nav_FindPath walks a straight line toward the goal
 * in 8-pixel steps. When the line meets land, Nav_Detour picks a side of the obstacle, walks its
 * coast to an exit cell, and plans exit to goal and then start to exit, each through a nested
 * Nav_FindPath. Points are therefore pushed goal end first, so the list runs backwards. Every
 * nested call shares the single Search state, which a fresh call resets, and depth and call counts
 * cap the work. Nav_CopyWaypoints moves the list into the boat, and Nav_NextWaypoint pops from its
 * end, which is the first leg.
 */
#include "sea/nav.h"

#include <cmath>

#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/steer.h"
#include "sea/world.h"

// Raised once per Nav_FindPath call with fresh set, including calls that are then refused.
i32 NavFreshSearches = 0;

namespace {

// State shared by every nested call of one search; a fresh Nav_FindPath resets it.
struct NavSearchState {
    // Points in the order their legs were completed, goal end first.
    Vector2 list[NAV_LIST_POINTS];
    i32 count;
    // Current nesting depth. It is put back when a leg is clear or an attempt fails, but stays
    // raised after a successful detour, so each detour along the route counts toward
    // NAV_MAX_DEPTH.
    i32 depth;
    // FindPath calls since the fresh one; never lowered, so the whole search stops at
    // NAV_MAX_CALLS.
    i32 calls;
    // Obstacle the current side was chosen for. It is -1 after a fresh search, so the first
    // obstacle always chooses a side.
    i32 lastObstacle;
    // Coast-walk direction, 0 or 1, kept while hits stay on the same ordinary obstacle so
    // successive detours go round it the same way.
    i32 side;
    // Endpoints and overall vector of the fresh search; CentreSide and Nav_TryAlternative read
    // them.
    Vector2 start, goal, overall;
    // Set once per fresh search, when Nav_Detour records an alternative goal on the boat.
    i32 alternative;
    // Depth at which an alternative may be recorded; starts at 3 and moves one deeper when the
    // exit found equals the goal already stored.
    i32 alternativeDepth;
};
// Only one instance exists, so a fresh search for one boat overwrites what the last search left.
NavSearchState Search;

// Off the map reads as land.
MapCell CellAtPixel(Vector2 p)
{
    // Checked before the shift because the cast truncates toward zero: x = -5 would become cell 0
    // and read a real cell.
    if (p.x < 0 || p.y < 0)
        return CELL_LAND;
    // A shift by 5 turns pixels into 32-pixel cells. A null cell, outside the grid, also reads as
    // land.
    const MapCell* cell = World_CellAt(static_cast<i32>(p.x) >> 5, static_cast<i32>(p.y) >> 5);
    return cell ? *cell : CELL_LAND;
}

bool Marked(Vector2 p) { return CellAtPixel(p) & CELL_LAND; }
bool OnCoast(Vector2 p) { return CellAtPixel(p) & CELL_COAST; }

// True when both points fall in the same 32-pixel cell; the line walk uses it to step out of its
// starting cell.
bool SameCell(Vector2 a, Vector2 b)
{
    return (static_cast<i32>(a.x) >> 5) == (static_cast<i32>(b.x) >> 5) &&
           (static_cast<i32>(a.y) >> 5) == (static_cast<i32>(b.y) >> 5);
}

// World_SnapToCellCentre works on a two-float array, so the point goes through one.
Vector2 Snapped(Vector2 p)
{
    float v[2] = {p.x, p.y};
    World_SnapToCellCentre(v);
    return {v[0], v[1]};
}

// One NAV_STEP along dir, which is a unit vector: (100,100) with dir (0.6,0.8) gives
// (104.8,106.4).
Vector2 Ahead(Vector2 p, Vector2 dir)
{
    const float step = NAV_STEP;
    return {p.x + dir.x * step, p.y + dir.y * step};
}

// The longest walk a line can take on this map, in steps.
i32 WalkLimit() { return (MapPixelWidth + MapPixelHeight) / NAV_STEP * 2 + 8; }

// Cell (3,2) gives (112,80).
Vector2 CellCentre(i32 cx, i32 cy)
{
    return {static_cast<float>(cx * 32 + 16), static_cast<float>(cy * 32 + 16)};
}

// The side by walking the coast both ways and keeping the walker that ends
// nearer the goal, for obstacles the centre test gets wrong.
i32 ProbeSide(i32 cx, i32 cy, Vector2 goal)
{
    // Two walkers start from the same coast cell: A steps with direction 1, B with direction 0.
    i32 ax = cx, ay = cy, bx = cx, by = cy;
    // Coast steps per round: a goal 640 pixels away gives 5 steps, 60 per walker over the 12
    // rounds. A goal under 128 pixels away gives 0; neither walker moves, the sums tie, and the
    // result is 0.
    i32 n = Nav_Dist(goal, CellCentre(cx, cy)) / 128;
    double sumA = 0, sumB = 0;
    // A walker that reaches column or row 1, or width-2 or height-2, stays there for the remaining
    // rounds.
    auto movable = [](i32 x, i32 y) {
        return x != 1 && y != 1 && x != MapWidth - 2 && y != MapHeight - 2;
    };
    // Squared distance is summed after each round, so the walkers' courses count, not only where
    // they stop.
    for (i32 round = 0; round < 12; ++round) {
        for (i32 s = 0; s < n; ++s) {
            if (movable(ax, ay))
                World_CoastStep(&ax, &ay, 1);
            if (movable(bx, by))
                World_CoastStep(&bx, &by, 0);
        }
        sumA += Nav_DistSq(goal, CellCentre(ax, ay));
        sumB += Nav_DistSq(goal, CellCentre(bx, by));
    }
    // Returns 1 when walker A's sum is larger, and 0 otherwise, ties included.
    return sumA > sumB ? 1 : 0;
}

// Side from the cross product of the island centre against the start-to-goal line; out-of-table
// indices give 0.
i32 CentreSide(i32 k)
{
    if (k < 0 || k >= WORLD_ISLAND_TABLE)
        return 0;
    const IslandRecord& c = IslandTable[k];
    // Start (0,0), overall (100,0): a centre at (50,20) gives 2000, so 0; one at (50,-20) gives
    // -2000, so 1. A centre on the line gives 1.
    float cross = (c.y - Search.start.y) * Search.overall.x - (c.x - Search.start.x) * Search.overall.y;
    return cross <= 0 ? 1 : 0;
}

} // namespace

// The path-finder's bounds: 63 < x < width - 64 in pixels.
static bool InPathBounds(Vector2 p)
{
    // Strict bounds, unlike World_InNavBounds: on a 2048-pixel-wide map x must lie strictly
    // between 63 and 1984.
    const float low = NAV_BOUND_LOW;
    const float right = static_cast<float>(MapPixelWidth - NAV_BOUND_HIGH);
    const float bottom = static_cast<float>(MapPixelHeight - NAV_BOUND_HIGH);
    return p.x > low && p.x < right && p.y > low && p.y < bottom;
}

// The orders' bounds: two cells in from the top and left, three from the
// right and bottom.
i32 World_InNavBounds(Vector2 p)
{
    // Inclusive on both ends.
    const float low = 2 * WORLD_CELL_PIXELS;
    return p.x >= low && p.x <= static_cast<float>((MapWidth - 3) * WORLD_CELL_PIXELS) && p.y >= low &&
           p.y <= static_cast<float>((MapHeight - 3) * WORLD_CELL_PIXELS);
}

i32 World_IsNavigable(Vector2 p)
{
    // MapGrid is tested first, so the cell reads never run without a grid.
    return MapGrid && World_InNavBounds(p) && !Marked(p) && !OnCoast(p);
}

// Walks from from along dir. First it leaves the starting cell, and the whole coast strip if it
// starts on coast. Then it goes on until land, overshooting the target, or WalkLimit steps.
NavWalkResult Nav_LineWalk(Vector2 from, Vector2 to, Vector2 dir)
{
    NavWalkResult r{};
    // All three points default to from, so callers reading them after a start on land or a clear
    // walk get from.
    r.hit = r.coast = r.before = from;
    if (Marked(from)) {
        r.code = WALK_START_LAND;
        return r;
    }
    bool fromCoast = OnCoast(from);
    // The start-on-coast bit goes into every result except a start on land.
    i32 coastFlag = fromCoast ? WALK_FROM_COAST : 0;
    i32 limit = WalkLimit();
    Vector2 pos = from, prev = from;
    i32 steps = 0;
    // Starting on coast, the walk crosses the whole coast strip first, so the boat's own shore is
    // not taken as an obstacle.
    while (steps++ < limit && (SameCell(pos, from) || (fromCoast && OnCoast(pos)))) {
        prev = pos;
        pos = Ahead(pos, dir);
    }
    // Land right after the start is BLOCKED. hit stays the raw point, and coast is the last water
    // point snapped to its cell centre.
    if (Marked(pos)) {
        r.hit = pos;
        r.coast = Snapped(prev);
        r.code = WALK_BLOCKED | coastFlag;
        return r;
    }
    // Manhattan distance to the target; the walk ends as soon as it grows. From (0,0) to (40,0)
    // with dir (1,0), steps to 40 shrink it to 0, and the step to 48 gives 8, so the walk ends
    // clear.
    i32 m = Vector_Manhattan(pos, to);
    bool coastSeen = false;
    while (steps++ < limit) {
        prev = pos;
        pos = Ahead(pos, dir);
        i32 next = Vector_Manhattan(pos, to);
        // Land is tested before the overshoot, so land on the step past the target still blocks.
        if (Marked(pos)) {
            r.hit = Snapped(pos);
            r.coast = Snapped(prev);
            // hit is the land cell and coast the water cell before it. before stays at the first
            // coast crossing, or at from when none was seen.
            r.code = WALK_BEHIND_COAST | WALK_PAST_COAST | coastFlag;
            return r;
        }
        if (next > m) {
            r.code = (coastSeen ? WALK_PAST_COAST : 0) | coastFlag;
            return r;
        }
        // Only the first coast crossed is recorded.
        if (OnCoast(pos) && !coastSeen) {
            coastSeen = true;
            r.coast = Snapped(pos);
            r.before = Snapped(prev);
        }
        m = next;
    }
    // Running out of steps reports the same as a clear line.
    r.code = (coastSeen ? WALK_PAST_COAST : 0) | coastFlag;
    return r;
}

// Returns 0 when the list is full, which makes the FindPath that pushed fail.
i32 Nav_ListPush(Vector2 p)
{
    if (Search.count >= NAV_LIST_POINTS)
        return 0;
    Search.list[Search.count++] = p;
    return 1;
}

i32 Nav_ListCount() { return Search.count; }
// Out-of-range indices give (0,0).
Vector2 Nav_ListPoint(i32 i) { return i >= 0 && i < Search.count ? Search.list[i] : Vector2{0, 0}; }
void Nav_ListClear() { Search.count = 0; }

i32 Nav_CoastExit(i32 cellX, i32 cellY, i32 side, i32 h, Vector2* out)
{
    // One edge bit is chosen by h/4. For h a multiple of 4 a second bit is added: the next lower
    // bit, or a separate bit when h is 0. For h = 8: 0x80000 | 0x40000.
    u32 mask = 0x20000u << (h / 4);
    if (h % 4 == 0)
        mask |= h == 0 ? 0x100000u : mask >> 1;
    i32 x = cellX, y = cellY;
    // The coast walk takes the edge codes themselves, not their cell bits.
    if (!World_CoastWalkTo(&x, &y, side, mask >> CELL_ID_SHIFT))
        return 0;
    *out = CellCentre(x, y);
    // out holds the centre of the cell where the coast walk stopped.
    return 1;
}

// Replans round the obstacle hit by the line from from to to. The goal side is planned first and
// then the start side, with fallback as a second start.
i32 Nav_Detour(BoatRecord* boat, Vector2 from, Vector2 to, Vector2 hit, Vector2 coast,
               Vector2 fallback, Vector2 dir)
{
    // Obstacle index of the land cell the walk hit.
    i32 k = Steer_ObstacleAt(static_cast<i32>(hit.x) >> 5, static_cast<i32>(hit.y) >> 5);
    i32 cx = static_cast<i32>(coast.x) >> 5, cy = static_cast<i32>(coast.y) >> 5;
    bool special = Steer_IsSpecialIsland(k);
    // The side is chosen again only for a new obstacle, or on every hit of a special island, which
    // uses the slower coast probe.
    if (k != Search.lastObstacle || special) {
        Search.lastObstacle = k;
        Search.side = special ? ProbeSide(cx, cy, Search.goal) : CentreSide(k);
    }
    Vector2 exit;
    if (!Nav_CoastExit(cx, cy, Search.side, Heading_FromVector(dir), &exit))
        return 0;
    // At most one alternative per fresh search, recorded when the calling FindPath has raised
    // depth to alternativeDepth. If the exit equals the boat's stored goal, the chance passes to
    // the next depth.
    if (boat && Search.depth == Search.alternativeDepth && !Search.alternative) {
        if (boat->alternativeGoal.x == exit.x && boat->alternativeGoal.y == exit.y) {
            ++Search.alternativeDepth;
        } else {
            boat->alternativeGoal = exit;
            Search.alternative = 1;
        }
    }
    // Planned first, so its points sit below the start-side leg in the list and are sailed after
    // it.
    if (!Nav_FindPath(boat, exit, to, 0))
        return 0;
    // Any points a failed start-side attempt pushed are dropped by restoring the count.
    i32 saved = Search.count;
    if (Nav_FindPath(boat, from, exit, 0))
        return 1;
    Search.count = saved;
    // For BEHIND_COAST the fallback is the water point before the first coast crossed. The boat
    // goes there first, then to the exit.
    if (Nav_FindPath(boat, fallback, exit, 0))
        return Nav_ListPush(fallback);
    return 0;
}

// Returns 1 when points reaching to were pushed. A refusal leaves the list as the call found it.
i32 Nav_FindPath(BoatRecord* boat, Vector2 from, Vector2 to, i32 fresh)
{
    // A fresh search starts clean even when it is refused: the fallback
    // reads its flag and start, and they must not be the last search's
    // (perhaps another boat's).
    if (fresh) {
        ++NavFreshSearches;
        Search.depth = Search.calls = Search.count = Search.alternative = 0;
        Search.lastObstacle = -1;
        // Alternatives are recorded from the third nesting level on.
        Search.alternativeDepth = 3;
        Search.start = from;
        Search.goal = to;
        Search.overall = {to.x - from.x, to.y - from.y};
    }
    // Refusals here come before depth and calls are raised.
    if (!MapGrid || !InPathBounds(from) || !InPathBounds(to) || Marked(from))
        return 0;
    // The caps apply only to nested calls; a fresh one always proceeds.
    if (!fresh && (Search.depth >= NAV_MAX_DEPTH || Search.calls >= NAV_MAX_CALLS))
        return 0;
    i32 entryDepth = Search.depth;
    ++Search.depth;
    ++Search.calls;
    Vector2 dir;
    Vector_UnitTo(from, to, &dir);
    NavWalkResult r = Nav_LineWalk(from, to, dir);
    // Any result without land ahead, a passed coast included, is a clear leg: only the goal is
    // pushed.
    if (!(r.code & (WALK_START_LAND | WALK_BLOCKED | WALK_BEHIND_COAST))) {
        Search.depth = entryDepth;
        return Nav_ListPush(to);
    }
    i32 found = 0;
    if (r.code & WALK_BLOCKED)
        found = Nav_Detour(boat, from, to, r.hit, r.coast, from, dir);
    else if (r.code & WALK_BEHIND_COAST)
        found = Nav_Detour(boat, from, to, r.hit, r.coast, r.before, dir);
    if (!found)
        Search.depth = entryDepth;
    return found;
}

// Replans from the last fresh search's start to the boat's alternative goal. It must run before
// any other fresh search, because it reads Search.alternative and Search.start.
void Nav_TryAlternative(BoatRecord* boat)
{
    if (!boat || !Search.alternative) {
        if (boat)
            boat->replanOnArrival = 0;
        return;
    }
    // This is itself a fresh search, so it clears Search and leaves the new plan in the list.
    boat->replanOnArrival = Nav_FindPath(boat, Search.start, boat->alternativeGoal, 1) ? 1 : 0;
}

// Copies at most BOAT_WAYPOINTS points from the start of the list, then empties the list.
void Nav_CopyWaypoints(BoatRecord* boat)
{
    i32 n = Search.count < BOAT_WAYPOINTS ? Search.count : BOAT_WAYPOINTS;
    for (i32 i = 0; i < n; ++i)
        boat->waypoints[i] = Search.list[i];
    boat->waypointCount = n;
    Search.count = 0;
}

// Pops the last point of the boat's list, which is the next leg because the list runs backwards.
// An empty list stops the boat.
void Nav_NextWaypoint(BoatRecord* boat)
{
    if (boat->waypointCount <= 0) {
        boat->waypointCount = 0;
        BoatMove_Stop(boat);
        return;
    }
    boat->currentTarget = boat->waypoints[--boat->waypointCount];
    boat->moving = 1;
    Vector_UnitTo(boat->position, boat->currentTarget, &boat->direction);
    boat->targetHeading = static_cast<u8>(Heading_FromVector(boat->direction));
}

i32 Boat_DistanceTo(const BoatRecord* boat, Vector2 p)
{
    // Measured from head, with its integer coordinates, not from position.
    Vector2 at{static_cast<float>(boat->head.x), static_cast<float>(boat->head.y)};
    return Nav_Dist(at, p);
}
