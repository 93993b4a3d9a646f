/*
 * Reads the price file into the global Prices tables and the towns' production settings, then
 * prices goods, ship repairs, new and used ships, building repairs and upgrades and spies from
 * them, most prices adding a reputation band chosen by a nation's reputation. It also keeps each
 * town market's spy counts and used-ship slots, parses the comma lists the price file uses, and
 * decides what a boat does when it docks. Trade_LoadPrices sizes the boat repair tables by
 * BoatTypeCount, so boat types must be counted before it runs. Trade_FreePrices releases those
 * arrays, and until the next load every repair point prices at 0.
 */
#include "campaign/trade.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/market.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "interface/dash.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/select.h"
#include "sea/sighting.h"

// Filled by Trade_LoadPrices and read by every price function below.
PriceTables Prices;

enum : i32 {
    // Any price key missing from the file reads as this value.
    PRICE_DEFAULT = 999,
    BUY_STOCK_WITHOUT_TOWN = 320,   // what town -1 counts as its stock
    MERCHANT_NATION = 6,
};

// Indexed by Trade_PriceTableOf's result; the suffixes build section names such as UP_CAL_UK or
// ESFR.
static const char* const TableSuffix[PRICE_TABLES] = {"UK", "FR", "ESP", "NL"};
// Row r of a grid is read from key V_ or A_ plus entry r: row 0 holds the stock thresholds, rows 1
// up to PRICE_LAST_GOODS the prices by goods code.
static const char* const GridGoodsKeys[PRICE_LAST_GOODS + 1] = {
    "QUANTITE",      "MEN",        "CANON",    "BOULETS",   "MERCHANDISE",
    "MERCHANDISE1",  "MERCHANDISE2", "PRECIOUS", "PRECIOUS1", "PRECIOUS2"};
// Both are indexed by building kind: repair keys run CAL1, CAL2 and so on in REPAR_BAT, and
// upgrade sections are named like UP_CAL_UK.
static const char* const RepairKeys[PRICE_KINDS] = {"CAL", "PHAR", "FOR", "GOUV"};
static const char* const UpgradeKinds[PRICE_KINDS] = {"CAL", "PHA", "FOR", "GOU"};

// The bounds must lie within i32, since the result is cast down.
static i32 Clamp(i64 value, i64 low, i64 high)
{
    return static_cast<i32>(value < low ? low : value > high ? high : value);
}

// Saturates, so a product such as 3,000,000,000 becomes INT32_MAX instead of wrapping.
static i32 ToI32(i64 value) { return Clamp(value, INT32_MIN, INT32_MAX); }

// ---------------------------------------------------------------------------
// Loading

static ReputationBand ReadBand(const IniHandle* file, const char* section)
{
    // Braced in declaration order, so MR, PLR, PR and MOR fill the band's members in that order.
    return {Ini_GetInt(section, "MR", PRICE_DEFAULT, file),
            Ini_GetInt(section, "PLR", PRICE_DEFAULT, file),
            Ini_GetInt(section, "PR", PRICE_DEFAULT, file),
            Ini_GetInt(section, "MOR", PRICE_DEFAULT, file)};
}

static void ReadProduction(const IniHandle* file)
{
    const char* s = "PRODUCTION_VILLE";
    // Each key defaults to 1000 and passes through SaveCheck_Counter before it is stored.
    auto counter = [&](const char* key) { return SaveCheck_Counter(Ini_GetInt(s, key, 1000, file)); };
    // Braced in TownProductionSettings order, so the Frame key becomes the period.
    TownProduction = {counter("Frame"), counter("MIN_GENERAL"), counter("MAX_GENERAL"), counter("MIN_FRET"),
                      counter("MAX_FRET")};
}

// Cells the list leaves empty read as no price; values past the room are
// ignored.
static void ReadGridRow(const IniHandle* file, const char* section, const char* key, i32* row)
{
    char text[INI_BUFFER_SIZE];
    // A missing key reads as six zeros.
    Ini_GetString(section, key, "0,0,0,0,0,0", text, sizeof text, file);
    // Prefilled with the end marker so columns the text leaves out stay unpriced; for example
    // 10,20;30 sets two columns and stops at the semicolon.
    for (i32 c = 0; c < PRICE_COLUMNS; ++c)
        row[c] = PRICE_END;
    Trade_ParseIntList(text, row, PRICE_COLUMNS);
}

