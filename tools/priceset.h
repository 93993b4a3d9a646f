// The price file of the data set: "CRK\PRICE.CRK", every section the game
// reads: town production, two price grids (the nations' towns and the
// merchants' port), building repair and upgrade prices, spies, the used-boat
// market and boat repair.
#pragma once

#include <string>

#include "tools/iniwriter.h"

enum : int {
    PRICESET_GRIDS = 2,      // 1 the nations' towns, 2 the port
    PRICESET_COLUMNS = 7,    // thresholds 25, 50, 100, 150, 200, 300 and the end marker
    PRICESET_UPGRADE_STEP = 300,
    PRICESET_DRYDOCK_DISCOUNT_1 = 20,   // BOAT_REPAIR UP2
    PRICESET_DRYDOCK_DISCOUNT_2 = 40,   // UP3
};

// The stock threshold of a column (the last one -1, the end marker).
int PriceSet_Threshold(int column);
// What grid 1 or 2 asks per unit of goods 1 to 9 in a column: the town's
// selling (V_) or buying (A_) price. Every price is above 0, falls with the
// stock, and a town buys below what it sells at.
int PriceSet_GridPrice(int grid, bool sell, int goods, int column);
// Per point of hull (part 0) or sails (1) of boat type t.
int PriceSet_BoatRepairPrice(int type, int part);

IniDocument PriceSet_Document();
bool PriceSet_Generate(const std::string& root);
