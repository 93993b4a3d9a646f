#include <gtest/gtest.h>

#include "campaign/building.h"
#include "campaign/savecheck.h"
#include "sea/boatmove.h"
#include "sea/dock.h"
#include "sea/supply.h"
#include "tests/sea/economyfixture.h"

// The top of what a saved game keeps of a counter.
constexpr i32 Top = SAVE_COUNTER_LIMIT - 1;

class SupplyTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
    }
};

TEST_F(SupplyTest, NeedsByTheThresholdInQuartersOfTheCapacity)
{
    // The galleon: 160 men, 32 cannons, 120 hull and sail points.
    struct Case {
        u8 threshold;
        i32 men, cannons, balls, hull, sails;
        u32 flags;
        i32 highest;
    };
    const Case cases[] = {
        {2, 160, 10, 8, 120, 120, NEED_CANNONBALLS | NEED_CANNONS, NEED_CANNONS},
        {2, 160, 32, 40, 120, 120, 0, 0},
        {2, 70, 32, 40, 120, 120, NEED_MEN, NEED_MEN},
        {2, 160, 32, 40, 50, 59, NEED_HULL | NEED_SAILS, NEED_HULL},
        {1, 40, 8, 8, 30, 30, 0, 0},                 // a quarter exactly is enough
        {1, 39, 8, 8, 30, 30, NEED_MEN, NEED_MEN},
        {0, 0, 0, 0, 1, 1, 0, 0},                    // never by itself
        {4, 160, 32, 40, 120, 120, 0, 0},
        {9, 160, 32, 40, 120, 120, 0, 0},            // read as 4: a full boat lacks nothing
    };
    i32 s = BoatAt(OWNER, 3, -1, 200, 900);
    BoatRecord& b = BoatTable[s];
    for (const Case& c : cases) {
        b.supplyThreshold = c.threshold;
        b.stock[GOODS_MEN] = c.men;
        b.stock[GOODS_CANNONS] = c.cannons;
        b.stock[GOODS_CANNONBALLS] = c.balls;
        b.hull = c.hull;
        b.sails = c.sails;
        EXPECT_EQ(Supply_ComputeNeeds(s), c.highest) << int(c.threshold) << " " << c.men;
        EXPECT_EQ(b.needs, c.flags) << int(c.threshold) << " " << c.men;
    }
}

TEST_F(SupplyTest, GoodsAreBoughtAsFarAsTheGoldGoesOnlyAtATown)
{
    i32 s = BoatAt(OWNER, 1, DOCK_TOWN);
    BoatRecord& b = BoatTable[s];
    TownRecord& t = TownTable[DOCK_TOWN];
    ASSERT_EQ(b.placeKind, PLACE_TOWN);
    // 50 cannonballs at 3 a piece with 100 gold: 33 of them.
    for (i32& price : Prices.sell[0].cells[GOODS_CANNONBALLS])
        price = 3;   // whatever the column
    t.stock[GOODS_CANNONBALLS] = 50;
    b.stock[GOODS_CANNONBALLS] = 0;
    b.stock[GOODS_GOLD] = 100;
    Supply_BuyGoods(&b, GOODS_CANNONBALLS);
    EXPECT_EQ(b.stock[GOODS_CANNONBALLS], 33);
    EXPECT_EQ(b.stock[GOODS_GOLD], 1);
    EXPECT_EQ(t.stock[GOODS_CANNONBALLS], 17);
    EXPECT_EQ(t.stock[GOODS_GOLD], 99 + 99 * 6 / 100);   // the sale and the tax on it

    // A hold above its capacity takes nothing and gives nothing back.
    b.stock[GOODS_CANNONBALLS] = BoatTypes[1].capacity[GOODS_CANNONBALLS] + 5;
    b.stock[GOODS_GOLD] = 100;
    Supply_BuyGoods(&b, GOODS_CANNONBALLS);
    EXPECT_EQ(t.stock[GOODS_CANNONBALLS], 17);
    EXPECT_EQ(b.stock[GOODS_GOLD], 100);

    // A port (no tax there) whose gold is at the top of what a save keeps
    // stays there.
    BoatRecord& trader = BoatTable[BoatAt(OWNER, 1, PORT)];
    TownRecord& port = TownTable[PORT];
    port.stock[GOODS_GOLD] = Top;
    port.stock[GOODS_CANNONBALLS] = 50;
    trader.stock[GOODS_CANNONBALLS] = 0;
    trader.stock[GOODS_GOLD] = 1000;
    Supply_BuyGoods(&trader, GOODS_CANNONBALLS);
    EXPECT_GT(trader.stock[GOODS_CANNONBALLS], 0);
    EXPECT_EQ(port.stock[GOODS_GOLD], Top);

    // At sea nothing is sold.
    b.placeKind = PLACE_OPEN_SEA;
    b.stock[GOODS_CANNONBALLS] = 0;
    Supply_BuyGoods(&b, GOODS_CANNONBALLS);
    EXPECT_EQ(b.stock[GOODS_CANNONBALLS], 0);
}

