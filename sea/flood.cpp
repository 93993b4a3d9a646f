/*
 * Implements a scan-line flood fill whose tests and marking are function pointers held in
 * FloodState; Flood_SetMode(0) installs map callbacks that turn each reached cell into island land
 * with id 0. Flood_Fill takes a seed, walks its row left and then right, marking cells, and pushes
 * one seed for each run of open cells above and below. The seed stack holds at most 1024 points
 * and drops further pushes.
 */
#include "sea/flood.h"

#include "sea/world.h"

FloodStateRecord FloodState;

void Flood_Push(i32 x, i32 y)
{
    if (FloodState.count < FLOOD_STACK_SIZE)
        FloodState.stack[FloodState.count++] = {x, y};
}

i32 Flood_StackEmpty() { return FloodState.count == 0; }

i32 Flood_First(FloodPoint* p)
{
    // On an empty stack p is left as it was; the result is always 0.
    if (FloodState.count > 0)
        *p = FloodState.stack[0];
    return 0;
}

void Flood_RemoveAt(i32 i)
{
    if (i < 0 || i >= FloodState.count)
        return;
    // The last seed fills the hole, so order is not kept: removing seed 0 moves the newest seed to
    // the front.
    FloodState.stack[i] = FloodState.stack[--FloodState.count];
}

void Flood_Unstack(const FloodPoint* p)
{
    // Only the first matching seed is removed, so a cell marked during a row walk is not walked
    // again from that stack entry.
    for (i32 i = 0; i < FloodState.count; ++i)
        if (FloodState.stack[i].x == p->x && FloodState.stack[i].y == p->y) {
            Flood_RemoveAt(i);
            return;
        }
}

i32 Flood_InBounds(const FloodPoint* p) { return FloodState.inBounds(p); }
i32 Flood_IsBlocked(const FloodPoint* p) { return FloodState.blocked(p); }
i32 Flood_IsDone(const FloodPoint* p) { return FloodState.done(p); }

void Flood_Mark(const FloodPoint* p, i32 unstack)
{
    FloodState.mark(p);
    if (unstack)
        Flood_Unstack(p);
}

FloodPoint Flood_RowNeighbour(const FloodPoint* p, i32 below)
{
    return {p->x, p->y + (below ? 1 : -1)};
}

FloodPoint Flood_ColNeighbour(const FloodPoint* p, i32 right)
{
    return {p->x + (right ? 1 : -1), p->y};
}

i32 Flood_CellInMap(const FloodPoint* p) { return World_CellAt(p->x, p->y) != nullptr; }

i32 Flood_CellBlocked(const FloodPoint* p)
{
    const MapCell* cell = World_CellAt(p->x, p->y);
    if (!cell)
        return 0;
    // Rim cells count as blocked, and that is what ends a row walk before it leaves the map; cells
    // outside the map are not blocked, only out of bounds.
    if (p->x == 0 || p->y == 0 || p->x == MapWidth - 1 || p->y == MapHeight - 1)
        return 1;
    u32 section = *cell & CELL_SECTION_MASK;
    // A cell is open when its section is sea or land, or when its id is nonzero.
    return section != CELL_SEA_SECTION && section != CELL_LAND_SECTION && Cell_Id(*cell) == 0;
}

i32 Flood_CellDone(const FloodPoint* p)
{
    const MapCell* cell = World_CellAt(p->x, p->y);
    // True exactly for a cell in the state Flood_CellMark leaves it in: land, island kind, id 0.
    return cell && (*cell & CELL_LAND) && Cell_Kind(*cell) == CELL_KIND_ISLAND &&
           Cell_Id(*cell) == 0;
}

void Flood_CellMark(const FloodPoint* p)
{
    MapCell* cell = World_CellAt(p->x, p->y);
    if (cell)
        *cell = (Cell_WithId(Cell_WithKind(*cell, CELL_KIND_ISLAND), 0) | CELL_LAND) & ~CELL_COAST;
}

void Flood_SetMode(i32 mode)
{
    FloodState.mode = mode;
    // Any other mode keeps the callbacks installed before.
    if (mode != 0)
        return;
    FloodState.inBounds = Flood_CellInMap;
    FloodState.blocked = Flood_CellBlocked;
    FloodState.done = Flood_CellDone;
    FloodState.mark = Flood_CellMark;
}

void Flood_FillMap(i32 mode, i32 x, i32 y)
{
    Flood_SetMode(mode);
    Flood_Fill(x, y);
}

// The rows above and below p are looked at before p is marked; a row's
// run flag says its last neighbour was blocked, so one seed is pushed per
// run of open neighbours.
static void VisitNeighbours(const FloodPoint* p)
{
    // A push happens on the first open, undone neighbour after a blocked one. For example, a row
    // above reading blocked, open, open, blocked, open pushes only its first and last open cells.
    // Done neighbours leave the flag as it is.
    i32* flags[2] = {&FloodState.runAbove, &FloodState.runBelow};
    for (i32 below = 0; below < 2; ++below) {
        FloodPoint q = Flood_RowNeighbour(p, below);
        if (Flood_IsBlocked(&q))
            *flags[below] = 1;
        else if (*flags[below] && Flood_InBounds(&q) && !Flood_IsDone(&q)) {
            Flood_Push(q.x, q.y);
            *flags[below] = 0;
        }
    }
}

static void WalkRow(FloodPoint p, i32 right)
{
    while (!Flood_IsBlocked(&p)) {
        VisitNeighbours(&p);
        if (Flood_InBounds(&p))
            Flood_Mark(&p, 1);
        p = Flood_ColNeighbour(&p, right);
    }
}

void Flood_Fill(i32 x, i32 y)
{
    if (!FloodState.inBounds || !FloodState.blocked || !FloodState.done || !FloodState.mark)
        return;
    // The seed must lie off the rim, so each walk starts on a cell that the rim can end.
    if (x < 1 || y < 1 || x > MapWidth - 2 || y > MapHeight - 2)
        return;
    // Seeds left over from an earlier fill are dropped.
    FloodState.count = 0;
    Flood_Push(x, y);
    while (!Flood_StackEmpty()) {
        FloodPoint seed;
        Flood_First(&seed);
        Flood_RemoveAt(0);
        if (Flood_IsBlocked(&seed))
            continue;
        FloodState.runAbove = FloodState.runBelow = 1;
        // The run flags carry over from the left walk into the right walk of the same seed.
        WalkRow(seed, 0);
        WalkRow(Flood_ColNeighbour(&seed, 1), 1);
    }
}
