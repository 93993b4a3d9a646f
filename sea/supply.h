// Supplies, gold and ship building.
#pragma once

#include "platform/systypes.h"

void Boat_RemoveFromPlay(i32 slot, i32 sunk, i32 leaveCells);
// The nations' default characters leave the list (index + 1 head).
void Boat_DropTransientCharacters(u32* list);
void Supply_AutoResupply(i32 slot);
// The player's key: the gold of the selected boats at towns pooled and shared.
void Supply_ShareGold();
