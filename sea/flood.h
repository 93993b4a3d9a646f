// A scan-line flood fill over the map: the mission loader turns enclosed
// water into island ground with it.
#pragma once

#include "platform/systypes.h"

enum : i32 { FLOOD_STACK_SIZE = 1024 };

struct FloodPoint {
    i32 x, y;
};

typedef i32 (*FloodTest)(const FloodPoint* p);
typedef void (*FloodAction)(const FloodPoint* p);

struct FloodStateRecord {
    FloodPoint stack[FLOOD_STACK_SIZE];
    i32 count;
    i32 runAbove, runBelow;   // 1 while the row's last neighbour was blocked
    i32 mode;
    FloodTest inBounds, blocked, done;
    FloodAction mark;
};

extern FloodStateRecord FloodState;

void Flood_FillMap(i32 mode, i32 x, i32 y);
// Mode 0 installs the map callbacks; other modes install nothing.
void Flood_SetMode(i32 mode);
// Fills from (x, y); a seed outside cells 1 to size - 2 is refused, and
// nothing happens without callbacks.
void Flood_Fill(i32 x, i32 y);

// The seed stack (a push on a full stack is dropped).
void Flood_Push(i32 x, i32 y);
i32 Flood_StackEmpty();
i32 Flood_First(FloodPoint* p);
void Flood_RemoveAt(i32 i);
void Flood_Unstack(const FloodPoint* p);

i32 Flood_InBounds(const FloodPoint* p);
i32 Flood_IsBlocked(const FloodPoint* p);
i32 Flood_IsDone(const FloodPoint* p);
void Flood_Mark(const FloodPoint* p, i32 unstack);
// 0 above / 1 below; 0 left / 1 right.
FloodPoint Flood_RowNeighbour(const FloodPoint* p, i32 below);
FloodPoint Flood_ColNeighbour(const FloodPoint* p, i32 right);

// The map callbacks of mode 0.
i32 Flood_CellInMap(const FloodPoint* p);
i32 Flood_CellBlocked(const FloodPoint* p);
i32 Flood_CellDone(const FloodPoint* p);
void Flood_CellMark(const FloodPoint* p);