static void ReadGrids(const IniHandle* file)
{
    // Clamped to 0 to PRICE_GRIDS; TownGrid rejects any town's GRILLE past this count.
    i32 count = Ini_GetInt("GRILLES", "NBGRILLES", PRICE_GRIDS, file);
    Prices.gridCount = Clamp(count, 0, PRICE_GRIDS);
    for (i32 g = 0; g < PRICE_GRIDS; ++g) {
        char section[16];
        std::snprintf(section, sizeof section, "GRILLE%d", g + 1);
        // Every grid, read or not, is cleared to the end marker, so a grid past the count keeps no
        // prices from an earlier load.
        for (i32 r = 0; r < PRICE_ROWS; ++r)
            for (i32 c = 0; c < PRICE_COLUMNS; ++c)
                Prices.sell[g].cells[r][c] = Prices.buy[g].cells[r][c] = PRICE_END;
        if (g >= Prices.gridCount)
            continue;
        // Sections are GRILLE1 upward; for each row the V_ key fills the sell grid and the A_ key
        // the buy grid.
        for (i32 r = 0; r <= PRICE_LAST_GOODS; ++r) {
            char key[24];
            std::snprintf(key, sizeof key, "V_%s", GridGoodsKeys[r]);
            ReadGridRow(file, section, key, Prices.sell[g].cells[r]);
            std::snprintf(key, sizeof key, "A_%s", GridGoodsKeys[r]);
            ReadGridRow(file, section, key, Prices.buy[g].cells[r]);
        }
    }
}

static void ReadBuildingRepair(const IniHandle* file)
{
    for (i32 k = 0; k < PRICE_KINDS; ++k)
        for (i32 l = 0; l < PRICE_LEVELS; ++l) {
            char key[16];
            // Levels are keyed from 1, so kind 2 at level 0 reads FOR1.
            std::snprintf(key, sizeof key, "%s%d", RepairKeys[k], l + 1);
            Prices.buildingRepair[k][l] = Ini_GetInt("REPAR_BAT", key, PRICE_DEFAULT, file);
        }
    Prices.buildingRepairBand = ReadBand(file, "REPAR_BAT");
}

static void ReadUpgrades(const IniHandle* file)
{
    for (i32 k = 0; k < PRICE_KINDS; ++k)
        for (i32 t = 0; t < PRICE_TABLES; ++t) {
            char section[16];
            // One section per building kind and price table, for example UP_FOR_ESP for kind 2 and
            // table 2, with keys UP1 upward for level indices 0 upward.
            std::snprintf(section, sizeof section, "UP_%s_%s", UpgradeKinds[k], TableSuffix[t]);
            for (i32 l = 0; l < PRICE_LEVELS; ++l) {
                char key[8];
                std::snprintf(key, sizeof key, "UP%d", l + 1);
                Prices.upgrade[k][t][l] = Ini_GetInt(section, key, PRICE_DEFAULT, file);
            }
        }
    Prices.upgradeBand = ReadBand(file, "UP_MODIF");
}

static void ReadSpies(const IniHandle* file)
{
    for (i32 t = 0; t < PRICE_TABLES; ++t) {
        char section[16];
        // Sections are ES plus the table suffix, such as ESUK; each also holds that table's band
        // keys.
        std::snprintf(section, sizeof section, "ES%s", TableSuffix[t]);
        Prices.spy[t] = Ini_GetInt(section, "PES", PRICE_DEFAULT, file);
        Prices.sabotage[t] = Ini_GetInt(section, "PSAB", PRICE_DEFAULT, file);
        Prices.spyBand[t] = ReadBand(file, section);
    }
}

