// The towns list and the market information page.
#include <cstring>

#include "campaign/market.h"
#include "campaign/trade.h"
#include "engine/view.h"
#include "tests/interface/townpagefixture.h"

// Declared here for the tests: it fills eight flag pictures for the spies at a town and returns
// how many were counted.
i32 Dash_SpyFlagPictures(i32 town, i32 pictures[8]);
// Declared here for the tests: it steps the nation the market page watches forward or back,
// wrapping at the ends.
i32 Dash_StepSpyTarget(i32 target, i32 step);

namespace {

class TownsListTest : public TownPageTest {
protected:
    // All three map towns listed under the player's nation.
    void OwnAll()
    {
        // Every owner's list is emptied first, so only the towns linked below are listed, each
        // once.
        for (i32& head : TownOwnerHead)
            head = -1;
        for (i32 t = 0; t < 3; ++t)
            Town_LinkToOwner(t, OWNER);
    }

    // Rebuilds the list from the current sort, nation and goods, then reads back each entry's
    // town.
    std::vector<i32> Listed()
    {
        Dash_BuildTownsList();
        std::vector<i32> towns;
        for (i32 i = 0; i < DashTownsList.entryCount; ++i)
            towns.push_back(Dash_TownOfEntry(i));
        return towns;
    }
};

TEST_F(TownsListTest, SortKeysOrderTheTowns)
{
    OwnAll();
    TownTable[PORT].notKnown = 1;
    DashTownsList.nation = OWNER;
    DashGoods = GOODS_MERCHANDISE1;
    // The name sort leaves out the towns not known, by the plain name.
    DashTownsList.sort = 0;
    EXPECT_EQ(Listed(), (std::vector<i32>{DOCK_TOWN, LAIR}));
    // Each entry is a key, a bar and the town index; the name sort keys the plain name and skips
    // the port, which is marked not known.
    EXPECT_STREQ(TownsListEntries, "DOCKTOWN|0");
    // The port sells dearer than the drydock town; the lair sells nothing
    // and comes last as 32767.
    ASSERT_GT(Trade_TownSellPrice(GOODS_MERCHANDISE1, PORT), Trade_TownSellPrice(GOODS_MERCHANDISE1, DOCK_TOWN));
    DashTownsList.sort = 2;
    EXPECT_EQ(Listed(), (std::vector<i32>{DOCK_TOWN, PORT, LAIR}));
    // The price sorts keep the unknown port; the key is padded to eight digits, so 32767 for the
    // lair sorts after every real price.
    EXPECT_STREQ(TownsListEntries + 2 * DASH_TOWNS_ENTRY_SIZE, "00032767|2");
    // Buying prices descending, the lair's 0 last.
    DashTownsList.sort = 1;
    EXPECT_EQ(Listed(), (std::vector<i32>{PORT, DOCK_TOWN, LAIR}));
    // Positions past the count or below zero give -1.
    EXPECT_EQ(Dash_TownOfEntry(3), -1);
    EXPECT_EQ(Dash_TownOfEntry(-1), -1);
}

TEST_F(TownsListTest, NineTownsMakeThreePagesThatWrap)
{
    MapTownCount = 9;
    OwnAll();
    for (i32 t = 3; t < 9; ++t) {
        std::snprintf(TownTable[t].name, TOWN_NAME_SIZE, "TOWN%i", t);
        Town_LinkToOwner(t, OWNER);
    }
    Open(6, Dash_BuildTownsListPage, 0);
    ASSERT_EQ(DashTownsList.entryCount, 9);
    // With 9 towns at four rows a page, the pages hold 4, 4 and 1. Button 13 steps back, wrapping
    // 0 to 2, and 14 steps forward, wrapping 2 to 0.
    Dash_TownsListAction(13);
    EXPECT_EQ(DashTownsList.page, 2);
    Dash_TownsListAction(14);
    EXPECT_EQ(DashTownsList.page, 0);
    Dash_TownsListAction(14);
    EXPECT_EQ(DashTownsList.page, 1);
    Dash_TownsListAction(13);
    Dash_TownsListAction(13);
    EXPECT_EQ(DashTownsList.page, 2);
    // The last page holds one row: the second does nothing.
    i32 slot = Moored(DOCK_TOWN);
    Select({slot});
    i32 before = BoatTable[slot].behaviourCount;
    // Button 10 is the second row, which is empty on the last page, so no order is added.
    Dash_TownsListAction(10);
    EXPECT_EQ(BoatTable[slot].behaviourCount, before);
}

TEST_F(TownsListTest, NationCircles)
{
    struct Case {
        i32 player, sort, nation, next, previous;
    };
    // For players with a ring, next and previous walk it. A nation outside the ring, or a player
    // with no ring, gives the player's own nation both ways, and the price sorts 1 and 2 shrink
    // player 2's ring to 2 and 6.
    const Case cases[] = {
        {1, 0, 1, 6, 7}, {1, 0, 7, 1, 5}, {2, 0, 6, 1, 2}, {4, 0, 2, 1, 6}, {5, 0, 4, 7, 1},
        {2, 0, 3, 2, 2},   // outside the circle
        {3, 0, 1, 3, 3},   // a player without a circle
        {2, 1, 2, 6, 6}, {2, 2, 6, 2, 2}, {2, 1, 4, 2, 2},
    };
    for (const Case& c : cases) {
        PlayerNation = static_cast<u8>(c.player);
        DashTownsList.sort = c.sort;
        EXPECT_EQ(Dash_NextListNation(c.nation), c.next) << c.player << " " << c.nation;
        EXPECT_EQ(Dash_PrevListNation(c.nation), c.previous) << c.player << " " << c.nation;
    }
}

TEST_F(TownsListTest, BuildKeepsTheStateAfterTheTradePages)
{
    DashTownsList = {1, 2, 1, 0, -1};
    DashGoods = DASH_GOODS_ALL_TRADE;
    // The third argument is the page left: from 4 the sort is kept, and from 5 the sort and the
    // nation are reset. Both times the goods become the first merchandise.
    Open(6, Dash_BuildTownsListPage, 4);
    EXPECT_EQ(DashTownsList.sort, 2);
    EXPECT_EQ(DashGoods, GOODS_MERCHANDISE1);
    DashGoods = GOODS_GOLD;
    Open(6, Dash_BuildTownsListPage, 5);
    EXPECT_EQ(DashTownsList.sort, 0);
    EXPECT_EQ(DashTownsList.nation, OWNER);
    EXPECT_EQ(DashGoods, GOODS_MERCHANDISE1);
}

TEST_F(TownsListTest, ARowSendsTheSelectedOwnBoats)
{
    i32 own = BoatAt(OWNER, 1, -1, 20 * 32, 30 * 32);
    i32 other = BoatAt(PIRATE, 1, -1, 22 * 32, 30 * 32);
    Select({own, other});
    Open(6, Dash_BuildTownsListPage, 0);
    ASSERT_EQ(Dash_TownOfEntry(0), DOCK_TOWN);
    i32 otherCount = BoatTable[other].behaviourCount;
    // Row button 9 is the first row, the dock town; only the player's boat gets a player-priority
    // behaviour of going there and then waiting 200.
    Dash_TownsListAction(9);
    const BoatBehaviour* top = Order_Top(own);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, BEHAVIOUR_PLAYER);
    EXPECT_EQ(top->priority, PRIORITY_PLAYER);
    ASSERT_EQ(top->orderCount, 2u);
    const BoatOrder* orders = Order_OrdersOf(top);
    EXPECT_EQ(orders[0].kind, ORDER_GOTOTOWN);
    EXPECT_EQ(orders[0].duration, ORDER_UNTIL_FINISHED);
    EXPECT_EQ(orders[0].target, DOCK_TOWN);
    EXPECT_EQ(orders[1].kind, ORDER_WAIT);
    EXPECT_EQ(orders[1].target, 200);
    EXPECT_EQ(BoatTable[other].behaviourCount, otherCount);
    // Rows without a town send nobody.
    i32 count = BoatTable[own].behaviourCount;
    // Button 12, the fourth row, holds no town when three towns are listed.
    Dash_TownsListAction(12);
    EXPECT_EQ(BoatTable[own].behaviourCount, count);
}

