// Towns.
#pragma once

#include "platform/systypes.h"

// The town flags, each sea-game frame.
void Town_AnimateFlags();
void Town_LoadFlagSprites();
void Town_FreeFlagSprites();
void Town_UpdateBuildingWork();
void Town_ProductionTick();
i32 Town_CentrePixel(i32 town, i32* x, i32* y);