static void ReadUsedBoats(const IniHandle* file)
{
    // Percentages: the sell and buy shares of a new ship's price, and the bounds WearRatio clamps
    // to.
    Prices.usedSellPercent = Ini_GetInt("OCCASE", "V_POURCENT", 50, file);
    Prices.usedBuyPercent = Ini_GetInt("OCCASE", "A_POURCENT", 40, file);
    Prices.usedMinPercent = Ini_GetInt("OCCASE", "MIN_%", 10, file);
    Prices.usedMaxPercent = Ini_GetInt("OCCASE", "MAX_%", 75, file);
}

static void ReadBoatRepair(const IniHandle* file)
{
    // Releases the arrays of an earlier load first, so a reload replaces them.
    Trade_FreePrices();
    i32 types = BoatTypeCount > 0 ? BoatTypeCount : 0;
    if (types > 0) {
        u32 bytes = static_cast<u32>(types) * sizeof(i32);
        Prices.hullRepair = static_cast<i32*>(OurMem_Alloc(bytes, ERR_MEM_ALLOC));
        Prices.sailRepair = static_cast<i32*>(OurMem_Alloc(bytes, ERR_MEM_ALLOC));
    }
    // If either array is missing the count stays 0, and PointPrice then returns 0 for every type.
    Prices.repairTypes = Prices.hullRepair && Prices.sailRepair ? types : 0;
    for (i32 i = 0; i < Prices.repairTypes; ++i) {
        char key[16];
        // Keys count from 0 here: TN0_H and TN0_S belong to type 0.
        std::snprintf(key, sizeof key, "TN%d_H", i);
        Prices.hullRepair[i] = Ini_GetInt("BOAT_REPAIR", key, PRICE_DEFAULT, file);
        std::snprintf(key, sizeof key, "TN%d_S", i);
        Prices.sailRepair[i] = Ini_GetInt("BOAT_REPAIR", key, PRICE_DEFAULT, file);
    }
    Prices.boatRepairBand = ReadBand(file, "BOAT_REPAIR");
    // Indexed by drydock level: level 0 gets no discount, levels 1 and 2 take UP2 and UP3.
    Prices.drydockDiscount[0] = 0;
    Prices.drydockDiscount[1] = Ini_GetInt("BOAT_REPAIR", "UP2", PRICE_DEFAULT, file);
    Prices.drydockDiscount[2] = Ini_GetInt("BOAT_REPAIR", "UP3", PRICE_DEFAULT, file);
}

void Trade_LoadPrices()
{
    IniHandle file = {};
    // ConfigPaths.prices, when set, replaces the default data path.
    Ini_Open(ConfigPaths.prices ? ConfigPaths.prices : Path_InData("CRK\\PRICE.CRK"), &file);
    ReadProduction(&file);
    ReadGrids(&file);
    ReadBuildingRepair(&file);
    ReadUpgrades(&file);
    ReadSpies(&file);
    ReadUsedBoats(&file);
    // Sizes its arrays from BoatTypeCount, so boat types must be loaded before this runs.
    ReadBoatRepair(&file);
    // A missing file leaves every default; only closing it would report.
    if (file.data)
        Ini_Close(&file);
}

void Trade_FreePrices()
{
    if (Prices.hullRepair)
        OurMem_Free(&Prices.hullRepair, ERR_MEM_FREE);
    if (Prices.sailRepair)
        OurMem_Free(&Prices.sailRepair, ERR_MEM_FREE);
    // With the count at 0, every repair point prices at 0 until the next load.
    Prices.repairTypes = 0;
}

// ---------------------------------------------------------------------------
// Prices

i32 Trade_PriceTableOf(i32 nation)
{
    // Nation 1 maps to table 0, nations 3 and 5 to table 3, nation 4 to table 2, and every other
    // value, negatives included, to table 1.
    switch (nation) {
    case 1: return 0;
    case 3:
    case 5: return 3;
    case 4: return 2;
    default: return 1;
    }
}

i32 Trade_ReputationBand(const ReputationBand& band, i32 nation)
{
    // An unknown nation counts as reputation 0.
    i32 reputation = nation >= 0 && nation < NATION_COUNT ? NationTable[nation].reputation : 0;
    // Integer scaling by 100/99, so 99 gives 100 and 50 gives 50.
    i32 p = reputation * 100 / 99;
    // A p inside the band, bounds included, adds nothing.
    if (p > band.high)
        return band.aboveHigh;
    return p < band.low ? band.belowLow : 0;
}