TEST_F(SupplyTest, GoldStaysWithinTheHoldAndNeverFlowsBack)
{
    i32 s = BoatAt(OWNER, 0, DOCK_TOWN);
    i32 cap = BoatTypes[0].capacity[GOODS_GOLD];
    Supply_SetGold(s, 100);
    Supply_AddGold(s, INT32_MAX);
    EXPECT_EQ(Gold(s), cap);
    Supply_PayGold(s, -500, DOCK_TOWN);   // a price below 0 pays nothing
    EXPECT_EQ(Gold(s), cap);
    Supply_PayGold(s, cap + 1, -1);
    EXPECT_EQ(Gold(s), 0);
    Supply_AddGold(s, INT32_MIN);
    EXPECT_EQ(Gold(s), 0);
    Supply_SetGold(s, -7);
    EXPECT_EQ(Gold(s), 0);

    // A repair whose price a band makes negative is free, not a gift.
    BoatRecord& b = BoatTable[s];
    b.hull -= 3;
    b.placeKind = PLACE_OPEN_SEA;
    Prices.boatRepairBand = {200, -1000, 300, 0};
    ASSERT_LT(Trade_RepairPrice(&b, 0), 0);
    Supply_RepairPart(&b, 0);
    EXPECT_EQ(b.hull, BoatLimits[0].hull);
    EXPECT_EQ(Gold(s), 0);
}

TEST_F(SupplyTest, ShareGoldFillsTheCurrentBoatAndSplitsTheRest)
{
    i32 a = BoatAt(1, 0, DOCK_TOWN), b = BoatAt(1, 0, DOCK_TOWN), c = BoatAt(1, 0, DOCK_TOWN);
    BoatTypes[0].capacity[GOODS_GOLD] = 1000;
    SelectionList.boats[0] = &BoatTable[a];
    SelectionList.boats[1] = &BoatTable[b];
    SelectionList.boats[2] = &BoatTable[c];
    SelectionList.count = 3;
    SelectionList.current = 0;
    DashMode = 1;
    struct Case {
        i32 gold[3];
        i32 expected[3];
    };
    const Case cases[] = {
        {{1500, 1000, 500}, {1000, 1000, 1000}},
        {{0, 3001, 0}, {1000, 1001, 1000}},   // the first of the others takes the remainder
        {{100, 200, 300}, {600, 0, 0}},
        // The others' shares are held where a save keeps a counter.
        {{Top, Top, Top}, {1000, Top, Top}},
    };
    const i32 slots[3] = {a, b, c};
    for (const Case& k : cases) {
        for (i32 i = 0; i < 3; ++i)
            BoatTable[slots[i]].stock[GOODS_GOLD] = k.gold[i];
        Supply_ShareGold();
        for (i32 i = 0; i < 3; ++i)
            EXPECT_EQ(Gold(slots[i]), k.expected[i]) << k.gold[0] << " " << i;
    }
    // Alone at a town, above its hold after an earlier share: it keeps it all.
    BoatTable[b].placeKind = BoatTable[c].placeKind = PLACE_OPEN_SEA;
    BoatTable[a].stock[GOODS_GOLD] = 2500;
    Supply_ShareGold();
    EXPECT_EQ(Gold(a), 2500);
    // Another page of the dashboard: nothing moves.
    DashMode = 2;
    BoatTable[b].placeKind = PLACE_TOWN;
    BoatTable[b].stock[GOODS_GOLD] = 10;
    Supply_ShareGold();
    EXPECT_EQ(Gold(a), 2500);
    EXPECT_EQ(Gold(b), 10);
}

