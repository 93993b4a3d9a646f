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