// The first threshold at least the stock, else the end marker's column; a
// row without the marker prices nothing past its last threshold.
static i32 GridPrice(const PriceGrid& grid, i32 goods, i32 stock)
{
    // Example: with thresholds 50, 100 and the end marker, a stock of 50 takes column 0, 70 column
    // 1, and 200 the end column.
    for (i32 c = 0; c < PRICE_COLUMNS; ++c) {
        i32 threshold = grid.cells[0][c];
        if (threshold == PRICE_END || threshold >= stock) {
            i32 price = grid.cells[goods][c];
            // Negative prices read as 0.
            return price < 0 ? 0 : price;
        }
    }
    return 0;
}

static bool IsPricedGoods(i32 goods) { return goods >= 1 && goods <= PRICE_LAST_GOODS; }

// The town's grid, or null for a lair or a GRILLE naming no grid read.
static const PriceGrid* TownGrid(const PriceGrid* grids, i32 town)
{
    // Out-of-table towns get no grid; GRILLE counts from 1, so 0 or less also means none.
    if (town < 0 || town >= TOWN_SLOTS)
        return nullptr;
    const TownRecord& t = TownTable[town];
    i32 g = t.grille - 1;
    if (t.kind == TOWN_KIND_LAIR || g < 0 || g >= Prices.gridCount)
        return nullptr;
    return &grids[g];
}

i32 Trade_TownSellPrice(i32 goods, i32 town)
{
    const PriceGrid* grid = TownGrid(Prices.sell, town);
    if (!grid || !IsPricedGoods(goods))
        return 0;
    // Prices by the town's own stock of those goods, so the price shifts as the stock crosses
    // thresholds.
    return GridPrice(*grid, goods, TownTable[town].stock[goods]);
}

i32 Trade_TownBuyPrice(i32 goods, i32 town)
{
    if (!IsPricedGoods(goods))
        return 0;
    // Town -1 prices from the first buy grid as though it held 320 of the goods.
    if (town == -1)
        return Prices.gridCount > 0 ? GridPrice(Prices.buy[0], goods, BUY_STOCK_WITHOUT_TOWN) : 0;
    const PriceGrid* grid = TownGrid(Prices.buy, town);
    return grid ? GridPrice(*grid, goods, TownTable[town].stock[goods]) : 0;
}

static bool HasType(const BoatRecord* boat)
{
    // Also needs the BoatLimits table, which FullPoints reads.
    return boat && BoatType_IsValid(boat->type) && BoatLimits;
}

static i32 FullPoints(i32 type, i32 part)
{
    // Part 0 is the hull; any other part reads the sails.
    return part == 0 ? BoatLimits[type].hull : BoatLimits[type].sails;
}

static i32 MissingPoints(const BoatRecord* boat, i32 part)
{
    i32 missing = FullPoints(boat->type, part) - (part == 0 ? boat->hull : boat->sails);
    // A part above its full points counts 0 missing, not a credit.
    return missing > 0 ? missing : 0;
}

static i32 PointPrice(i32 type, i32 part)
{
    // Types past the table, or every type when the arrays are absent, cost 0 per point.
    if (type < 0 || type >= Prices.repairTypes)
        return 0;
    return part == 0 ? Prices.hullRepair[type] : Prices.sailRepair[type];
}

// UP2 or UP3 off at a drydock of level 1 or 2.
static i32 DrydockDiscount(i32 town)
{
    if (town < 0 || town >= TOWN_SLOTS)
        return 0;
    // Level 0 or -1 gives no discount.
    i32 level = TownTable[town].buildings[BUILDING_DRYDOCK].level;
    return level == 1 || level == 2 ? Prices.drydockDiscount[level] : 0;
}