TEST_F(SupplyTest, NearestSupplyTownByNeedAndNation)
{
    // Seen from the boat the port lies nearest, then the owner's town, then the lair.
    i32 s = BoatAt(OWNER, 1, -1, 40 * 32, 14 * 32);
    BoatRecord& b = BoatTable[s];
    b.stock[GOODS_MEN] = 0;
    b.needs = NEED_CANNONS;
    EXPECT_EQ(Supply_NearestSupplyTown(s, NEED_CANNONS), PORT);
    // Men only: a town without the men the boat lacks is passed by.
    b.needs = NEED_MEN;
    TownTable[PORT].stock[GOODS_MEN] = 10;
    TownTable[DOCK_TOWN].stock[GOODS_MEN] = 500;
    EXPECT_EQ(Supply_NearestSupplyTown(s, NEED_MEN), DOCK_TOWN);
    b.needs = NEED_MEN | NEED_CANNONS;
    EXPECT_EQ(Supply_NearestSupplyTown(s, NEED_MEN), PORT);
    // Repairs: only the nation's towns with a drydock.
    b.needs = NEED_HULL;
    EXPECT_EQ(Supply_NearestSupplyTown(s, NEED_HULL), DOCK_TOWN);
    SetLevels(DOCK_TOWN, -1, -1, 0, 2);
    EXPECT_EQ(Supply_NearestSupplyTown(s, NEED_HULL), -1);
    EXPECT_EQ(b.supplyThreshold, 1);

    // A pirate repairs at its lair, even with a port nearer.
    i32 p = BoatAt(PIRATE, 1, -1, 40 * 32, 12 * 32);
    BoatTable[p].needs = NEED_HULL;
    EXPECT_EQ(Supply_NearestSupplyTown(p, NEED_HULL), LAIR);
    BoatTable[p].needs = NEED_CANNONS;
    EXPECT_EQ(Supply_NearestSupplyTown(p, NEED_CANNONS), PORT);

    // Without towns of its own a boat goes to a port; without any it stops
    // trying for good.
    i32 w = BoatAt(3, 1, -1, 200, 900);
    BoatTable[w].needs = NEED_HULL;
    EXPECT_EQ(Supply_NearestSupplyTown(w, NEED_HULL), PORT);
    Town_UnlinkFromOwner(PORT);
    EXPECT_EQ(Supply_NearestSupplyTown(w, NEED_HULL), -1);
    EXPECT_EQ(BoatTable[w].supplyThreshold, 0);
    BoatTable[w].hull = 1;
    Supply_AutoResupply(w);
    EXPECT_EQ(Order_Top(w), nullptr);
}

TEST_F(SupplyTest, AutoResupplySendsComputerBoatsToTownThenRepair)
{
    i32 s = BoatAt(OWNER, 1, -1, 40 * 32, 14 * 32);
    BoatTable[s].supplyThreshold = 1;
    BoatTable[s].hull = 1;
    Supply_AutoResupply(s);
    const BoatBehaviour* top = Order_Top(s);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, BEHAVIOUR_REPAIR);
    EXPECT_EQ(top->priority, PRIORITY_REPAIR);
    ASSERT_EQ(top->orderCount, 2u);
    EXPECT_EQ(Order_OrdersOf(top)[0].kind, ORDER_GOTOTOWN);
    EXPECT_EQ(Order_OrdersOf(top)[0].target, DOCK_TOWN);
    EXPECT_EQ(Order_OrdersOf(top)[1].kind, ORDER_REPAIR);
    // Already on its way there: nothing more.
    i32 count = BoatTable[s].behaviourCount;
    Supply_AutoResupply(s);
    EXPECT_EQ(BoatTable[s].behaviourCount, count);
    // Escorting boats wait.
    i32 e = BoatAt(OWNER, 1, -1, 40 * 32, 20 * 32);
    BoatTable[e].hull = 1;
    BoatTable[e].commandMode = 1;
    Supply_AutoResupply(e);
    EXPECT_EQ(BoatTable[e].needs, 0u);
}

