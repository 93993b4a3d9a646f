// The trade page: moving quantities, paying, the refresh and the port's
// stale quantities.
#include <set>

#include "platform/sysrand.h"
#include "tests/interface/townpagefixture.h"

namespace {

// Action codes this file passes to Dash_TradeAction. PAY settles the marked units, and the two
// tabs switch between buying and selling. NEXT_GOODS steps the goods. TO_TOWN and TO_BOAT move one
// unit, or a held step, between the two sides.
enum : i32 { PAY = 3, BUY_TAB = 4, SELL_TAB = 5, NEXT_GOODS = 7, TO_TOWN = 15, TO_BOAT = 16 };
// TYPE is the boat type every moored test boat uses; MERCH is the goods the page falls to once the
// crew is full.
enum : i32 { TYPE = 1, MERCH = GOODS_MERCHANDISE1 };

// Each test starts with a TYPE boat moored and selected at DOCK_TOWN, 300 merchandise in the town
// and 10000 gold aboard; PayingBuysAndSells counts down from these figures (297 units, 10000 - 3 *
// price).
class TradeTest : public TownPageTest {
protected:
    void SetUp() override
    {
        TownPageTest::SetUp();
        slot = Moored(DOCK_TOWN, TYPE);
        // The trade page needs the boat moored at a town, and later expectations read the town's
        // side, so the test stops here if it is not.
        ASSERT_EQ(BoatTable[slot].placeKind, PLACE_TOWN);
        Select({slot});
        TownTable[DOCK_TOWN].stock[MERCH] = 300;
        Supply_SetGold(slot, 10000);
    }

    BoatRecord& Boat() { return BoatTable[slot]; }

    // The page open on merchandise, buying or selling.
    void OpenOn(i32 subMode, i32 goods = MERCH, i32 town = DOCK_TOWN)
    {
        (void)town;
        // A full crew keeps the page from opening on men, as OpensOnMenWhileTheCrewIsShort shows
        // with a crew of 1.
        Boat().stock[GOODS_MEN] = BoatTypes[TYPE].capacity[GOODS_MEN];
        Open(4, Dash_BuildTradePage);
        ASSERT_EQ(DashGoods, MERCH);
        // subMode 1 is the sell tab; the page opens buying, so selling needs the tab action.
        if (subMode == 1)
            Dash_TradeAction(SELL_TAB);
        // The goods are set after the tab switch because switching tabs can change DashGoods
        // (BUY_TAB turns all trade goods into MERCH); the refresh then recomputes the price and
        // both sides for them.
        DashGoods = goods;
        Dash_RefreshTradePage();
    }

    // Fakes a held button whose level picks the step size; each test clears DashRepeat afterwards
    // so later single actions move one unit again.
    static void Hold(i32 level) { DashRepeat = {1, level, 0, 0, 2}; }

