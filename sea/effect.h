// Short animations on the sea: splashes, explosions, smoke.
#pragma once

#include "platform/systypes.h"

void Effect_UpdateAll();

void Effect_Kill(i32 effect);