TEST_F(TownsListTest, ARightClickCentresTheViewOnTheTown)
{
    Open(6, Dash_BuildTownsListPage, 0);
    TownRecord& t = TownTable[DOCK_TOWN];
    t.x = 30;   // away from the map's corner, where every centre looks alike
    t.y = 30;
    World_CenterView(0, 0);
    ViewStateRecord corner = ViewState;
    // The click must match a centring on (30 + 5) * 32 = 1120 in both directions, each centring
    // made from the corner view.
    Dash_TownsListRightClick(9);
    ViewStateRecord clicked = ViewState;
    World_CenterView(0, 0);
    World_CenterView((t.x + 5) * 32, (t.y + 5) * 32);
    EXPECT_EQ(clicked.scrollX, ViewState.scrollX);
    EXPECT_EQ(clicked.scrollY, ViewState.scrollY);
    EXPECT_EQ(clicked.offsetX, ViewState.offsetX);
    EXPECT_NE(clicked.scrollX, corner.scrollX);
    World_CenterView(0, 0);
    // Row 10 holds no town, so the view stays at the corner.
    Dash_TownsListRightClick(10);
    EXPECT_EQ(ViewState.scrollX, corner.scrollX);
    EXPECT_EQ(ViewState.scrollY, corner.scrollY);
}

