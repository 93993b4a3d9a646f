/*
 * Tests trade pricing on the economy fixture's world: town buy and sell prices from price grids
 * and stock, reputation bands, spy prices, boat repair, new and sale prices, building upgrades, a
 * malformed price file, missing price defaults, the port's used-boat market, and spies. TradeTest
 * builds the world in SetUp. WritePrices writes a price document into the data set and reloads the
 * prices, so a test must call it before checking prices drawn from a changed file.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "campaign/building.h"
#include "campaign/market.h"
#include "campaign/trade.h"
#include "sea/sighting.h"
#include "tests/sea/economyfixture.h"

class TradeTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
    }

    // A failed write ends the helper before Trade_LoadPrices, so the test stops instead of
    // checking stale prices.
    void WritePrices(const IniDocument& document)
    {
        ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\PRICE.CRK", document));
        Trade_LoadPrices();
    }
};

// The stock picks a column: the first threshold at or above it, where an equal value counts. So
// 130 picks column 3 (150), 50 picks 1 and 300 picks 5, while 350 is past every threshold and
// takes the end marker's column 6. The port uses grid 2 and the dock town grid 1. A lair, gold,
// goods 0 and town indexes out of range all price at 0.
TEST_F(TradeTest, TownPricesFollowTheirGridAndStock)
{
    struct Case {
        i32 town, goods, stock;
        bool sell;
        i32 expected;
    };
    const i32 men = GOODS_MEN, gold = GOODS_GOLD;
    const Case cases[] = {
        // Thresholds 25, 50, 100, 150, 200, 300 and the end marker.
        {PORT, men, 130, true, PriceSet_GridPrice(2, true, men, 3)},     // first threshold >= stock
        {PORT, men, 350, true, PriceSet_GridPrice(2, true, men, 6)},     // past them: the marker's
        {PORT, men, 130, false, PriceSet_GridPrice(2, false, men, 3)},
        {PORT, men, 50, true, PriceSet_GridPrice(2, true, men, 1)},
        {PORT, men, 300, true, PriceSet_GridPrice(2, true, men, 5)},
        {DOCK_TOWN, 7, 0, true, PriceSet_GridPrice(1, true, 7, 0)},
        {-1, 7, 0, false, PriceSet_GridPrice(1, false, 7, 6)},           // no town: 320 in stock
        {-1, 7, 0, true, 0},
        {LAIR, men, 0, true, 0},
        {LAIR, men, 0, false, 0},
        {PORT, gold, 0, true, 0},
        {PORT, 0, 0, true, 0},
        {32, men, 0, true, 0},
        {-2, men, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Stock is written only for valid town and goods indexes, so the out-of-range cases touch
        // no memory.
        if (c.town >= 0 && c.town < TOWN_SLOTS && c.goods >= 1 && c.goods <= 10)
            TownTable[c.town].stock[c.goods] = c.stock;
        i32 price = c.sell ? Trade_TownSellPrice(c.goods, c.town) : Trade_TownBuyPrice(c.goods, c.town);
        EXPECT_EQ(price, c.expected) << c.town << " " << c.goods << " " << c.stock << " " << c.sell;
    }
    // Columns 5 and 6 differ, so the 300 and 350 cases really check different columns.
    EXPECT_GT(PriceSet_GridPrice(2, true, men, 5), PriceSet_GridPrice(2, true, men, 6));
}

TEST_F(TradeTest, ReputationBandsAndTheNationsPriceTables)
{
    // Below 20 the band gives 100, above 80 it gives -50, and from 20 to 80 inclusive it gives 0,
    // so the bounds themselves fall in the middle.
    const ReputationBand band = {20, 100, 80, -50};
    struct Case {
        i32 reputation, expected;
    };
    for (Case c : {Case{10, 100}, Case{90, -50}, Case{50, 0}, Case{20, 0}, Case{80, 0}}) {
        NationTable[3].reputation = c.reputation;
        EXPECT_EQ(Trade_ReputationBand(band, 3), c.expected) << c.reputation;
    }
    // The spies' section of each nation's table: ESFR 400, ESESP 450, ESUK 500, ESNL 550.
    const i32 spy[] = {400, 500, 400, 550, 450, 550, 400, 400, 400, 400, 400};
    for (i32 n = 0; n < NATION_COUNT; ++n)
        EXPECT_EQ(Trade_SpyPrice(n), spy[n]) << n;
}

TEST_F(TradeTest, BoatAndBuildingPrices)
{
    i32 s = BoatAt(OWNER, 1, DOCK_TOWN);
    BoatRecord& b = BoatTable[s];
    BuildingRecord& drydock = TownTable[DOCK_TOWN].buildings[BUILDING_DRYDOCK];
    // perPoint is the repair price of one hull point for boat type 1.
    const i32 perPoint = PriceSet_BoatRepairPrice(1, 0);
    struct Case {
        i8 place;
        i32 level, missing, expected;
    };
    // Only in a town does the drydock take off its level's discount, and the price stops at 0
    // rather than going negative. Missing points of zero or below cost nothing.
    const Case cases[] = {
        {PLACE_TOWN, 0, 10, 10 * perPoint},
        {PLACE_TOWN, 1, 10, 10 * perPoint - PRICESET_DRYDOCK_DISCOUNT_1},
        {PLACE_TOWN, 2, 10, 10 * perPoint - PRICESET_DRYDOCK_DISCOUNT_2},
        {PLACE_TOWN, 2, 1, 0},           // the discount never pays the boat
        {PLACE_OPEN_SEA, 2, 10, 10 * perPoint},
        {PLACE_TOWN, 1, 0, 0},
        {PLACE_TOWN, 1, -5, 0},          // above the maximum counts as nothing missing
    };
    for (const Case& c : cases) {
        b.placeKind = c.place;
        drydock.level = c.level;
        b.hull = BoatLimits[1].hull - c.missing;
        EXPECT_EQ(Trade_RepairPrice(&b, 0), c.expected) << c.level << " " << c.missing;
    }
    // What the gold buys: never more than is missing, nothing at no price.
    b.hull = BoatLimits[1].hull - 10;
    b.stock[GOODS_GOLD] = 100;
    i32 cost = -1;
    // With 100 gold the boat affords 100 / perPoint whole points, and the cost is those points
    // times perPoint.
    EXPECT_EQ(Trade_AffordableRepair(&b, 0, &cost), 100 / perPoint);
    EXPECT_EQ(cost, 100 / perPoint * perPoint);
    b.stock[GOODS_GOLD] = 100000;
    // Plenty of gold buys only the 10 missing points.
    EXPECT_EQ(Trade_AffordableRepair(&b, 0, &cost), 10);
    b.hull = BoatLimits[1].hull + 3;
    EXPECT_EQ(Trade_AffordableRepair(&b, 0, &cost), 0);
    EXPECT_EQ(cost, 0);
    b.hull = 1;
    // A negative price per point buys nothing.
    Prices.hullRepair[1] = -4;
    EXPECT_EQ(Trade_AffordableRepair(&b, 0, &cost), 0);

    // New boats, less the drydock's discount; used ones by their wear.
    for (i32 level : {0, 1, 2}) {
        drydock.level = level;
        const i32 discount[] = {0, PRICESET_DRYDOCK_DISCOUNT_1, PRICESET_DRYDOCK_DISCOUNT_2};
        EXPECT_EQ(Trade_NewBoatPrice(DOCK_TOWN, 1), BoatTypes[1].price - discount[level]);
    }
    b.hull = BoatLimits[1].hull;
    b.sails = BoatLimits[1].sails;
    // Sale is the type's price x 40 / 100 x 75 / 100, and halving the hull leaves it unchanged.
    const i32 sale = BoatTypes[1].price * 40 / 100 * 75 / 100;   // a healthy boat: MAX_%
    EXPECT_EQ(Trade_BoatSalePrice(&b), sale);
    b.hull /= 2;
    EXPECT_EQ(Trade_BoatSalePrice(&b), sale);

    // Upgrades: UP1 builds, UP3 takes level 1 to 2, nothing beyond.
    BuildingRecord& house = TownTable[DOCK_TOWN].buildings[BUILDING_HOUSE];
    struct Upgrade {
        i32 kind, level, expected;
    };
    // An unbuilt house costs one step and level 1 costs three steps. Levels 2 and above, kind 7
    // and kind -1 have no upgrade price. Repair prices never fall below 0.
    for (Upgrade u : {Upgrade{BUILDING_HOUSE, -1, PRICESET_UPGRADE_STEP},
                      Upgrade{BUILDING_HOUSE, 1, 3 * PRICESET_UPGRADE_STEP},
                      Upgrade{BUILDING_HOUSE, 2, 0}, Upgrade{BUILDING_HOUSE, 3, 0},
                      Upgrade{7, 0, 0}, Upgrade{-1, 0, 0}}) {
        house.kind = u.kind;
        house.level = u.level;
        EXPECT_EQ(Trade_BuildingUpgradePrice(OWNER, &house), u.expected) << u.kind << " " << u.level;
        EXPECT_GE(Trade_BuildingRepairPrice(OWNER, &house), 0);
    }
}

TEST_F(TradeTest, AHostilePriceFileOverrunsNothingAndPricesNothingStrange)
{
    // The file asks for 99 grids, gives grid 1 forty thresholds of 10 to 400, makes the men's buy
    // prices negative and sets MIN_% above MAX_%.
    IniDocument document = PriceSet_Document();
    std::string forty;
    for (i32 i = 1; i <= 40; ++i)
        forty += (i > 1 ? "," : "") + std::to_string(i * 10);
    for (IniSection& section : document) {
        if (section.name == "GRILLES")
            section.entries = {{"NBGRILLES", "99"}};
        for (auto& entry : section.entries) {
            if (section.name == "GRILLE1" && entry.first == "V_QUANTITE")
                entry.second = forty;
            if (entry.first == "A_MEN")
                entry.second = "-5,-6,-7,-8";
            if (entry.first == "MIN_%")
                entry.second = "90";
            if (entry.first == "MAX_%")
                entry.second = "10";
        }
    }
    WritePrices(document);
    // The grid count is held to PRICE_GRIDS.
    EXPECT_EQ(Prices.gridCount, PRICE_GRIDS);
    TownRecord& town = TownTable[DOCK_TOWN];
    // The first column past the prices the rows hold, of the forty thresholds.
    const i32 unpriced = 10 * PRICESET_COLUMNS + 5;
    town.stock[GOODS_MEN] = unpriced;
    EXPECT_EQ(Trade_TownSellPrice(GOODS_MEN, DOCK_TOWN), 0);
    town.stock[7] = unpriced;
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), 0);
    // This stock meets threshold 10 x PRICESET_COLUMNS, which is column PRICESET_COLUMNS - 1.
    town.stock[7] = unpriced - 10;   // the last column priced
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), PriceSet_GridPrice(1, true, 7, PRICESET_COLUMNS - 1));
    town.stock[7] = 20;
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), PriceSet_GridPrice(1, true, 7, 1));
    town.stock[7] = 5000;   // past the twelve thresholds kept, no end marker
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), 0);
    EXPECT_EQ(Trade_TownBuyPrice(GOODS_MEN, PORT), 0);         // negative prices
    // Grids 3, 9 and 0 give no price in these cases.
    town.grille = 3;   // a grid the file left to its default rows
    town.stock[7] = 10;
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), 0);
    town.grille = 9;
    town.stock[7] = 20;
    EXPECT_EQ(Trade_TownSellPrice(7, DOCK_TOWN), 0);
    town.grille = 0;
    EXPECT_EQ(Trade_TownBuyPrice(7, DOCK_TOWN), 0);
    // MIN_% over MAX_%: MAX_% holds.
    i32 s = BoatAt(OWNER, 1, DOCK_TOWN);
    // With MIN_% at 90 over MAX_% at 10, the sale uses 10%.
    EXPECT_EQ(Trade_BoatSalePrice(&BoatTable[s]), BoatTypes[1].price * 40 / 100 * 10 / 100);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(TradeTest, WithoutThePriceFileEveryDefaultAddsItsBand)
{
    // With the file gone, every price and the production period come from defaults.
    std::remove(DataSet_HostPath(root, "DATA/CRK/PRICE.CRK").c_str());
    Trade_LoadPrices();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Prices.gridCount, PRICE_GRIDS);
    EXPECT_EQ(TownProduction.period, 1000);
    EXPECT_EQ(Trade_SpyPrice(1), 999 + 999);
    EXPECT_EQ(Trade_TownSellPrice(GOODS_MEN, DOCK_TOWN), 0);
}

TEST_F(TradeTest, UsedBoatMarketOfThePort)
{
    // Only the port has a used-boat market; the dock town and the lair have -1.
    ASSERT_GE(TownTable[PORT].marketIndex, 0);
    EXPECT_EQ(TownTable[DOCK_TOWN].marketIndex, -1);
    EXPECT_EQ(TownTable[LAIR].marketIndex, -1);
    i32 seller = BoatAt(OWNER, 2, PORT);
    BoatRecord& b = BoatTable[seller];
    // Types 2, 3, 1 and 3 fill slots 0 to 3. When type 0 arrives, it replaces the first slot of
    // the dearest type, slot 1, which gives {2, 0, 1, 3}.
    for (i32 type : {2, 3, 1, 3}) {
        b.type = static_cast<u8>(type);
        Trade_PutBoatOnSale(&b);
    }
    b.type = 0;
    Trade_PutBoatOnSale(&b);   // the first of the dearest kind gives way
    b.type = 2;
    const i32 expected[] = {2, 0, 1, 3};
    for (i32 slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Trade_UsedBoatType(slot, PORT), expected[slot]) << slot;
    EXPECT_EQ(Market_Of(PORT)->onSale, 4u);
    // Slot 2 holds type 1, priced at 50% and then 75%.
    EXPECT_EQ(Trade_UsedBoatPrice(&b, 2), BoatTypes[1].price * 50 / 100 * 75 / 100);

    // Removing slot 1 lowers the count once. The repeat, and slot 9, leave it at 3.
    Trade_RemoveUsedBoat(1, PORT);
    Trade_RemoveUsedBoat(1, PORT);   // already empty: the count stays
    Trade_RemoveUsedBoat(9, PORT);
    EXPECT_EQ(Market_Of(PORT)->onSale, 3u);
    // Walking the slots skips empty slot 1 and wraps at both ends: next after 3 is 0, and previous
    // before 0 is 3.
    EXPECT_EQ(Trade_FirstUsedBoat(&b), 0);
    EXPECT_EQ(Trade_NextUsedBoat(0, &b), 2);
    EXPECT_EQ(Trade_NextUsedBoat(3, &b), 0);
    EXPECT_EQ(Trade_PrevUsedBoat(0, &b), 3);
    EXPECT_EQ(Trade_PrevUsedBoat(2, &b), 0);
    for (i32 slot : {0, 2, 3})
        Trade_RemoveUsedBoat(slot, PORT);
    EXPECT_EQ(Trade_FirstUsedBoat(&b), -1);
    EXPECT_EQ(Trade_NextUsedBoat(0, &b), -1);
    EXPECT_EQ(Trade_HasUsedBoat(PORT), 0);

    // A town without a market has nothing to sell and takes nothing.
    i32 other = BoatAt(OWNER, 2, DOCK_TOWN);
    // The dock town has no market: nothing is put on sale, no type is found and the price is 0.
    Trade_PutBoatOnSale(&BoatTable[other]);
    EXPECT_EQ(Trade_UsedBoatType(0, DOCK_TOWN), -1);
    EXPECT_EQ(Trade_FirstUsedBoat(&BoatTable[other]), -1);
    EXPECT_EQ(Trade_UsedBoatPrice(&BoatTable[other], 0), 0);
}

TEST_F(TradeTest, SpiesCountNeverWrapAndReportBoatsTheyWatch)
{
    // Nation 4's spy watches nation 0, which stands for any nation. Counting nation 0 adds up
    // every spy at the port.
    Trade_AddSpy(PORT, 3, OWNER);
    Trade_AddSpy(PORT, 3, OWNER);
    Trade_AddSpy(PORT, 4, 0);   // watching any nation
    EXPECT_EQ(Trade_CountSpies(3, PORT), 2);
    EXPECT_EQ(Trade_CountSpies(0, PORT), 3);
    // Removing from an empty cell leaves it at 0 and does not wrap the count.
    Trade_RemoveSpy(PORT, 5, OWNER);   // none there: nothing wraps
    EXPECT_EQ(Trade_SpiesAt(PORT, 5, OWNER), 0);
    EXPECT_EQ(Trade_CountSpies(0, PORT), 3);
    Trade_AddSpy(DOCK_TOWN, 3, OWNER);   // no market
    EXPECT_EQ(Trade_CountSpies(0, DOCK_TOWN), 0);

    i32 s = BoatAt(OWNER, 1, PORT);
    // The OWNER boat is reported to nations 3 and 4, whose spies watch it, but not to nation 5.
    Trade_ReportSpottedBoat(&BoatTable[s], PORT);
    EXPECT_TRUE(Sighting_IsSeenBy(s, 3));
    EXPECT_TRUE(Sighting_IsSeenBy(s, 4));
    EXPECT_FALSE(Sighting_IsSeenBy(s, 5));
    // Each report spends the spy that made it, from its own cell.
    EXPECT_EQ(Trade_SpiesAt(PORT, 3, OWNER), 1);
    EXPECT_EQ(Trade_SpiesAt(PORT, 4, 0), 0);
    EXPECT_EQ(Trade_CountSpies(0, PORT), 1);

    // Twenty more spies join the one left, and the count stops at MARKET_MAX_SPIES.
    for (i32 i = 0; i < 20; ++i)
        Trade_AddSpy(PORT, 5, 1);
    EXPECT_EQ(Trade_CountSpies(0, PORT), MARKET_MAX_SPIES);
}
