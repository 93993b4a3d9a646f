// Short animations on the sea: splashes, explosions, smoke.
#pragma once

#include "platform/systypes.h"

void Effect_UpdateAll();

void Effect_Kill(i32 effect);

struct AnmFrame;
struct DisplayEntry;
// A one-shot animation at map pixel (x, y): no follow, one loop. The effect
// handle, or -1.
i32 Effect_CreateSimple(DisplayEntry* planeArray, i32 plane, i32 x, i32 y, AnmFrame* animation,
                        const u16* palette, i32 nation);

// Mission start and end: the effect pool and its animations.
void Effect_Init();
void Effect_Shutdown();

struct SpritePos;
// An animation on the plane, at (x, y) or following an object with that
// offset, after delay ticks, for loops loops (0 or less: until killed),
// stepping its frames only when (counter & frameMask) is 0. The handle, or
// -1 when the pool is full (also written to outIndex when given).
i32 Effect_Create(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x, i32 y,
                  AnmFrame* animation, const u16* palette, i32 frameMask, i32 delay, i32 loops,
                  i32* killCounter, i32 nation);
// The same with the animation and palette of a standard kind (1 to 11).
i32 Effect_CreateKind(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x,
                      i32 y, i32 kind, i32 delay, i32 loops, i32 nation);

// The construction workers' animations: 0 saw, 1 trowel, 2 hammer, 3
// soldier; null when not loaded.
enum : i32 { EFFECT_WORKER_SAW = 0, EFFECT_WORKER_TROWEL = 1, EFFECT_WORKER_HAMMER = 2, EFFECT_WORKER_SOLDIER = 3 };
AnmFrame* Effect_WorkerAnim(i32 k);
