// Powder smoke of the battle's shots: a puff per shot, played through once
// in the aim direction of the shot.
#pragma once

#include "engine/pool.h"
#include "platform/systypes.h"

struct AnmFrame;

enum : i32 { SMOKE_PUFFS_MAX = 200, SMOKE_DIRECTIONS = 12, SMOKE_LIST = 2 };

struct SmokePuff {
    PoolLink link;
    i32 sprite;      // entry of sprite list 2
    i32 direction;   // aim direction 0..11
    i32 frame;
};

extern RecordPool* SmokePool;
extern i32 SmokeFrames;   // frames of one direction

void AboSmoke_Init();
void AboSmoke_LoadAnim();
// The first frame of the smoke animation in use (a test may set its own).
void AboSmoke_SetAnim(AnmFrame* first);
void AboSmoke_Add(i32 column, i32 row, i32 direction);
void AboSmoke_Tick();
void AboSmoke_FreeAnim();
void AboSmoke_Free();