TEST_F(SupplyTest, BuildCheckByLimitFlagLevelAndBusyDrydock)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = t != 3;
    BuildingRecord& drydock = TownTable[DOCK_TOWN].buildings[BUILDING_DRYDOCK];
    ArmadaBoatReserve = 5;
    struct Case {
        i32 type;
        i32 boats;
        i32 level, state;
        bool shipyard;
        i32 skip;
        i32 expected;
    };
    const Case cases[] = {
        {0, 57, 1, 0, true, 0, 1},
        {0, 58, 1, 0, true, 0, 0},    // 63 less the armadas' reserve
        {0, 58, 1, 0, true, 1, 1},    // unless the limit is skipped
        {0, 58, 1, 0, false, 0, 0},
        {3, 0, 2, 0, true, 0, 0},     // not buildable in this mission
        {3, 0, 2, 0, false, 0, 0},
        {1, 0, 0, 0, true, 0, 0},     // DDLEVEL 2 wants the level-1 drydock
        {1, 0, 1, 0, true, 0, 1},
        {1, 0, -1, 0, false, 0, 1},   // anywhere
        {0, 0, 1, 1, true, 0, 0},     // a boat inside
        {0, 0, 1, 2, true, 0, 0},     // under repair
        {0, 0, 1, 3, true, 0, 0},     // under upgrade
    };
    for (const Case& c : cases) {
        NationTable[0].boatCount = c.boats;
        drydock.level = c.level;
        drydock.state = c.state;
        EXPECT_EQ(Boattab_CanBuild(c.type, c.shipyard ? &drydock : nullptr, c.skip), c.expected)
            << c.type << " " << c.boats << " " << c.level << " " << c.state;
    }
    NationTable[0].boatCount = 0;
}

TEST_F(SupplyTest, ANewBoatIsBuiltInStagesLaunchedAndBackInPlay)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = 1;
    // The player's town: its new boat is the player's.
    Town_UnlinkFromOwner(DOCK_TOWN);
    Town_LinkToOwner(DOCK_TOWN, PlayerNation);
    TownRecord& town = TownTable[DOCK_TOWN];
    BuildingRecord& drydock = town.buildings[BUILDING_DRYDOCK];
    i32 s = Supply_BuyNewBoat(nullptr, DOCK_TOWN, 1, 0, 0);
    ASSERT_GE(s, 0);
    BoatRecord& b = BoatTable[s];
    EXPECT_EQ(b.nation, PlayerNation);
    EXPECT_EQ(b.motionState, MOTION_DOCKED);
    EXPECT_EQ(b.placeKind, PLACE_DRYDOCK);
    EXPECT_EQ(town.drydockBoat, s);
    EXPECT_EQ(drydock.state, 1);
    EXPECT_EQ(town.buildStage, 1);
    EXPECT_EQ(b.heading, 4);
    EXPECT_EQ(b.head.x, drydock.head.x + 194);
    EXPECT_EQ(b.head.y, drydock.head.y + 114);
    EXPECT_EQ(b.shown, 0u);
    Select_Add(&b);
    EXPECT_EQ(SelectionList.count, 0);   // not from the drydock
    EXPECT_EQ(Gold(s), NationTable[OWNER].goldOnNewBoat);
    for (i32 cell : b.occupiedCells)
        EXPECT_EQ(cell, -1);
    // A busy drydock builds nothing more.
    EXPECT_EQ(Supply_BuyNewBoat(nullptr, DOCK_TOWN, 0, 0, 0), -1);

    i32 stage = town.stageLength;
    ASSERT_EQ(stage, Building_ShipBuildTime(1, 1) / 4);
    for (i32 expected = 2; expected <= 4; ++expected) {
        for (i32 tick = 0; tick < stage; ++tick) {
            EXPECT_EQ(town.buildStage, expected - 1);
            Dock_Update(s);
        }
        EXPECT_EQ(town.buildStage, expected);
    }
    i32 dockX = 0, dockY = 0;
    Town_DockPoint(DOCK_TOWN, &dockX, &dockY);
    for (i32 tick = 0; tick < 1000 && b.motionState == MOTION_DOCKED; ++tick)
        Dock_Update(s);
    EXPECT_EQ(b.motionState, MOTION_IDLE);
    EXPECT_EQ(b.head.x, dockX);
    EXPECT_EQ(b.head.y, dockY);
    EXPECT_EQ(b.placeKind, PLACE_TOWN);
    EXPECT_EQ(town.drydockBoat, -1);
    EXPECT_EQ(drydock.state, 0);
    EXPECT_EQ(b.shown, 1u);
    EXPECT_EQ(b.guardX, dockX);
    EXPECT_EQ(b.guardY, dockY);
    i32 cell = (dockY >> 5) * MapWidth + (dockX >> 5);
    EXPECT_EQ(OccupancyMap[cell] & OCC_CLASS_MASK, OCC_ONE_BOAT);
    EXPECT_EQ(OccupancyMap[cell] & OCC_INDEX_MASK, s);
    Select_Add(&b);
    EXPECT_EQ(SelectionList.count, 1);
}

