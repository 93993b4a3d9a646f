// Jump points: ropes a fighter swings on from one deck to the other. Up to
// four are shown at a time, balanced between the two halves of the grid.
#pragma once

#include "platform/systypes.h"

enum : i32 { JUMP_POINTS_MAX = 25, JUMP_ACTIVE_MAX = 4, JUMP_PICK_TRIES = 10 };

struct JumpPoint {
    i32 cell;
    i32 sprite;      // entry of sprite list 0, -1 while inactive
    i32 direction;   // 1: the swing goes down (upper half), 0: up
    i32 landing;     // cell
    i32 usable;
};

extern JumpPoint JumpPoints[JUMP_POINTS_MAX];
extern i32 JumpPointCount, ActiveJumpPoints;

void AboJump_CreatePool();
void AboJump_LoadAnims();
// From the Hex file: the cell becomes walkable and free; -1 when 25 exist.
i32 AboJump_Create(i32 column, i32 row);
void AboJump_Activate(i32 index);
// The landing cell is the second free cell down (or up) the point's column.
void AboJump_Update(i32 index);
void AboJump_UpdateAll();
i32 AboJump_PickInactive();
void AboJump_FreeAnims();
void AboJump_FreePool();
