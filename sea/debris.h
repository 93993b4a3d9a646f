// Wrecks and the smoke of damaged boats.
#pragma once

#include "platform/systypes.h"

struct AnmFrame;

enum : i32 { DEBRIS_PLANE = 2, DEBRIS_PALETTE = 6, DEBRIS_EXPLOSION_PLANE = 6 };
enum : i32 { SMOKE_LIGHT_PLANE = 6, SMOKE_HEAVY_PLANE = 3, SMOKE_OFFSET_Y = -10 };

extern AnmFrame* DebrisFloating;   // "DEB_FLOT.anm"
extern AnmFrame* DebrisHull;       // "DEB_COUL.anm"

// The smoke of damage state 1 (light) or 2 (heavy), following the boat; its
// handle is kept in the boat's effect handle.
void Debris_AttachSmoke(i32 slot, i32 state);

// Mission start and end.
void Debris_LoadAnims();
void Debris_FreeAnims();

// The wreck of a boat that sinks: its smoke ends, an explosion by its
// category, floating wreckage and, much later, the sinking hull.
void Debris_SpawnWreck(i32 slot);