    i32 slot = -1;
};

TEST_F(TradeTest, OpensOnMenWhileTheCrewIsShort)
{
    Boat().stock[GOODS_MEN] = 1;
    Open(4, Dash_BuildTradePage);
    // With one man aboard the page opens on men, buying, with nothing marked and the price the
    // town asks for men.
    EXPECT_EQ(DashGoods, GOODS_MEN);
    EXPECT_EQ(DashTrade.subMode, 0);
    EXPECT_EQ(DashTrade.total, 0);
    EXPECT_EQ(DashTrade.townSide[MERCH], 300);
    EXPECT_EQ(DashTrade.unitPrice, Trade_TownSellPrice(GOODS_MEN, DOCK_TOWN));
    Boat().stock[GOODS_MEN] = BoatTypes[TYPE].capacity[GOODS_MEN];
    Open(4, Dash_BuildTradePage);
    EXPECT_EQ(DashGoods, MERCH);
    // Rebuilt from the hold the goods stay, gold becoming merchandise.
    DashGoods = GOODS_CANNONS;
    Open(4, Dash_BuildTradePage, 5);
    EXPECT_EQ(DashGoods, GOODS_CANNONS);
    // Gold cannot be the page's goods: a rebuild falls back to MERCH, whereas cannons stayed.
    DashGoods = GOODS_GOLD;
    Open(4, Dash_BuildTradePage, 5);
    EXPECT_EQ(DashGoods, MERCH);
}

TEST_F(TradeTest, BuyingTowardTheBoatKeepsWithinRoomGoldAndStock)
{
    // The repeat steps must exist before Hold can pick from them.
    ASSERT_TRUE(RepeatStepsBuilt());
    struct Case {
        i32 level, room, goldUnits, townStock;
        std::set<i32> moved;
    };
    // Each case lists every amount the step may give, so a set lets one case accept more than one.
    // For example, level 3 with 100 free units may move 98, 99 or 100, while 50 free units cap it
    // at 50.
    const Case cases[] = {
        {0, 100, 1000, 300, {1}},
        {2, 100, 1000, 300, {1, 10}},    // a step of 9 moves one unit
        {3, 100, 1000, 300, {98, 99, 100}},
        {3, 50, 1000, 300, {50}},        // the room
        {3, 5, 1000, 300, {1}},          // a room below 10 moves one
        {3, 100, 30, 300, {30}},         // the gold
        {3, 100, 1000, 20, {1}},         // more than the town holds moves one
        {3, 0, 1000, 300, {0}},
    };
    for (const Case& c : cases) {
        // Reseeding before each case makes the step's random part repeat from run to run.
        SysRand_Seed(99);
        BoatTypes[TYPE].capacity[MERCH] = 100;
        // Capacity 100 less room units aboard leaves exactly room free: room 5 means 95 aboard.
        Boat().stock[MERCH] = 100 - c.room;
        TownTable[DOCK_TOWN].stock[MERCH] = c.townStock;
        OpenOn(0);
        i32 price = DashTrade.unitPrice;
        ASSERT_GT(price, 0);
        // Gold in whole prices, so goldUnits is how many units it buys: 30 * price buys 30.
        Supply_SetGold(slot, c.goldUnits * price);
        Hold(c.level);
        Dash_TradeAction(TO_BOAT);
        i32 moved = DashTrade.boatSide[MERCH];
        EXPECT_TRUE(c.moved.count(moved)) << c.level << " " << c.room << " moved " << moved;
        // The town side loses what was marked, e.g. 300 - 100 = 200.
        EXPECT_EQ(DashTrade.townSide[MERCH], c.townStock - moved);
        EXPECT_EQ(DashTrade.total, moved * price);
        DashRepeat = {};
    }
}

TEST_F(TradeTest, SellingMovesBackAboardInGrowingSteps)
{
    ASSERT_TRUE(RepeatStepsBuilt());
    Boat().stock[MERCH] = 200;
    OpenOn(1);
    Hold(3);
    Dash_TradeAction(TO_TOWN);   // 10 asked: 10 less 0 or 1 at level 3
    // The units marked toward the town; the boat side shows the rest of the 200.
    i32 marked = DashTrade.townSide[MERCH];
    EXPECT_TRUE(marked == 9 || marked == 10) << marked;
    EXPECT_EQ(DashTrade.boatSide[MERCH], 200 - marked);
    EXPECT_EQ(DashTrade.total, marked * DashTrade.unitPrice);
    Hold(0);
    // One unheld press toward the boat takes back a single marked unit.
    Dash_TradeAction(TO_BOAT);
    EXPECT_EQ(DashTrade.townSide[MERCH], marked - 1);
    DashRepeat = {};
}

TEST_F(TradeTest, PayingBuysAndSells)
{
    Boat().stock[MERCH] = 0;
    OpenOn(0);
    i32 price = DashTrade.unitPrice;
    for (i32 i = 0; i < 3; ++i)
        Dash_TradeAction(TO_BOAT);
    // Paying applies the three marked units: the boat and town stocks move by 3 and the gold drops
    // by 3 * price, then the marks and total reset.
    Dash_TradeAction(PAY);
    EXPECT_EQ(Boat().stock[MERCH], 3);
    EXPECT_EQ(TownTable[DOCK_TOWN].stock[MERCH], 297);
    EXPECT_EQ(Gold(slot), 10000 - 3 * price);
    EXPECT_EQ(DashTrade.total, 0);
    EXPECT_EQ(DashTrade.boatSide[MERCH], 0);
    // Nothing marked: nothing paid.
    Dash_TradeAction(PAY);
    EXPECT_EQ(Gold(slot), 10000 - 3 * price);
    // A purchase beyond the gold is refused and stays marked.
    Supply_SetGold(slot, 0);
    // Marks set by hand with no gold aboard make the pay refuse, and the mark must survive the
    // refusal.
    DashTrade.boatSide[MERCH] = 1;
    DashTrade.total = price;
    Dash_TradeAction(PAY);
    EXPECT_TRUE(Refused(VS_NOTEENOUGHGOLD));
    EXPECT_EQ(DashTrade.boatSide[MERCH], 1);
    EXPECT_EQ(Boat().stock[MERCH], 3);

    // Selling one unit: 3 becomes 2 aboard, the town's 297 becomes 298 and the 100 gold grows by
    // the town's buying price.
    Supply_SetGold(slot, 100);
    Dash_TradeAction(SELL_TAB);
    i32 sellPrice = DashTrade.unitPrice;
    Dash_TradeAction(TO_TOWN);
    Dash_TradeAction(PAY);
    EXPECT_EQ(Boat().stock[MERCH], 2);
    EXPECT_EQ(TownTable[DOCK_TOWN].stock[MERCH], 298);
    EXPECT_EQ(Gold(slot), 100 + sellPrice);
}

TEST_F(TradeTest, SellingAllTradeGoodsLeavesMenAndArms)
{
    OpenOn(1, DASH_GOODS_ALL_TRADE);
    for (i32 g = GOODS_MEN; g <= 9; ++g)
        Boat().stock[g] = g;
    Supply_SetGold(slot, 1000);
    // The stocks were set after opening, so a tab round trip rebuilds the page from them; BUY_TAB
    // turns the goods to MERCH, hence the reset below.
    Dash_TradeAction(BUY_TAB);
    Dash_TradeAction(SELL_TAB);
    DashGoods = DASH_GOODS_ALL_TRADE;
    // Only the trade goods count, 4 + 5 + ... + 9 = 39; the goods from GOODS_MEN to 3 stay out.
    EXPECT_EQ(DashTrade.remaining, 4 + 5 + 6 + 7 + 8 + 9);
    i32 value = Dash_CargoValue(&Boat(), 1);
    ASSERT_GT(value, 0);
    i32 townMerch = TownTable[DOCK_TOWN].stock[MERCH];
    Dash_TradeAction(TO_TOWN);
    // One press marks all 39 units at once, leaving none.
    EXPECT_EQ(DashTrade.pending, 39);
    EXPECT_EQ(DashTrade.remaining, 0);
    Dash_TradeAction(PAY);
    // The pay credits the cargo value Dash_CargoValue gave with its second argument 1.
    EXPECT_EQ(Gold(slot), 1000 + value);
    for (i32 g = GOODS_MEN; g <= 3; ++g)
        EXPECT_EQ(Boat().stock[g], g);
    for (i32 g = MERCH; g <= 9; ++g)
        EXPECT_EQ(Boat().stock[g], 0);
    // The town gains the merchandise stock the loop left aboard, 4.
    EXPECT_EQ(TownTable[DOCK_TOWN].stock[MERCH], townMerch + 4);
    // Back to buying, all trade goods become merchandise.
    Dash_TradeAction(BUY_TAB);
    EXPECT_EQ(DashGoods, MERCH);
    EXPECT_EQ(DashTrade.subMode, 0);
}

TEST_F(TradeTest, SellingCyclesThroughAllTradeGoods)
{
    // From goods 9 while selling, the next entry is the all-trade-goods one, then the cycle wraps
    // to GOODS_MEN; while buying, 9 wraps straight to GOODS_MEN.
    OpenOn(1, 9);
    Dash_TradeAction(NEXT_GOODS);
    EXPECT_EQ(DashGoods, DASH_GOODS_ALL_TRADE);
    EXPECT_EQ(DashTrade.unitPrice, 111);
    Dash_TradeAction(NEXT_GOODS);
    EXPECT_EQ(DashGoods, GOODS_MEN);
    Dash_TradeAction(BUY_TAB);
    DashGoods = 9;
    Dash_TradeAction(NEXT_GOODS);
    EXPECT_EQ(DashGoods, GOODS_MEN);
}

TEST_F(TradeTest, TheDockTownsPriceChangeReachesTheMarkedUnits)
{
    OpenOn(0);
    // Four units are marked at the old price before the town's stock changes.
    for (i32 i = 0; i < 4; ++i)
        Dash_TradeAction(TO_BOAT);
    ASSERT_EQ(DashTrade.boatSide[MERCH], 4);
    i32 before = DashTrade.unitPrice;
    TownTable[DOCK_TOWN].stock[MERCH] = 40;   // a dearer column
    Dash_RefreshTradePage();
    i32 after = Trade_TownSellPrice(MERCH, DOCK_TOWN);
    ASSERT_NE(after, before);
    // The refresh reprices every marked unit: the total becomes 4 * after, and the town side shows
    // 40 - 4 = 36.
    EXPECT_EQ(DashTrade.unitPrice, after);
    EXPECT_EQ(DashTrade.total, 4 * after);
    EXPECT_EQ(DashTrade.townSide[MERCH], 36);
}

TEST_F(TradeTest, APortsStaleQuantitiesMoveAsChanges)
{
    // A second boat, moored at PORT, is selected in place of the fixture's.
    i32 trader = Moored(PORT, TYPE);
    Select({trader});
    BoatRecord& boat = BoatTable[trader];
    TownTable[PORT].stock[MERCH] = 300;
    BoatTypes[TYPE].capacity[MERCH] = 100;
    boat.stock[MERCH] = 0;
    boat.stock[GOODS_MEN] = BoatTypes[TYPE].capacity[GOODS_MEN];
    Supply_SetGold(trader, 10000);
    Open(4, Dash_BuildTradePage);
    i32 price = DashTrade.unitPrice;
    // Ten units are marked toward the boat while the hold has room for 100.
    for (i32 i = 0; i < 10; ++i)
        Dash_TradeAction(TO_BOAT);
    ASSERT_EQ(DashTrade.total, 10 * price);
    // Meanwhile the hold filled but for 4 units, and the port's price grid
    // is not refreshed there.
    boat.stock[MERCH] = 96;
    Dash_RefreshTradePage();
    // The refresh left the marks at 10 units, so the pay below works from stale quantities.
    ASSERT_EQ(DashTrade.total, 10 * price);
    // The pay moves only what fits, 100 - 96 = 4 units. The hold reaches 100, the port drops to
    // 300 - 4 = 296 and the gold falls by 4 * price.
    Dash_TradeAction(PAY);
    EXPECT_EQ(boat.stock[MERCH], 100);
    EXPECT_EQ(TownTable[PORT].stock[MERCH], 296);
    EXPECT_EQ(Gold(trader), 10000 - 4 * price);

    // Selling: 10 marked, only 4 left aboard when paying.
    Dash_TradeAction(SELL_TAB);
    i32 buyPrice = DashTrade.unitPrice;
    for (i32 i = 0; i < 10; ++i)
        Dash_TradeAction(TO_TOWN);
    ASSERT_EQ(DashTrade.townSide[MERCH], 10);
    // Only 4 of the 10 marked units remain aboard. The pay sells those 4, so the port returns to
    // 300 and the gold grows by 4 * buyPrice.
    boat.stock[MERCH] = 4;
    i32 gold = Gold(trader);
    Dash_TradeAction(PAY);
    EXPECT_EQ(boat.stock[MERCH], 0);
    EXPECT_EQ(TownTable[PORT].stock[MERCH], 300);
    EXPECT_EQ(Gold(trader), gold + 4 * buyPrice);
}

}  // namespace
