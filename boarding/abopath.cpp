/*
 * Finds and follows fighters' paths on the hex grid. A path is a run of cell indices in a buffer
 * each fighter owns; pathLength counts the cells and pathIndex is the stepping cursor.
 * AboPath_Plan picks a destination near the order's cell: for attacks a free neighbour of it,
 * otherwise a free cell found by a depth-first search. It then tries a checked straight line, then
 * a breadth-first search over the shared PathNodes table, and falls back to an unchecked line
 * straight to the target. A Search object records every node it changes and resets them when it
 * goes out of scope, so searches can share PathNodes one after another. AboPath_Peek and
 * AboPath_Advance read the planned cells, letting a fighter cut a two-column zig-zag on its own
 * row.
 */
#include "boarding/abopath.h"

#include <vector>

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "engine/ourmem.h"

i32 PathSearchesThisTick = 0;
i32 PathStartFighter = 0;

i32 AboPath_Direction(i32 x0, i32 y0, i32 x1, i32 y1)
{
    i32 dx = x1 - x0, dy = y1 - y0;
    // dx 0 points straight south or north; otherwise the slope dy / dx falls into bands split at
    // 2, 0 and -2. Example: dx 10, dy 5 gives 0.5, so HEX_SE; dx -10, dy -5 also gives 0.5, so
    // HEX_NW.
    if (dx == 0)
        return dy >= 0 ? HEX_S : HEX_N;
    float s = static_cast<float>(dy) / static_cast<float>(dx);
    if (dx > 0)
        return s > 2.0f ? HEX_S : s > 0.0f ? HEX_SE : s > -2.0f ? HEX_NE : HEX_N;
    return s > 2.0f ? HEX_N : s > 0.0f ? HEX_NW : s > -2.0f ? HEX_SW : HEX_S;
}

i32 AboPath_AimDirection(i32 x0, i32 y0, i32 x1, i32 y1)
{
    i32 dx = x1 - x0, dy = y1 - y0;
    if (dx == 0)
        return dy >= 0 ? 6 : 0;
    static const float bounds[6] = {3.73f, 1.0f, 0.26f, -0.26f, -1.0f, -3.73f};
    float s = static_cast<float>(dy) / static_cast<float>(dx);
    i32 band = 0;
    // band is the first bound the slope exceeds, or 6 when it exceeds none. Example: dx 10, dy 5
    // gives 0.5, which is not above 3.73 or 1.0 but is above 0.26, so band 2 and right[2] = 4.
    while (band < 6 && !(s > bounds[band]))
        ++band;
    // dx > 0 runs 6 (steeply down) to 0; dx < 0 the mirror, 0 to 6 through 9.
    static const i32 right[7] = {6, 5, 4, 3, 2, 1, 0};
    static const i32 left[7] = {0, 11, 10, 9, 8, 7, 6};
    return dx > 0 ? right[band] : left[band];
}

// ---------------------------------------------------------------------------
// The path buffer

i32 AboPath_Reserve(Fighter* fighter, i32 cells)
{
    // A request that already fits changes nothing, so existing cells and capacity are kept.
    if (cells <= fighter->path.capacity)
        return 1;
    // Starts from the current capacity, or FIGHTER_PATH_BYTES / 2 cells, and doubles until the
    // request fits; each cell takes 2 bytes. Example: capacity 64 and 130 requested gives 256.
    i32 capacity = fighter->path.capacity > 0 ? fighter->path.capacity : FIGHTER_PATH_BYTES / 2;
    while (capacity < cells)
        capacity *= 2;
    u16* grown = static_cast<u16*>(OurMem_Alloc(2u * static_cast<u32>(capacity), ERR_MEM_ALLOC));
    if (!grown)
        return 0;
    // Only the first pathLength cells are copied. If allocation fails, the function returns 0
    // before this point and the old buffer and path are untouched.
    for (i32 i = 0; i < fighter->pathLength; ++i)
        grown[i] = fighter->path.cells[i];
    AboPath_FreeBuffer(fighter);
    fighter->path.cells = grown;
    fighter->path.capacity = capacity;
    return 1;
}

