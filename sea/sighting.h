// Which nations see each boat.
#pragma once

#include "platform/systypes.h"

// Every nation's sighting of the boat ended; the mask as it was.
u32 Sighting_ClearAll(i32 slot);
// Sighted again by the mask's nations other than its own.
void Sighting_Restore(i32 slot, u32 mask);
i32 Sighting_IsSeenBy(i32 slot, i32 nation);
