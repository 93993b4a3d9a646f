// Supplies, gold and ship building: how boats leave play, carry their
// characters and items across, receive, pay and share gold, find the town
// that has what they lack and buy it there, and how new boats are bought.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

// NeedsFlags, kept in the boat.
enum : u32 {
    NEED_MEN = 0x400,
    NEED_CANNONBALLS = 0x800,
    NEED_CANNONS = 0x2000,
    NEED_SAILS = 0x4000,
    NEED_HULL = 0x8000,
    NEED_REPAIR = NEED_SAILS | NEED_HULL,
};

enum : i32 {
    SUPPLY_MAX_THRESHOLD = 4,   // SEUIL counts quarters: 4 is the whole capacity
    SUPPLY_REPAIR_TARGET = 100,
};

void Boat_RemoveFromPlay(i32 slot, i32 sunk, i32 leaveCells);
// The nations' default characters leave the list (index + 1 head).
void Boat_DropTransientCharacters(u32* list);
// Every record of the source list to the front of the target's, one by
// one; 1 when any moved.
i32 Boat_MoveCharacters(u32* from, u32* to);
i32 Boat_MoveItems(u32* from, u32* to);

// Gold stays within 0 and the type's CTU_GOLD.
void Supply_AddGold(i32 slot, i32 amount);
// Nothing for an amount of 0 or less; an ordinary town taxes what is paid.
void Supply_PayGold(i32 slot, i32 amount, i32 town);
void Supply_SetGold(i32 slot, i32 amount);
void Supply_ShowGold(const BoatRecord* boat);
// The player's key: the gold of the selected boats at towns pooled and shared.
void Supply_ShareGold();

// The highest need found (the needs flags are kept in the boat).
i32 Supply_ComputeNeeds(i32 slot);
i32 Supply_NeedsRepair(const BoatRecord* boat);
i32 Supply_NearestSupplyTown(i32 slot, i32 need);
void Supply_AutoResupply(i32 slot);

void Supply_BuyGoods(BoatRecord* boat, i32 goods);
void Supply_BuyNeeded(i32 slot);
void Supply_RefillArms(i32 slot);
void Supply_Refit(i32 slot);
// part 0 the hull, 1 the sails.
void Supply_RepairPart(BoatRecord* boat, i32 part);

// The new boat's slot, or -1 when nothing was built. buyer may be null: the
// town's owner then builds at the town.
i32 Supply_BuyNewBoat(BoatRecord* buyer, i32 town, i32 type, i32 price, i32 wait);