void AboPath_FreeBuffer(Fighter* fighter)
{
    if (fighter->path.cells)
        OurMem_Free(&fighter->path.cells, ERR_MEM_FREE);
    // Capacity 0 makes the next Reserve allocate afresh from the starting size.
    fighter->path.capacity = 0;
}

static bool Append(Fighter* fighter, i32 cell)
{
    if (!AboPath_Reserve(fighter, fighter->pathLength + 1))
        return false;
    fighter->path.cells[fighter->pathLength++] = static_cast<u16>(cell);
    return true;
}

static void ClearPath(Fighter* fighter)
{
    // The buffer is kept for reuse; only the count and the cursor are reset.
    fighter->pathLength = 0;
    fighter->pathIndex = 0;
}

static i32 FighterCell(const Fighter* fighter)
{
    return AboHex_CellIndex(fighter->column, fighter->row);
}

static bool Enterable(i32 cell)
{
    // A negative index, an unwalkable cell and a cell holding a sprite are all refused.
    return cell >= 0 && HexCells[cell].walkable && !HexCells[cell].sprite;
}

static bool FirstCellEnterable(const Fighter* fighter)
{
    return fighter->pathLength > 0 && Enterable(fighter->path.cells[0]);
}

// ---------------------------------------------------------------------------
// Straight lines

static void PixelOf(i32 cell, i32* x, i32* y)
{
    AboHex_CellToPixel(cell % HEX_COLUMNS, cell / HEX_COLUMNS, x, y);
}

// Steps from 'from' toward 'target', appending each cell; checked, a
// blocked cell fails the line; any line ends off the grid or after as many
// steps as the grid has cells.
static bool WalkLine(Fighter* fighter, i32 from, i32 target, bool checked)
{
    i32 tx, ty;
    PixelOf(target, &tx, &ty);
    i32 at = from;
    // Each step takes the direction from the current cell's pixel to the target's pixel and
    // appends the neighbour that lies that way.
    for (i32 steps = 0; at != target; ++steps) {
        // A checked walk fails on the step cap, the grid's edge, a blocked cell or a failed
        // append. An unchecked walk stops at the same points but still succeeds, and the cells
        // appended so far stay in the path.
        if (steps >= PATH_LINE_STEPS_MAX)
            return !checked;
        i32 x, y;
        PixelOf(at, &x, &y);
        i32 next = AboHex_Step(at, AboPath_Direction(x, y, tx, ty));
        if (next < 0)
            return !checked;
        if (checked && !Enterable(next))
            return false;
        if (!Append(fighter, next))
            return !checked;
        at = next;
    }
    return true;
}

i32 AboPath_Line(Fighter* fighter, i32 from, i32 target)
{
    ClearPath(fighter);
    // The path is cleared before the checks, so a refused call leaves an empty path and returns 0.
    if (!HexCells || from < 0 || target < 0 || target >= HEX_CELLS)
        return 0;
    return WalkLine(fighter, from, target, true) ? 1 : 0;
}

void AboPath_LineUnchecked(Fighter* fighter, i32 from, i32 target)
{
    ClearPath(fighter);
    if (HexCells && from >= 0 && target >= 0 && target < HEX_CELLS)
        WalkLine(fighter, from, target, false);
}

void AboPath_ExtendLine(Fighter* fighter, i32 target)
{
    // Continues from the path's last cell, or from the fighter's cell when the path is empty. The
    // cursor restarts at the path's first cell.
    fighter->pathIndex = 0;
    i32 from = fighter->pathLength > 0 ? fighter->path.cells[fighter->pathLength - 1]
                                       : FighterCell(fighter);
    if (HexCells && from >= 0 && target >= 0 && target < HEX_CELLS)
        WalkLine(fighter, from, target, false);
}

// ---------------------------------------------------------------------------
// Free cells near a target

static const i32 TrueDirections[6] = {HEX_N, HEX_NE, HEX_SE, HEX_S, HEX_SW, HEX_NW};

