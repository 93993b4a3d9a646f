// Supplies, gold and ship building.
#pragma once

#include "platform/systypes.h"

void Boat_RemoveFromPlay(i32 slot, i32 sunk, i32 leaveCells);
// The nations' default characters leave the list (index + 1 head).
void Boat_DropTransientCharacters(u32* list);
void Supply_AutoResupply(i32 slot);
// The highest need found (the needs flags are kept in the boat).
i32 Supply_ComputeNeeds(i32 slot);
void Supply_BuyNeeded(i32 slot);
void Supply_Refit(i32 slot);