i32 Trade_RepairPrice(const BoatRecord* boat, i32 part)
{
    if (!HasType(boat))
        return 0;
    i32 missing = MissingPoints(boat, part);
    if (missing == 0)
        return 0;
    // Example: 3 per point, 40 points missing and a band of +10 give 130; at a town with a level 2
    // drydock and UP3 of 20 it falls to 110.
    i64 price = static_cast<i64>(PointPrice(boat->type, part)) * missing +
                Trade_ReputationBand(Prices.boatRepairBand, boat->nation);
    // The drydock discount, and the floor at 0, apply only when the boat lies at a town.
    if (boat->placeKind == PLACE_TOWN) {
        price -= DrydockDiscount(boat->placeIndex);
        if (price < 0)
            price = 0;
    }
    return ToI32(price);
}

i32 Trade_AffordableRepair(const BoatRecord* boat, i32 part, i32* cost)
{
    *cost = 0;
    if (!HasType(boat))
        return 0;
    // The band is set aside from the gold first, then whole points are bought; no drydock discount
    // applies here.
    i32 band = Trade_ReputationBand(Prices.boatRepairBand, boat->nation);
    i64 money = static_cast<i64>(boat->stock[GOODS_GOLD]) - band;
    i32 price = PointPrice(boat->type, part);
    // No gold beyond the band, or a point price of 0 or less, buys nothing and leaves the cost at
    // 0.
    if (money < 1 || price <= 0)
        return 0;
    // Example: 100 gold, a band of 10 and 3 per point give 30 points; with 20 missing it buys 20
    // at a cost of 70.
    i64 points = money / price;
    i32 missing = MissingPoints(boat, part);
    if (points > missing)
        points = missing;
    if (points > 0)
        *cost = ToI32(points * price + band);
    return static_cast<i32>(points);
}

i32 Trade_NewBoatPrice(i32 town, i32 type)
{
    if (!BoatType_IsValid(type) || town < 0 || town >= TOWN_SLOTS)
        return 0;
    // The band follows the reputation of the town's owner, not the buyer's.
    i64 price = static_cast<i64>(BoatTypes[type].price) +
                Trade_ReputationBand(Prices.boatRepairBand, TownTable[town].owner) -
                DrydockDiscount(town);
    return ToI32(price < 0 ? 0 : price);
}

// The larger of full x 100 / points of hull and sails, within MIN_% and
// MAX_%; MAX_% is applied last, so it holds when the two cross.
static i64 WearRatio(i32 type, i32 hull, i32 sails)
{
    // A part at 0 points contributes 0; an undamaged ship reads 100 for each part, which the
    // default MAX_% cuts to 75.
    i64 h = hull > 0 ? static_cast<i64>(BoatLimits[type].hull) * 100 / hull : 0;
    i64 s = sails > 0 ? static_cast<i64>(BoatLimits[type].sails) * 100 / sails : 0;
    i64 ratio = h > s ? h : s;
    if (ratio < Prices.usedMinPercent)
        ratio = Prices.usedMinPercent;
    if (ratio > Prices.usedMaxPercent)
        ratio = Prices.usedMaxPercent;
    return ratio;
}

static i32 UsedPrice(i32 type, i32 percent, i32 hull, i32 sails, i32 nation)
{
    // Example: a type priced 1000 at 50 percent gives a base of 500; a wear ratio of 75 makes 375,
    // then the nation's band is added.
    i64 base = static_cast<i64>(BoatTypes[type].price) * percent / 100;
    return ToI32(WearRatio(type, hull, sails) * base / 100 +
                 Trade_ReputationBand(Prices.boatRepairBand, nation));
}

static const UsedBoatSlot* OccupiedSlot(i32 slot, i32 town)
{
    const MarketRecord* market = Market_Of(town);
    // Null when the market is empty, the slot is out of range, or the slot holds -1 or another
    // invalid type.
    if (!market || slot < 0 || slot >= MARKET_USED_SLOTS || market->onSale == 0)
        return nullptr;
    const UsedBoatSlot* used = &market->slots[slot];
    return BoatType_IsValid(used->type) ? used : nullptr;
}

i32 Trade_UsedBoatPrice(const BoatRecord* boat, i32 slot)
{
    if (!boat || !BoatLimits)
        return 0;
    // The market is the one at the boat's current place; the price uses the sell share and the
    // band of the boat's nation.
    const UsedBoatSlot* used = OccupiedSlot(slot, boat->placeIndex);
    if (!used)
        return 0;
    return UsedPrice(used->type, Prices.usedSellPercent, used->hull, used->sails, boat->nation);
}

