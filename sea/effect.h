// Short animations on the sea: splashes, explosions, smoke.
#pragma once

#include "platform/systypes.h"

void Effect_UpdateAll();

void Effect_Kill(i32 effect);

// Mission start and end: the effect pool and its animations.
void Effect_Init();
void Effect_Shutdown();
