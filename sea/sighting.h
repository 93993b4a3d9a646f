// Which nations see a boat: its sighting mask and count, and for the
// player's nation the boat's markers and the sight disc it lends.
#pragma once

#include "platform/systypes.h"

enum : i32 { SIGHTING_NATION_FIRST = 1, SIGHTING_NATION_LAST = 10 };

void Sighting_Set(i32 slot, i32 nation);
void Sighting_Clear(i32 slot, i32 nation);
// Returns the mask as it was.
u32 Sighting_ClearAll(i32 slot);
void Sighting_Restore(i32 slot, u32 mask);
i32 Sighting_IsSeenBy(i32 slot, i32 nation);
void Sighting_SetFromTown(i32 slot, i32 town, i32 nation);
