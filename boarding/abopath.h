// Path-finding of the battle's fighters: directions between pixels, the
// straight lines, the free cell nearest a target, the cell search with its
// zone-guided fall-back, and the step along a planned path.
#pragma once

#include "platform/systypes.h"

struct Fighter;

enum : i32 { PATH_LINE_STEPS_MAX = 3040 };

extern i32 PathSearchesThisTick;
extern i32 PathStartFighter;

// One of the six true hex directions toward (x1, y1).
i32 AboPath_Direction(i32 x0, i32 y0, i32 x1, i32 y1);
// One of twelve aim directions, 0 north, clockwise.
i32 AboPath_AimDirection(i32 x0, i32 y0, i32 x1, i32 y1);

// The path buffer holds at least cells cells (its contents kept); 0 when it
// could not grow.
i32 AboPath_Reserve(Fighter* fighter, i32 cells);
void AboPath_FreeBuffer(Fighter* fighter);

// Straight lines from cell to target, each step toward the target's pixel.
// The checked line fails (0) on a step onto a blocked or taken cell or off
// the grid; the unchecked ones end at the grid's edge.
i32 AboPath_Line(Fighter* fighter, i32 from, i32 target);
void AboPath_LineUnchecked(Fighter* fighter, i32 from, i32 target);
void AboPath_ExtendLine(Fighter* fighter, i32 target);

i32 AboPath_NearestFree(i32 a, i32 b);
i32 AboPath_FreeCellNearTarget(i32 target, i32 from);
i32 AboPath_Search(Fighter* fighter, i32 target);
i32 AboPath_Plan(Fighter* fighter);
i32 AboPath_Peek(const Fighter* fighter);
i32 AboPath_Advance(Fighter* fighter);