i32 Trade_BoatSalePrice(const BoatRecord* boat)
{
    if (!HasType(boat))
        return 0;
    // What the market pays for the boat: the buy share of its type's price, scaled by its own hull
    // and sails.
    return UsedPrice(boat->type, Prices.usedBuyPercent, boat->hull, boat->sails, boat->nation);
}

static bool IsPricedBuilding(const BuildingRecord* building)
{
    // Only levels -1 to 2 are priced; level -1 is accepted for upgrades but refused for repairs.
    return building && building->kind >= 0 && building->kind < PRICE_KINDS &&
           building->level >= -1 && building->level <= 2;
}

i32 Trade_BuildingRepairPrice(i32 nation, const BuildingRecord* building)
{
    if (!IsPricedBuilding(building) || building->level < 0)
        return 0;
    // Missing health is measured against the maximum for this kind, level and nation, and floored
    // at 0.
    i64 missing = static_cast<i64>(Building_MaxHealth(building->kind, building->level, nation)) -
                  building->health;
    if (missing < 0)
        missing = 0;
    return ToI32(static_cast<i64>(Prices.buildingRepair[building->kind][building->level]) * missing +
                 Trade_ReputationBand(Prices.buildingRepairBand, nation));
}

i32 Trade_BuildingUpgradePrice(i32 nation, const BuildingRecord* building)
{
    if (!IsPricedBuilding(building) || building->level == 2)
        return 0;
    i32 table = Trade_PriceTableOf(nation);
    // Reads the next level's price, so level -1 takes UP1 and level 1 takes UP3.
    return ToI32(static_cast<i64>(Prices.upgrade[building->kind][table][building->level + 1]) +
                 Trade_ReputationBand(Prices.upgradeBand, nation));
}

i32 Trade_SpyPrice(i32 nation)
{
    // Both the price and the band come from the nation's price table; the band follows the
    // nation's own reputation.
    i32 table = Trade_PriceTableOf(nation);
    return ToI32(static_cast<i64>(Prices.spy[table]) +
                 Trade_ReputationBand(Prices.spyBand[table], nation));
}

// ---------------------------------------------------------------------------
// Spies

static MarketRecord* SpyMarket(i32 town, i32 watcher, i32 watched)
{
    // Null unless both nations lie in the market's range and the town belongs to the current map.
    bool nations = watcher >= 0 && watcher < MARKET_NATIONS && watched >= 0 &&
                   watched < MARKET_NATIONS;
    return nations && Town_IsMapTown(town) ? Market_Of(town) : nullptr;
}

void Trade_AddSpy(i32 town, i32 watcher, i32 watched)
{
    MarketRecord* market = SpyMarket(town, watcher, watched);
    // Watcher row 0 holds the totals by watched nation, so nobody is added to it directly; the cap
    // applies to the town's total of spies.
    if (!market || watcher == 0 || Trade_CountSpies(0, town) >= MARKET_MAX_SPIES)
        return;
    ++market->spies[watcher][watched];
    // Keeps the row 0 total in step with the per-watcher count.
    ++market->spies[0][watched];
}

void Trade_RemoveSpy(i32 town, i32 watcher, i32 watched)
{
    MarketRecord* market = SpyMarket(town, watcher, watched);
    if (!market || watcher == 0 || market->spies[watcher][watched] == 0)
        return;
    --market->spies[watcher][watched];
    // The total is floored at 0.
    if (market->spies[0][watched] > 0)
        --market->spies[0][watched];
}

i32 Trade_SpiesAt(i32 town, i32 watcher, i32 watched)
{
    const MarketRecord* market = SpyMarket(town, watcher, watched);
    return market ? market->spies[watcher][watched] : 0;
}

i32 Trade_CountSpies(i32 watcher, i32 town)
{
    const MarketRecord* market = SpyMarket(town, watcher, 0);
    // With watcher 0 this sums the totals row, giving every spy at the town; a null market gives
    // 0.
    i32 sum = 0;
    for (i32 b = 0; market && b < MARKET_NATIONS; ++b)
        sum += market->spies[watcher][b];
    return sum;
}

