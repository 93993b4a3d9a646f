// Saved games: the chunked files under SAVINGS\.
#pragma once

#include "platform/systypes.h"

// The title the next write puts in the file.
void Save_SetTitle(i32 slot, const char* title);
// 1 saved, 0 not (the writer reports the failure itself).
i32 Save_Write(i32 slot, i32 isNew);
// The slot's file replaced by a new one: 1 saved, 0 not.
i32 Save_Replace(i32 slot, i32 isNew);

// Reads the saved game of the slot into the tables (mission start).
void Save_Load(i32 slot);
// 1 when the loaded game's explored bits were waiting and are now on the map.
i32 Save_ApplyExploredBits();
