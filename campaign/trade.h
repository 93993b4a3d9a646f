// Trade and prices: the price grids by which towns sell and buy goods, the
// repair, upgrade and spy prices, the used-boat market of the merchant
// ports, the reputation bands every price adds, and a player's boat docking.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;
struct BuildingRecord;

enum : i32 {
    PRICE_GRIDS = 5,        // room for this many sell and buy grids
    PRICE_ROWS = 13,        // row 0 the stock thresholds, rows 1 to 9 by goods code
    PRICE_COLUMNS = 12,
    PRICE_TABLES = 4,       // by nation: UK, FR, ESP, NL
    PRICE_LEVELS = 3,       // building levels 0 to 2
    PRICE_KINDS = 4,        // building kinds
    PRICE_LAST_GOODS = 9,   // gold has no price row
    PRICE_END = -1,         // ends a threshold row; a price cell without a price
};

struct PriceGrid {
    i32 cells[PRICE_ROWS][PRICE_COLUMNS];
};

// Below low the price gains belowLow; above high (which wins) aboveHigh.
struct ReputationBand {
    i32 low, belowLow, high, aboveHigh;
};

// The tables of CRK\PRICE.CRK, from start-up to shut-down.
struct PriceTables {
    i32 gridCount;                                 // NBGRILLES, 0 to 5
    PriceGrid sell[PRICE_GRIDS], buy[PRICE_GRIDS]; // V_ and A_
    i32 buildingRepair[PRICE_KINDS][PRICE_LEVELS]; // per health point
    ReputationBand buildingRepairBand;
    i32 upgrade[PRICE_KINDS][PRICE_TABLES][PRICE_LEVELS];   // UP1 to UP3
    ReputationBand upgradeBand;
    i32 spy[PRICE_TABLES];
    i32 sabotage[PRICE_TABLES];                    // read, not used
    ReputationBand spyBand[PRICE_TABLES];
    i32 usedSellPercent, usedBuyPercent;           // V_POURCENT, A_POURCENT
    i32 usedMinPercent, usedMaxPercent;
    i32* hullRepair;                               // per boat type, per point
    i32* sailRepair;
    i32 repairTypes;                               // the two arrays' length
    ReputationBand boatRepairBand;
    i32 drydockDiscount[PRICE_LEVELS];             // 0, UP2, UP3
};
extern PriceTables Prices;

// Start-up: production settings, grids, building repair, upgrades, spies,
// used boats, boat repair. Shut-down frees the per-type repair arrays.
void Trade_LoadPrices();
void Trade_FreePrices();

// 0 UK, 1 FR, 2 ESP, 3 NL.
i32 Trade_PriceTableOf(i32 nation);
i32 Trade_ReputationBand(const ReputationBand& band, i32 nation);

// Per unit of goods 1 to 9; 0 where nothing is priced. Town -1 buys as a
// town with 320 units on the first grid.
i32 Trade_TownSellPrice(i32 goods, i32 town);
i32 Trade_TownBuyPrice(i32 goods, i32 town);

// part 0 the hull, 1 the sails.
i32 Trade_RepairPrice(const BoatRecord* boat, i32 part);
// The points the boat's gold buys, and what they cost.
i32 Trade_AffordableRepair(const BoatRecord* boat, i32 part, i32* cost);
i32 Trade_NewBoatPrice(i32 town, i32 type);
// A boat on sale at the boat's town, and the boat sold to its town.
i32 Trade_UsedBoatPrice(const BoatRecord* boat, i32 slot);
i32 Trade_BoatSalePrice(const BoatRecord* boat);
i32 Trade_BuildingRepairPrice(i32 nation, const BuildingRecord* building);
i32 Trade_BuildingUpgradePrice(i32 nation, const BuildingRecord* building);
i32 Trade_SpyPrice(i32 nation);

// Spies of nation a watching nation b at a merchant port.
void Trade_AddSpy(i32 town, i32 watcher, i32 watched);
void Trade_RemoveSpy(i32 town, i32 watcher, i32 watched);
i32 Trade_SpiesAt(i32 town, i32 watcher, i32 watched);
// Row a's sum; row 0 counts every spy of the town.
i32 Trade_CountSpies(i32 watcher, i32 town);
void Trade_ReportSpottedBoat(BoatRecord* boat, i32 town);

// The used-boat market of the boat's (or the given) town.
void Trade_PutBoatOnSale(const BoatRecord* boat);
void Trade_RemoveUsedBoat(i32 slot, i32 town);
i32 Trade_UsedBoatType(i32 slot, i32 town);
i32 Trade_HasUsedBoat(i32 town);
void Trade_CopyUsedBoat(i32 slot, i32 town, BoatRecord* boat);
// Occupied slots, -1 when nothing is on sale; prev and next wrap.
i32 Trade_FirstUsedBoat(const BoatRecord* boat);
i32 Trade_PrevUsedBoat(i32 slot, const BoatRecord* boat);
i32 Trade_NextUsedBoat(i32 slot, const BoatRecord* boat);

// A player's boat reaches its town.
void Trade_OnBoatDocked(BoatRecord* boat);

// Integers separated by ",", " " or ";" into out (at most capacity values;
// a ";" ends the list, anything but digits and "-" before a number is
// skipped); the count read.
i32 Trade_ParseIntList(const char* text, i32* out, i32 capacity);