// A cell, its distance to b, and how many of its neighbours are unwalkable, or walkable and held
// by a fighter.
struct Candidate {
    i32 cell, distance, blocked, occupied;
};

// Sorts by distance, then by fewer blocked neighbours, then by fewer occupied ones.
static bool Before(const Candidate& a, const Candidate& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.blocked != b.blocked)
        return a.blocked < b.blocked;
    return a.occupied < b.occupied;
}

static Candidate Describe(i32 cell, i32 b)
{
    Candidate candidate = {cell, AboHex_Distance(cell, b), 0, 0};
    for (i32 dir : TrueDirections) {
        i32 around = HexCells[cell].neighbour[dir];
        if (around < 0)
            continue;
        if (!HexCells[around].walkable)
            candidate.blocked += 1;
        else if (HexCells[around].occupant >= 0)
            candidate.occupied += 1;
    }
    return candidate;
}

static i32 NearestFreeFrom(i32 a, i32 b)
{
    // Depth-first search: an enterable cell is its own answer. Otherwise the walkable, unvisited
    // neighbours are tried nearest b first, and each call marks its cell visited so no cell is
    // expanded twice under one visit stamp.
    if (Enterable(a))
        return a;
    AboHex_MarkVisited(a);
    Candidate sorted[6];
    i32 count = 0;
    for (i32 dir : TrueDirections) {
        i32 cell = HexCells[a].neighbour[dir];
        // Meeting b among the neighbours ends this call with -1, and the caller moves on to its
        // next candidate.
        if (cell == b)
            return -1;
        if (cell < 0 || !HexCells[cell].walkable || AboHex_Visited(cell))
            continue;
        Candidate candidate = Describe(cell, b);
        i32 at = count++;
        // Insertion sort keeps the at most six candidates in Before order.
        while (at > 0 && Before(candidate, sorted[at - 1])) {
            sorted[at] = sorted[at - 1];
            --at;
        }
        sorted[at] = candidate;
    }
    // A branch that ends next to the walker gives up only itself.
    for (i32 k = 0; k < count; ++k) {
        // A deeper search from an earlier candidate may have visited this one since it was sorted.
        if (AboHex_Visited(sorted[k].cell))
            continue;
        i32 found = NearestFreeFrom(sorted[k].cell, b);
        if (found >= 0)
            return found;
    }
    return -1;
}

i32 AboPath_NearestFree(i32 a, i32 b)
{
    if (!HexCells || a < 0 || a >= HEX_CELLS)
        return -1;
    // The visited marks remain after return; AboPath_Plan starts a new stamp right after calling
    // this.
    return NearestFreeFrom(a, b);
}

static i32 CappedDistance(i32 a, i32 b)
{
    i32 d = AboHex_Distance(a, b);
    return d >= 10000 ? 10000 : d;
}

