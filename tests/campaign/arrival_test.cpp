#include <gtest/gtest.h>

#include <cstdio>

#include "campaign/arrival.h"
#include "campaign/building.h"
#include "campaign/savecheck.h"
#include "sea/supply.h"
#include "tests/sea/economyfixture.h"

class ArrivalTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
        for (i32 t = 0; t < BoatTypeCount; ++t)
            BoatTypes[t].buildable = BoatTypes[t].usedInMission = 1;
    }

    static void StockPort(i32 amount)
    {
        for (i32 g = 4; g <= 9; ++g)
            TownTable[PORT].stock[g] = amount;
    }

    static bool Waits(i32 slot)
    {
        const BoatBehaviour* top = Order_Top(slot);
        const BoatOrder* orders = top ? Order_OrdersOf(top) : nullptr;
        return top && top->kind == BEHAVIOUR_IA && top->priority == 1024 && orders &&
               orders[0].kind == ORDER_WAIT && orders[0].target == 64;
    }
};

TEST_F(ArrivalTest, PortTradeSellsTheCargoPaysHalfForTheLoadAndNeverLeavesTheBoatPoorer)
{
    // Bought dear: the poorer trader ends with its arrival gold and under 1000 more.
    for (u32 seed = 1; seed <= 8; ++seed) {
        SysRand_Seed(seed);
        StockPort(500);
        i32 s = BoatAt(OWNER, 1, PORT);
        BoatTable[s].stock[GOODS_GOLD] = 1000;
        Arrival_TradeAtMerchantPort(&BoatTable[s], PORT);
        EXPECT_GE(Gold(s), 1000);
        EXPECT_LT(Gold(s), 2000);
        i32 cargo = BoatTable[s].stock[GOODS_MERCHANDISE1];
        EXPECT_GT(cargo, 0);
        EXPECT_LE(cargo, BoatTypes[1].capacity[GOODS_MERCHANDISE1]);
        EXPECT_EQ(TownTable[PORT].stock[GOODS_MERCHANDISE1], 500 - cargo);
        Boat_RemoveFromPlay(s, 0, 1);
    }
    // The cargo goes at the town's buying price; the town's stock does not take it.
    StockPort(0);
    i32 s = BoatAt(OWNER, 1, PORT);
    BoatTable[s].stock[GOODS_GOLD] = 1000;
    BoatTable[s].stock[GOODS_PRECIOUS1] = 20;
    Arrival_TradeAtMerchantPort(&BoatTable[s], PORT);
    EXPECT_EQ(Gold(s), 1000 + 20 * Trade_TownBuyPrice(GOODS_PRECIOUS1, PORT));
    EXPECT_EQ(BoatTable[s].stock[GOODS_PRECIOUS1], 0);
    EXPECT_EQ(TownTable[PORT].stock[GOODS_PRECIOUS1], 0);
    Boat_RemoveFromPlay(s, 0, 1);

    // Sold a full hold: richer, the trader keeps what it made, having paid
    // half the town's price for each load, and nothing is drawn on top.
    for (u32 seed = 1; seed <= 4; ++seed) {
        SysRand_Seed(seed);
        StockPort(500);
        s = BoatAt(OWNER, 1, PORT);
        BoatRecord& b = BoatTable[s];
        b.stock[GOODS_GOLD] = 1000;
        i64 expected = 1000;
        for (i32 g = 4; g <= 9; ++g) {
            b.stock[g] = BoatTypes[1].capacity[g];
            expected += static_cast<i64>(Trade_TownBuyPrice(g, PORT)) * b.stock[g];
        }
        ASSERT_LT(expected, BoatTypes[1].capacity[GOODS_GOLD]);   // the hold's gold never caps it
        Arrival_TradeAtMerchantPort(&b, PORT);
        for (i32 g = 4; g <= 9; ++g)
            expected -= static_cast<i64>(Trade_TownSellPrice(g, PORT)) * b.stock[g] / 2;
        ASSERT_GT(expected, 1000);
        EXPECT_EQ(Gold(s), expected);
        Boat_RemoveFromPlay(s, 0, 1);
    }
}