class MarketInfoTest : public TownPageTest {};

TEST_F(MarketInfoTest, TheTargetNeverIsThePlayer)
{
    PlayerNation = 4;
    // With player 4, going up from 2 gives 5 and going down from 5 gives 2; 7 wraps up to 1 and 1
    // wraps down to 7. With player 1, 7 wraps past 1 to 2.
    EXPECT_EQ(Dash_StepSpyTarget(2, 1), 5);
    EXPECT_EQ(Dash_StepSpyTarget(5, -1), 2);
    EXPECT_EQ(Dash_StepSpyTarget(7, 1), 1);
    EXPECT_EQ(Dash_StepSpyTarget(1, -1), 7);
    PlayerNation = 1;
    EXPECT_EQ(Dash_StepSpyTarget(7, 1), 2);
}

TEST_F(MarketInfoTest, PayingPlacesASpyUpToEight)
{
    i32 slot = Moored(PORT);
    ASSERT_EQ(BoatTable[slot].placeKind, PLACE_MERCHANT_PORT);
    Select({slot});
    Open(7, Dash_BuildMarketInfoPage);
    EXPECT_EQ(DashMarket.targetNation, 6);
    i32 price = DashMarket.spyPrice;
    ASSERT_GT(price, 0);
    Supply_SetGold(slot, 2 * price);
    // Button 6 buys a spy on the watched nation for spyPrice: 2 * price goes in and price is left.
    Dash_MarketInfoAction(6);
    EXPECT_EQ(Trade_SpiesAt(PORT, OWNER, 6), 1);
    EXPECT_EQ(Gold(slot), price);
    // Gold is topped up to one price each time until MARKET_MAX_SPIES are placed; one more
    // purchase is refused and costs nothing.
    for (i32 i = 1; i < MARKET_MAX_SPIES; ++i) {
        Supply_SetGold(slot, price);
        Dash_MarketInfoAction(6);
    }
    ASSERT_EQ(Trade_CountSpies(OWNER, PORT), MARKET_MAX_SPIES);
    i32 gold = Gold(slot);
    Dash_MarketInfoAction(6);
    EXPECT_TRUE(Refused(VS_NOMORESPY));
    EXPECT_EQ(Gold(slot), gold);
}

TEST_F(MarketInfoTest, SpyFlagsByTheNationWatched)
{
    i32 slot = Moored(PORT);
    Select({slot});
    Supply_SetGold(slot, 0);
    Open(7, Dash_BuildMarketInfoPage);
    // With no gold the purchase is refused and no spy is placed.
    Dash_MarketInfoAction(6);
    EXPECT_TRUE(Refused(VS_NOTEENOUGHGOLD));
    EXPECT_EQ(Trade_CountSpies(OWNER, PORT), 0);
    Trade_AddSpy(PORT, OWNER, 0);   // an objective's spy on any nation
    Trade_AddSpy(PORT, OWNER, 4);
    Trade_AddSpy(PORT, OWNER, 9);
    Trade_AddSpy(PORT, 1, 4);       // another nation's
    i32 pictures[8];
    EXPECT_EQ(Dash_SpyFlagPictures(PORT, pictures), 3);
    // Only the player's three spies count, and the slots after them hold the same number as the
    // first.
    const i32 expected[8] = {106, 102, 105, 106, 106, 106, 106, 106};
    for (i32 i = 0; i < 8; ++i)
        EXPECT_EQ(pictures[i], expected[i]) << i;
}

}  // namespace