void Trade_ReportSpottedBoat(BoatRecord* boat, i32 town)
{
    // A boat outside the boat table is ignored.
    i32 slot = Boattab_SlotOf(boat);
    if (!Boattab_Boat(slot))
        return;
    // Those watching the boat's nation first, then those watching any.
    for (i32 watched : {static_cast<i32>(boat->nation), 0})
        for (i32 k = 1; k < MARKET_NATIONS; ++k)
            if (Trade_SpiesAt(town, k, watched) > 0 && !Sighting_IsSeenBy(slot, k))
                Sighting_SetFromTown(slot, town, k);
    // The town page is refreshed even when no new sighting was set.
    Dash_RefreshTownPage(town);
}

// ---------------------------------------------------------------------------
// Used boats

void Trade_PutBoatOnSale(const BoatRecord* boat)
{
    // The market is the one at the boat's current place.
    MarketRecord* market = boat ? Market_Of(boat->placeIndex) : nullptr;
    if (!market || !BoatType_IsValid(boat->type))
        return;
    i32 at = -1;
    // Takes the first slot holding -1 while the count shows room; the count rises only when such a
    // slot is found.
    if (market->onSale < MARKET_USED_SLOTS) {
        for (i32 s = 0; s < MARKET_USED_SLOTS && at < 0; ++s)
            if (market->slots[s].type == -1)
                at = s;
        if (at >= 0)
            ++market->onSale;
    }
    if (at < 0) {
        // A full market gives up its dearest kind of ship, the first of equals.
        at = 0;
        for (i32 s = 1; s < MARKET_USED_SLOTS; ++s)
            if (market->slots[s].type > market->slots[at].type)
                at = s;
    }
    // Replacing a slot leaves onSale unchanged.
    UsedBoatSlot& slot = market->slots[at];
    slot.type = boat->type;
    std::memcpy(slot.name, boat->name, sizeof slot.name);
    // Terminated in case the copied name filled the field.
    slot.name[MARKET_USED_NAME_SIZE - 1] = '\0';
    slot.hull = boat->hull;
    slot.sails = boat->sails;
}

void Trade_RemoveUsedBoat(i32 slot, i32 town)
{
    MarketRecord* market = Market_Of(town);
    // A slot already at -1 is ignored, so onSale keeps matching the occupied slots.
    if (!market || slot < 0 || slot >= MARKET_USED_SLOTS || market->slots[slot].type == -1 ||
        market->onSale == 0)
        return;
    market->slots[slot].type = -1;
    --market->onSale;
}

i32 Trade_UsedBoatType(i32 slot, i32 town)
{
    const UsedBoatSlot* used = OccupiedSlot(slot, town);
    return used ? used->type : -1;
}

i32 Trade_HasUsedBoat(i32 town)
{
    const MarketRecord* market = Market_Of(town);
    return market && market->onSale > 0;
}

void Trade_CopyUsedBoat(i32 slot, i32 town, BoatRecord* boat)
{
    const UsedBoatSlot* used = OccupiedSlot(slot, town);
    if (!used || !boat)
        return;
    // Copies only the wear and the name; Trade_UsedBoatType gives the type.
    boat->hull = used->hull;
    boat->sails = used->sails;
    std::memcpy(boat->name, used->name, sizeof boat->name);
    boat->name[BOAT_NAME_SIZE - 1] = '\0';
}

// From slot, step by step (wrapping), the next occupied slot; -1 when none.
static i32 StepUsedBoat(i32 slot, const BoatRecord* boat, i32 step)
{
    if (!boat || !Trade_HasUsedBoat(boat->placeIndex))
        return -1;
    // An out-of-range start sits just before the first slot in the step's direction: with step 1
    // it starts at the last slot, so the first step wraps to 0.
    i32 s = slot < 0 || slot >= MARKET_USED_SLOTS ? (step > 0 ? MARKET_USED_SLOTS - 1 : 0) : slot;
    // Example with 4 slots, start 2 and step 1: tries 3, 0 and 1, then 2 itself last.
    for (i32 n = 0; n < MARKET_USED_SLOTS; ++n) {
        s = (s + step + MARKET_USED_SLOTS) % MARKET_USED_SLOTS;
        if (Trade_UsedBoatType(s, boat->placeIndex) != -1)
            return s;
    }
    return -1;
}