TEST_F(ArrivalTest, MerchantsPayTheBankAndEveryPortArrivalWaits)
{
    StockPort(0);
    i32 gold = TownTable[PORT].stock[GOODS_GOLD];
    i32 s = BoatAt(6, 1, PORT);
    BoatTable[s].stock[GOODS_GOLD] = 1000;
    BoatTable[s].hull = 3;
    Arrival_AtTown(&BoatTable[s]);
    EXPECT_EQ(Gold(s), 800);   // 20 % to nobody
    EXPECT_EQ(TownTable[PORT].stock[GOODS_GOLD], gold);
    EXPECT_EQ(BoatTable[s].hull, BoatLimits[1].hull);
    EXPECT_TRUE(Waits(s));
    EXPECT_EQ(BoatTable[s].atTown, 1u);

    // A lair's own pirates leave a share of gold and men there.
    i32 p = BoatAt(PIRATE, 1, LAIR);
    BoatTable[p].stock[GOODS_GOLD] = 1000;
    Arrival_AtTown(&BoatTable[p]);
    EXPECT_EQ(Gold(p), 800);
    EXPECT_EQ(TownTable[LAIR].stock[GOODS_GOLD], 200);
    EXPECT_EQ(TownTable[LAIR].stock[GOODS_MEN], BoatTypes[1].capacity[GOODS_MEN] / 10);
    EXPECT_EQ(BoatTable[p].stock[GOODS_MEN], BoatTypes[1].capacity[GOODS_MEN]);
    EXPECT_TRUE(Waits(p));

    // A pirate in debt, as a saved game may hold it, draws the lair's gold
    // down no further than a save keeps.
    TownTable[LAIR].stock[GOODS_GOLD] = -SAVE_COUNTER_LIMIT + 1;
    i32 debtor = BoatAt(PIRATE, 1, LAIR);
    BoatTable[debtor].stock[GOODS_GOLD] = -SAVE_COUNTER_LIMIT;
    Arrival_AtTown(&BoatTable[debtor]);
    EXPECT_EQ(TownTable[LAIR].stock[GOODS_GOLD], -SAVE_COUNTER_LIMIT);
}

TEST_F(ArrivalTest, AFleetOfEightSellsItsSmallestButNeverItsChiefNorToItself)
{
    StockPort(0);
    i32 chief = BoatAt(OWNER, 3, -1, 200, 900);
    BoatTable[chief].flagship = 1;
    i32 others[6];
    for (i32& o : others)
        o = BoatAt(OWNER, 2, -1, 200, 1200);
    // A second flag nearer the list's head: the last one with the flag in
    // list order takes the money.
    BoatTable[others[5]].flagship = 1;
    i32 seller = BoatAt(OWNER, 0, PORT);
    BoatTable[seller].stock[GOODS_GOLD] = 300;
    ASSERT_EQ(NationTable[OWNER].boatCount, 8);
    i32 price = Trade_BoatSalePrice(&BoatTable[seller]);
    i32 secondFlag = Gold(others[5]);
    Arrival_AtTown(&BoatTable[seller]);
    EXPECT_EQ(Boattab_Boat(seller), nullptr);
    EXPECT_EQ(Gold(chief), price + 300);
    EXPECT_EQ(Gold(others[5]), secondFlag);
    BoatTable[others[5]].flagship = 0;
    EXPECT_EQ(Trade_UsedBoatType(0, PORT), 0);

    // Seven left: nothing more is sold.
    i32 small = BoatAt(OWNER, 0, PORT);
    i32 extra = BoatAt(OWNER, 0, PORT);
    Boat_RemoveFromPlay(extra, 0, 1);
    ASSERT_EQ(NationTable[OWNER].boatCount, 8);
    // The chief is never sold, however small.
    BoatTable[chief].type = 0;
    BoatTable[chief].placeKind = PLACE_MERCHANT_PORT;
    BoatTable[chief].placeIndex = PORT;
    EXPECT_EQ(Arrival_SellWeakBoat(&BoatTable[chief]), 0);
    // Nor a boat that another outsizes downward.
    BoatTable[chief].type = 3;
    BoatTable[others[0]].type = 0;
    BoatTable[small].type = 1;
    EXPECT_EQ(Arrival_SellWeakBoat(&BoatTable[small]), 0);
    BoatTable[others[0]].type = 2;
    BoatTable[small].type = 0;
    // Without a chief the first boat of the list takes the money, never the
    // seller itself, though it heads the list.
    BoatTable[chief].flagship = 0;
    BoatTable[small].stock[GOODS_GOLD] = 50;
    i32 next = BoatTable[small].nationNext;
    ASSERT_EQ(BoatListHead[OWNER], small);
    i32 before = Gold(next);
    i32 salePrice = Trade_BoatSalePrice(&BoatTable[small]);
    EXPECT_EQ(Arrival_SellWeakBoat(&BoatTable[small]), 1);
    EXPECT_EQ(Gold(next), before + salePrice + 50);
}

