// The saved-game file.
#pragma once

#include "platform/systypes.h"

// Reads the saved game of the slot into the tables (mission start).
void Save_Load(i32 slot);
// 1 when the loaded game's explored bits were waiting and are now on the map.
i32 Save_ApplyExploredBits();