i32 Trade_FirstUsedBoat(const BoatRecord* boat)
{
    return StepUsedBoat(-1, boat, 1);
}

i32 Trade_PrevUsedBoat(i32 slot, const BoatRecord* boat)
{
    return StepUsedBoat(slot, boat, -1);
}

i32 Trade_NextUsedBoat(i32 slot, const BoatRecord* boat)
{
    return StepUsedBoat(slot, boat, 1);
}

// ---------------------------------------------------------------------------
// Lists of integers

static bool IsListSeparator(char c) { return c == ',' || c == ' ' || c == ';'; }

// The run's leading integer, saturated to 32 bits ("12x" is 12, "-" is 0).
static i32 RunValue(const char* run)
{
    long long value = std::strtoll(run, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<i32>(value);
}

i32 Trade_ParseIntList(const char* text, i32* out, i32 capacity)
{
    i32 count = 0;
    const char* p = text;
    // Null text or a full output ends the list.
    while (p && *p && count < capacity) {
        // Skips anything that cannot start a number; a semicolon met here ends the list.
        while (*p && !(*p >= '0' && *p <= '9') && *p != '-') {
            if (*p == ';')
                return count;
            ++p;
        }
        if (!*p)
            break;
        // Example: a1b2 stores 1, then finds no separator before the end, giving one value; 5,
        // -3;7 gives 5 and -3.
        out[count++] = RunValue(p);
        while (*p && !IsListSeparator(*p))
            ++p;
        // A semicolon right after a number also ends the list.
        if (*p == ';')
            break;
        if (*p)
            ++p;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Docking

static bool IsDashboardBoat(const BoatRecord* boat)
{
    // Compares by pointer with the selection's current entry, guarding an empty or out-of-range
    // selection.
    return SelectionList.count > 0 && SelectionList.current >= 0 &&
           SelectionList.current < SelectionList.count &&
           SelectionList.boats[SelectionList.current] == boat;
}

static void SetSiteButtonsFor(BoatRecord* boat)
{
    // Only the boat shown on the dashboard updates the site buttons.
    if (IsDashboardBoat(boat))
        Dash_SetSiteButtons(boat->placeKind, boat->placeIndex);
}

void Trade_OnBoatDocked(BoatRecord* boat)
{
    i32 slot = Boattab_SlotOf(boat);
    // Boats outside the boat table, or placed outside the town table, are ignored.
    if (!Boattab_Boat(slot) || boat->placeIndex < 0 || boat->placeIndex >= TOWN_SLOTS)
        return;
    // Set before the place kind is tested, so it holds whatever branch follows.
    boat->atTown = 1;
    i32 town = boat->placeIndex;
    i32 owner = TownTable[town].owner;
    bool own = owner == boat->nation;
    switch (boat->placeKind) {
    // Merchant ports report the boat to the spies watching from there.
    case PLACE_MERCHANT_PORT:
        Trade_ReportSpottedBoat(boat, town);
        SetSiteButtonsFor(boat);
        break;
    // At its own lair the boat gets the buttons; at another lair the peace test uses PlayerNation
    // rather than the boat's nation.
    case PLACE_LAIR:
        if (own)
            SetSiteButtonsFor(boat);
        else if (!Reput_AtPeace(PlayerNation, owner))
            AboEngage_BoatAssaultsTown(slot);
        break;
    case PLACE_TOWN:
        // A foreign town at peace with the boat's nation leaves it docked without buttons; at its
        // own town the buttons show only when AboEngage_JoinTownAssault returns 0.
        if (!own) {
            if (!Reput_AtPeace(boat->nation, owner))
                AboEngage_BoatAssaultsTown(slot);
        } else if (!AboEngage_JoinTownAssault(slot)) {
            SetSiteButtonsFor(boat);
        }
        break;
    default:
        break;
    }
}