TEST_F(ArrivalTest, TheDearestUsedBoatTheGoldCoversIsBought)
{
    i32 seller = BoatAt(OWNER, 0, PORT);
    BoatRecord& b = BoatTable[seller];
    for (i32 type : {0, 3, 2}) {
        b.type = static_cast<u8>(type);
        b.hull = 30;
        std::snprintf(b.name, sizeof b.name, "USED%d", type);
        Trade_PutBoatOnSale(&b);
    }
    b.type = 0;
    Boat_RemoveFromPlay(seller, 0, 1);
    i32 buyer = BoatAt(3, 1, PORT);
    i32 price2 = BoatTypes[2].price * 50 / 100 * 75 / 100;
    ASSERT_LT(price2, BoatTypes[3].price * 50 / 100 * 75 / 100);
    BoatTable[buyer].stock[GOODS_GOLD] = price2 + 250;
    Arrival_BuyUsedBoat(&BoatTable[buyer]);
    EXPECT_EQ(Gold(buyer), 250);
    EXPECT_EQ(Trade_UsedBoatType(2, PORT), -1);
    i32 bought = BoatListHead[3];
    ASSERT_NE(bought, buyer);
    EXPECT_EQ(BoatTable[bought].type, 2);
    EXPECT_STREQ(BoatTable[bought].name, "USED2");
    EXPECT_EQ(BoatTable[bought].hull, 30);
    EXPECT_EQ(Gold(bought), NationTable[3].goldOnNewBoat);
}

TEST_F(ArrivalTest, ARichSmallFleetAlwaysTriesToBuildAtItsDrydock)
{
    NationTable[OWNER].boatBuilderStimulus = 0;
    TownRecord& town = TownTable[DOCK_TOWN];
    i32 s = BoatAt(OWNER, 3, DOCK_TOWN);
    BoatAt(OWNER, 0, -1, 200, 900);
    ASSERT_EQ(NationTable[OWNER].boatCount, 2);
    i32 rich = 0, poorer = 0;
    for (u32 seed = 1; seed <= 10; ++seed) {
        for (i32 gold : {250000, 249999}) {
            SysRand_Seed(seed);
            BoatTable[s].stock[GOODS_GOLD] = gold;
            Arrival_BuyNewBoat(&BoatTable[s], DOCK_TOWN);
            if (town.drydockBoat == -1)
                continue;
            (gold == 250000 ? rich : poorer) += 1;
            EXPECT_EQ(BoatTable[town.drydockBoat].type, 2);   // the dearest it may build
            Boat_RemoveFromPlay(town.drydockBoat, 0, 1);
        }
    }
    EXPECT_EQ(rich, 10);
    EXPECT_LT(poorer, 3);
}

TEST_F(ArrivalTest, AnArrivingBuilderBuysItsShipUpgradesOnceAndWaits)
{
    i32 s = BoatAt(OWNER, 0, DOCK_TOWN);
    BoatTable[s].stock[GOODS_GOLD] = 5000;
    BoatTable[s].hull = 10;
    TownRecord& town = TownTable[DOCK_TOWN];
    Arrival_AtTown(&BoatTable[s]);
    ASSERT_NE(town.drydockBoat, -1);
    EXPECT_EQ(BoatTable[town.drydockBoat].type, 1);
    // The lighthouse (absent, the lowest) is paid for once; the ship costs
    // 4000 less the level-1 drydock's 20.
    EXPECT_EQ(Gold(s), 5000 - PRICESET_UPGRADE_STEP - (BoatTypes[1].price - 20));
    EXPECT_EQ(BoatTable[s].hull, BoatLimits[0].hull);
    EXPECT_TRUE(Waits(s));

    // At war with the town's owner nothing is traded and nobody waits.
    Nation_SetAggression(3, OWNER, 255);
    Nation_SetAggression(OWNER, 3, 255);
    i32 enemy = BoatAt(3, 0, DOCK_TOWN);
    BoatTable[enemy].stock[GOODS_GOLD] = 5000;
    Arrival_AtTown(&BoatTable[enemy]);
    EXPECT_EQ(Gold(enemy), 5000);
    EXPECT_EQ(Order_Top(enemy), nullptr);
}