i32 AboPath_FreeCellNearTarget(i32 target, i32 from)
{
    if (!HexCells || target < 0 || target >= HEX_CELLS)
        return -1;
    i32 best = -1, bestDistance = 0;
    for (i32 dir : TrueDirections) {
        i32 cell = HexCells[target].neighbour[dir];
        // Enterable refuses the -1 of a neighbour off the grid.
        if (!Enterable(cell))
            continue;
        i32 d = CappedDistance(cell, from);
        // The neighbour nearest 'from' wins; on a tie the earlier direction in TrueDirections is
        // kept.
        if (best < 0 || d < bestDistance) {
            best = cell;
            bestDistance = d;
        }
    }
    if (best >= 0)
        return best;
    i32 column = target % HEX_COLUMNS, row = target / HEX_COLUMNS;
    // With no free neighbour, rings of radius 2 to 5 are searched. The last enterable cell met on
    // a ring is kept, not the nearest, and a ring that holds 'from' makes the whole call return
    // -1.
    for (i32 radius = 2; radius <= 5; ++radius) {
        i32 kept = -1;
        bool walkerOnRing = false;
        AboHex_WalkRing(column, row, radius, [&](i32 cell) {
            if (cell >= 0 && cell == from) {
                walkerOnRing = true;
                return false;
            }
            if (Enterable(cell))
                kept = cell;
            return true;
        });
        if (walkerOnRing)
            return -1;
        if (kept >= 0)
            return kept;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The cell search

namespace {

// Every step costs one, so nodes join the open list in order of cost: its
// head is always the open node of lowest cost, the first of its cost.
struct Search {
    // touched lists every node whose cost was set, for the destructor to reset; closedOrder lists
    // closed nodes in closing order for the fallback.
    std::vector<u32> touched;
    std::vector<u32> closedOrder;
    // The open list's ends, linked through the nodes' next and previous fields; PATH_LINK_NONE
    // marks an empty list.
    u32 head = PATH_LINK_NONE, tail = PATH_LINK_NONE;

    void Touch(u32 node) { touched.push_back(node); }

    void Append(u32 node)
    {
        PathNode& n = PathNodes[node];
        n.previous = static_cast<u16>(tail);
        n.next = PATH_LINK_NONE;
        if (tail != PATH_LINK_NONE)
            PathNodes[tail].next = static_cast<u16>(node);
        else
            head = node;
        tail = node;
    }

    void Unlink(u32 node)
    {
        PathNode& n = PathNodes[node];
        if (n.previous != PATH_LINK_NONE)
            PathNodes[n.previous].next = n.next;
        else
            head = n.next;
        if (n.next != PATH_LINK_NONE)
            PathNodes[n.next].previous = n.previous;
        else
            tail = n.previous;
        n.next = n.previous = PATH_LINK_NONE;
    }

    void Close(u32 node)
    {
        PathNodes[node].closed = 1;
        closedOrder.push_back(node);
    }

    // Returns each touched node to unreached, open and unlinked, leaving PathNodes ready for the
    // next search.
    ~Search()
    {
        for (u32 node : touched) {
            PathNodes[node].cost = static_cast<i32>(PATH_COST_UNREACHED);
            PathNodes[node].closed = 0;
            PathNodes[node].next = PathNodes[node].previous = PATH_LINK_NONE;
        }
    }
};

// Unlike Enterable, a cell that is unwalkable or holds a sprite still counts here when its
// occupant is a fighter in the walking state.
bool CanEnter(i32 cell)
{
    if (cell < 0)
        return false;
    const HexCell& c = HexCells[cell];
    if (c.walkable && !c.sprite)
        return true;
    const Fighter* occupant = AboFighter_Get(c.occupant);
    return occupant && occupant->state == FIGHTER_WALKING;
}

// The cells from the start's successor to node, read back through the parents.
bool BuildPath(Fighter* fighter, u32 node)
{
    ClearPath(fighter);
    // A node's cost is its step count from the start, and so the path length. The cells are filled
    // from the end back through the parents, and the start's cost of 0 gives an empty path.
    i32 length = PathNodes[node].cost;
    if (length <= 0)
        return true;
    if (!AboPath_Reserve(fighter, length))
        return false;
    u32 at = node;
    for (i32 k = length - 1; k >= 0; --k) {
        fighter->path.cells[k] = static_cast<u16>(PathNodes[at].cell);
        at = PathNodes[at].parent;
    }
    fighter->pathLength = length;
    return true;
}

i32 Estimate(i32 a, i32 b)
{
    // (dc + dr + max(dc, dr)) / 2 over column and row differences. Example: dc 4, dr 2 gives (4 +
    // 2 + 4) / 2 = 5.
    i32 dc = a % HEX_COLUMNS - b % HEX_COLUMNS, dr = a / HEX_COLUMNS - b / HEX_COLUMNS;
    dc = dc < 0 ? -dc : dc;
    dr = dr < 0 ? -dr : dr;
    return (dc + dr + (dc > dr ? dc : dr)) / 2;
}

enum : i32 { UNBOUNDED = 0x7FFFFFFF };

// Zones to cross to the target's zone along the routing table, counting the
// node's own; unbounded once it reaches the zone count.
i32 ZoneHops(i32 zone, i32 targetZone)
{
    // Without a routing table sized to the zone count, every zone counts as unbounded.
    if (!WayTable || WayN != ZoneCount)
        return UNBOUNDED;
    i32 hops = 1;
    while (zone != targetZone) {
        if (zone < 0 || zone >= WayN)
            return UNBOUNDED;
        // Row targetZone of WayTable gives, for each zone, the next zone on the way to targetZone.
        zone = WayTable[targetZone * WayN + zone].next;
        // The cap also turns a cycle in the table into an unbounded result.
        if (++hops >= ZoneCount)
            return UNBOUNDED;
    }
    return hops;
}

bool ZoneSet(i32 zone)
{
    // Zone 0, negative zones and zones at or past the count are treated as unset.
    return zone > 0 && zone < ZoneCount;
}

} // namespace

i32 AboPath_Search(Fighter* fighter, i32 target)
{
    i32 start = FighterCell(fighter);
    if (!HexCells || !PathNodes || start < 0 || target < 0 || target >= HEX_CELLS)
        return 0;
    i32 startNode = HexCells[start].pathNode;
    i32 targetNode = HexCells[target].pathNode;
    if (startNode < 0)
        return 0;
    Search search;
    search.touched.reserve(256);
    // Only the start is closed at first; its cost of 0 gives each of its neighbours cost 1.
    PathNodes[startNode].cost = 0;
    search.Touch(static_cast<u32>(startNode));
    search.Close(static_cast<u32>(startNode));
    u32 current = static_cast<u32>(startNode);
    bool reached = false;
    // With unit steps the open list stays sorted by cost, so the target's cost is final when it
    // reaches the head, and it is accepted there without being closed.
    for (i32 closed = 1; closed <= PathNodeCount;) {
        i32 cell = static_cast<i32>(PathNodes[current].cell);
        for (i32 dir : TrueDirections) {
            i32 around = HexCells[cell].neighbour[dir];
            if (!CanEnter(around) || HexCells[around].pathNode < 0)
                continue;
            u32 node = static_cast<u32>(HexCells[around].pathNode);
            PathNode& n = PathNodes[node];
            if (n.closed)
                continue;
            i32 cost = PathNodes[current].cost + 1;
            // A node joins the open list only when it is first reached; in this breadth order a
            // later offer cannot lower its cost.
            if (n.cost > cost) {
                if (n.cost == static_cast<i32>(PATH_COST_UNREACHED)) {
                    search.Touch(node);
                    search.Append(node);
                }
                n.cost = cost;
                n.parent = current;
            }
        }
        u32 next = search.head;
        // An empty open list means every node reachable from the start is closed and the target
        // was not met.
        if (next == PATH_LINK_NONE || PathNodes[next].cost == static_cast<i32>(PATH_COST_UNREACHED))
            break;
        if (static_cast<i32>(next) == targetNode) {
            reached = true;
            break;
        }
        search.Unlink(next);
        search.Close(next);
        ++closed;
        current = next;
    }
    if (reached)
        return BuildPath(fighter, static_cast<u32>(targetNode)) ? 1 : 0;

    // The target was not reached, so a closed node in a set zone is chosen from closedOrder. The
    // path goes there and then continues in a straight line.
    i32 targetZone = HexCells[target].zone;
    if (!ZoneSet(targetZone))
        return 0;
    i32 best = -1, bestEstimate = UNBOUNDED, bestHops = UNBOUNDED;
    for (u32 node : search.closedOrder) {
        i32 cell = static_cast<i32>(PathNodes[node].cell);
        i32 zone = HexCells[cell].zone;
        if (!ZoneSet(zone))
            continue;
        i32 e = Estimate(cell, target);
        i32 hops = ZoneHops(zone, targetZone);
        // Both must improve at once: a node nearer by Estimate but no fewer hops away is skipped,
        // even when it is much nearer.
        if (e < bestEstimate && hops < bestHops) {
            best = static_cast<i32>(node);
            bestEstimate = e;
            bestHops = hops;
        }
    }
    if (best < 0 || !BuildPath(fighter, static_cast<u32>(best)))
        return 0;
    // The line from the chosen node to the target is unchecked; the result depends only on whether
    // the first cell can be entered.
    AboPath_ExtendLine(fighter, target);
    return FirstCellEnterable(fighter) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Planning and stepping

static i32 StraightToward(Fighter* fighter, i32 from, i32 target)
{
    AboPath_LineUnchecked(fighter, from, target);
    return FirstCellEnterable(fighter) ? 1 : 0;
}

i32 AboPath_Plan(Fighter* fighter)
{
    i32 c = FighterCell(fighter);
    i32 t = AboHex_CellIndex(fighter->orderColumn, fighter->orderRow);
    if (!HexCells || c < 0 || t < 0) {
        ClearPath(fighter);
        return 0;
    }
    i32 d;
    // An attack, current or saved, aims for a free neighbour of the target. Other orders take the
    // free cell found outward from the target, then start a new visit stamp to clear that search's
    // marks.
    if (fighter->order == ORDER_ATTACK || fighter->savedOrder == ORDER_ATTACK) {
        d = AboPath_FreeCellNearTarget(t, c);
    } else {
        d = AboPath_NearestFree(t, c);
        AboHex_NewVisitStamp();
    }
    // When no cell was found, or it is no nearer the target than the fighter already is, the
    // fighter heads for the target along an unchecked line. Example: fighter 5 away, best free
    // cell 5 away gives the straight line.
    if (d < 0 || AboHex_Distance(t, d) >= AboHex_Distance(t, c))
        return StraightToward(fighter, c, t);
    // The checked straight line is tried first, and the full search only when the line is blocked.
    if (!AboPath_Line(fighter, c, d) && !AboPath_Search(fighter, d))
        return StraightToward(fighter, c, t);
    // The path already ends on the target, so no extension is needed.
    if (d == t)
        return 1;
    AboPath_ExtendLine(fighter, t);
    return FirstCellEnterable(fighter) ? 1 : 0;
}

// A step two columns along the same row is a zig-zag through the NE and SE
// (NW and SW) cells: it may go straight when neither holds anything and one
// of them can be walked.
static i32 NextIndex(const Fighter* fighter, i32 i)
{
    // Returns i, or i + 1 when the zig-zag may be cut, and -1 when i is the last index. Peek and
    // Advance use the result as the cursor.
    i32 j = i + 1;
    if (j >= fighter->pathLength)
        return -1;
    i32 c = FighterCell(fighter);
    i32 target = fighter->path.cells[j];
    // A fighter off the grid, or a next cell on another row, keeps i.
    if (c < 0 || target / HEX_COLUMNS != fighter->row)
        return i;
    i32 dc = target % HEX_COLUMNS - fighter->column;
    if (dc != 2 && dc != -2)
        return i;
    i32 a = AboHex_Step(c, dc > 0 ? HEX_NE : HEX_NW);
    i32 b = AboHex_Step(c, dc > 0 ? HEX_SE : HEX_SW);
    // A diagonal off the grid counts as empty but not walkable, so the other diagonal must be
    // walkable.
    auto empty = [](i32 cell) { return cell < 0 || !HexCells[cell].sprite; };
    auto walkable = [](i32 cell) { return cell >= 0 && HexCells[cell].walkable; };
    if (empty(a) && empty(b) && !HexCells[target].sprite && HexCells[target].walkable &&
        (walkable(a) || walkable(b)))
        return j;
    return i;
}

i32 AboPath_Peek(const Fighter* fighter)
{
    if (!HexCells || fighter->pathLength <= 0)
        return -1;
    return NextIndex(fighter, fighter->pathIndex);
}

i32 AboPath_Advance(Fighter* fighter)
{
    if (!HexCells || fighter->pathLength <= 0 || fighter->pathIndex < 0 ||
        fighter->pathIndex >= fighter->pathLength)
        return 0;
    i32 next = NextIndex(fighter, fighter->pathIndex);
    // At the path's end NextIndex gives -1 and the cursor stays; the result tells whether the cell
    // now under the cursor can be entered.
    fighter->pathIndex = next < 0 ? fighter->pathIndex : next;
    return Enterable(fighter->path.cells[fighter->pathIndex]) ? 1 : 0;
}