// The slip of an east-facing drydock runs toward the mooring one pixel a
// tick, probing the water 30 pixels ahead of the hull; a boat there holds
// the launch back, a boat anywhere else does not.
TEST_F(SupplyTest, AnEastSlipWaitsWhileTheWaterThirtyPixelsAheadIsTaken)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = 1;
    ASSERT_EQ(TownTable[DOCK_TOWN].kind, TOWN_KIND_EAST);
    i32 s = Supply_BuyNewBoat(nullptr, DOCK_TOWN, 1, 0, 0);
    ASSERT_GE(s, 0);
    BoatRecord& b = BoatTable[s];
    TownTable[DOCK_TOWN].buildStage = 4;   // launching
    i32 dockX = 0, dockY = 0;
    Town_DockPoint(DOCK_TOWN, &dockX, &dockY);
    // 20 pixels into its cell: 30 ahead lies in the next cell, 50 ahead in
    // the one after, the hull's own cell behind both.
    const i32 x = (b.head.x & ~31) + 20;
    ASSERT_LT(x, dockX);
    struct Row {
        i32 ahead;   // the taken water, from the hull
        u16 taken;
        i32 moved;
    };
    const Row rows[] = {
        {30, OCC_ONE_BOAT, 0},
        {30, OCC_SEVERAL_BOATS, 0},
        {30, OCC_BUILDING, 1},    // not a boat: the slip runs on
        {62, OCC_ONE_BOAT, 1},    // the cell beyond
        {0, OCC_ONE_BOAT, 1},     // the hull's own cell
        {-32, OCC_ONE_BOAT, 1},   // behind it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ahead);
        b.head.x = x;
        i32 cell = (dockY >> 5) * MapWidth + ((x + row.ahead) >> 5);
        u16 saved = OccupancyMap[cell];
        OccupancyMap[cell] = static_cast<u16>((saved & ~OCC_CLASS_MASK) | row.taken);
        Dock_Launch(&b);
        OccupancyMap[cell] = saved;
        EXPECT_EQ(b.head.x, x + row.moved);
        EXPECT_EQ(b.countdown, 2);   // not there yet: the launch goes on
    }
}

TEST_F(SupplyTest, DrydockStagesNeverStallAndABoatLostInsideFreesIt)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = 1;
    TownRecord& town = TownTable[DOCK_TOWN];
    i32 s = Supply_BuyNewBoat(nullptr, DOCK_TOWN, 0, 0, 0);
    ASSERT_GE(s, 0);
    // A wait period of nothing still moves the stages on.
    town.stageLength = 0;
    BoatTable[s].countdown = 0;
    Dock_Update(s);
    EXPECT_EQ(town.buildStage, 2);
    Dock_Update(s);
    EXPECT_EQ(town.buildStage, 3);
    Boat_RemoveFromPlay(s, 0, 1);
    EXPECT_EQ(Boattab_Boat(s), nullptr);
    EXPECT_EQ(town.drydockBoat, -1);
    EXPECT_EQ(town.buildings[BUILDING_DRYDOCK].state, 0);
    EXPECT_GE(Supply_BuyNewBoat(nullptr, DOCK_TOWN, 0, 0, 0), 0);
}

TEST_F(SupplyTest, ABuyerPaysAfterTheBuildAndAFlagshipHandsOver)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = 1;
    i32 buyer = BoatAt(OWNER, 3, DOCK_TOWN);
    BoatTable[buyer].flagship = 1;
    BoatTable[buyer].stock[GOODS_GOLD] = 9000;
    // The buyer's own place counts, not the town it names.
    i32 s = Supply_BuyNewBoat(&BoatTable[buyer], PORT, 1, 3980, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(BoatTable[s].placeIndex, DOCK_TOWN);
    EXPECT_EQ(BoatTable[s].motionState, MOTION_DOCKED);
    EXPECT_EQ(BoatTable[s].flagship, 1u);
    EXPECT_EQ(BoatTable[buyer].flagship, 0u);
    EXPECT_EQ(Gold(s), 9000 - 3980);
    EXPECT_EQ(Gold(buyer), NationTable[OWNER].goldOnNewBoat);
    // At sea nothing is bought.
    i32 far = BoatAt(OWNER, 0, -1, 200, 900);
    EXPECT_EQ(Supply_BuyNewBoat(&BoatTable[far], DOCK_TOWN, 0, 10, 0), -1);
}
