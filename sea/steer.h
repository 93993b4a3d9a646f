// Obstacle indices of the path-finder: islands 0..255, town grounds by
// their obstacle byte, fortresses and town anchors 256 + town.
#pragma once

#include "platform/systypes.h"

enum : i32 { STEER_SPECIALS = 256, STEER_OBSTACLES = 288 };

extern i32 SpecialIslandFlags[STEER_SPECIALS];

i32 Steer_ObstacleAt(i32 cx, i32 cy);
i32 Steer_IsSpecialIsland(i32 k);
void Steer_SetSpecialIsland(i32 k, i32 flag);
void Steer_ResetSpecialIslands();
