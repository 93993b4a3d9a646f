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
// The player's key: the gold of the selected boats at towns pooled and shared.
void Supply_ShareGold();

// Gold added, within the boat's capacity.
void Supply_AddGold(i32 slot, i32 amount);
// Every record of the source list (index + 1 head) pushed onto the target
// list; 1 when any moved.
i32 Boat_MoveCharacters(u32* from, u32* to);
i32 Boat_MoveItems(u32* from, u32* to);
