// What a boat sailing on its own does when it reaches a town: trade,
// resupply, repair, build, assault, and then wait.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

// The boat may be sold there: its slot is then free.
void Arrival_AtTown(BoatRecord* boat);
void Arrival_WaitInTown(BoatRecord* boat);
void Arrival_TradeAtMerchantPort(BoatRecord* boat, i32 town);
// 1 when the boat was sold (and left play).
i32 Arrival_SellWeakBoat(BoatRecord* boat);
void Arrival_BuyUsedBoat(BoatRecord* boat);
void Arrival_BuyNewBoat(BoatRecord* boat, i32 town);
void Arrival_UpgradeTownBuildings(BoatRecord* boat, i32 town);
void Arrival_RepairMostDamaged(i32 town);
