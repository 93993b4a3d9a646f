// The order handlers run by the dispatcher on a small map with one island
// (land cells 12..18 each way, ringed by coast lines): each scenario sets
// boats and behaviours up, ticks the world, and checks what the boats did.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sea/heading.h"
#include "sea/orderhandler.h"
#include "tests/sea/motionfixture.h"

namespace {

// Runs the real order handlers installed by OrderHandler_Install on the island map loaded in
// SetUp.
class HandlerTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        OrderHandler_Install();
        LoadIsland();
    }

    static BoatOrder Make(u32 kind, i32 target, i32 targetY = 0, i32 duration = ORDER_UNTIL_FINISHED)
    {
        BoatOrder order = {};
        order.kind = kind;
        order.duration = duration;
        order.target = target;
        order.targetY = targetY;
        return order;
    }

    static void Push(i32 slot, u32 kind, u32 priority, std::vector<BoatOrder> orders)
    {
        // Unlike OrderTest's Push, the capacity here is exactly the number of orders given.
        Order_PushBehaviour(slot, kind, priority, static_cast<i32>(orders.size()));
        for (const BoatOrder& order : orders)
            Order_Append(slot, &order);
    }

    // A boat resting on a GUARD of its own position, as every boat has.
    i32 Guarding(float x, float y, i32 heading = 0, i32 nation = 1)
    {
        i32 slot = NewBoat(x, y, heading, nation);
        Push(slot, BEHAVIOUR_FREE, PRIORITY_FREE, {Make(ORDER_GUARD, static_cast<i32>(x), static_cast<i32>(y))});
        BoatTable[slot].guardX = static_cast<i32>(x);
        BoatTable[slot].guardY = static_cast<i32>(y);
        return slot;
    }

    // One world tick for every boat: orders, then sails or rocking, then motion.
    static void WorldTick()
    {
        // Each boat's orders are dispatched before its own motion update. The wind change flag is
        // cleared only after every boat has seen it.
        ++FrameCounter;
        for (i32 s = 0; s < BOAT_SLOTS; ++s) {
            if (!Boattab_Boat(s))
                continue;
            Order_Dispatch(s);
            if (FrameCounter & 1)
                BoatMove_Rock(s);
            else
                BoatMove_UpdateSails(&BoatTable[s]);
            BoatMove_Update(s);
        }
        WindState.changed = 0;
    }

    // BEHAVIOUR_MAX stands for an empty stack, so it never matches a real kind.
    static u32 TopKind(i32 slot)
    {
        const BoatBehaviour* top = Order_Top(slot);
        return top ? top->kind : BEHAVIOUR_MAX;
    }

    // A Manhattan distance of 0 means the two points are equal.
    static i32 Apart(Vector2 a, Vector2 b) { return Vector_Manhattan(a, b); }
};

struct Scenario {
    const char* name;
    std::function<void()> run;
};

} // namespace

TEST_F(HandlerTest, Scenarios)
{
    const Scenario scenarios[] = {
        {"GOTOPOINT to an idle friend 50 px away ends at its own position",
         [this] {
             i32 a = Guarding(200, 200);
             Guarding(250, 200);
             // The GOTOPOINT's target is the friend's resting point, 50 px east.
             Push(a, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, {Make(ORDER_GOTOPOINT, 250, 200), Make(ORDER_WAIT, 5)});
             WorldTick();
             const BoatBehaviour* top = Order_Top(a);
             ASSERT_EQ(TopKind(a), BEHAVIOUR_PLAYER);
             EXPECT_EQ(top->current, 1u);   // on to the WAIT at once
             // The point was moved onto the boat's own x of 200. The order was done in that same
             // tick, the WAIT became current and the boat stayed idle.
             EXPECT_EQ(Order_OrdersOf(top)[0].target, 200);
             EXPECT_EQ(BoatTable[a].motionState, MOTION_IDLE);
         }},
        {"WAIT 200 holds 201 ticks",
         [this] {
             i32 a = Guarding(200, 200);
             Push(a, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, {Make(ORDER_WAIT, 200)});
             i32 held = 0;
             // Counts the ticks after which PLAYER is still on top. WAIT 200 gives 201.
             for (i32 i = 0; i < 400 && TopKind(a) == BEHAVIOUR_PLAYER; ++i) {
                 WorldTick();
                 held += TopKind(a) == BEHAVIOUR_PLAYER;
             }
             EXPECT_EQ(held, 201);
         }},
        {"a looping GOTOPOINT, WAIT 20, GOTOPOINT, WAIT 20 waits every round",
         [this] {
             i32 a = NewBoat(150, 150, 4, 2);
             Push(a, BEHAVIOUR_FREE, PRIORITY_FREE,
                  {Make(ORDER_GOTOPOINT, 250, 150), Make(ORDER_WAIT, 20), Make(ORDER_GOTOPOINT, 150, 150),
                   Make(ORDER_WAIT, 20)});
             // Ticks that step a WAIT: on one before and after the tick.
             std::vector<i32> waits;
             bool stepping = false;
             // A wait is a run of ticks in which current stays on index 1 or 3. The loop can stop
             // in the middle of the last run, so that one is left unchecked.
             for (i32 i = 0; i < 4000 && waits.size() < 5; ++i) {
                 u32 before = BoatTable[a].behaviours[0].current;
                 WorldTick();
                 u32 after = BoatTable[a].behaviours[0].current;
                 bool waiting = before == after && (after == 1 || after == 3);
                 if (waiting && !stepping)
                     waits.push_back(0);
                 if (waiting)
                     ++waits.back();
                 stepping = waiting;
             }
             ASSERT_GE(waits.size(), 4u);
             for (size_t k = 0; k + 1 < waits.size(); ++k)
                 EXPECT_EQ(waits[k], 21) << "wait " << k;
         }},
        {"PARALELFIGHT takes the nearer beam point of a north-sailing target",
         [this] {
             i32 target = NewBoat(500, 200, 0, 2);
             i32 west = Guarding(300, 220), east = NewBoat(700, 220);
             // The target is at (500, 200), and its beam points lie 128 px either side on its own
             // row, at 372 and 628. Each attacker takes the one on its own side.
             EXPECT_EQ(Apart(OrderFight_SidePoint(&BoatTable[west], &BoatTable[target]), {372, 200}), 0);
             EXPECT_EQ(Apart(OrderFight_SidePoint(&BoatTable[east], &BoatTable[target]), {628, 200}), 0);
             // Beside the island the nearer beam point is land: the other one.
             i32 shore = NewBoat(700, 500, 0, 2), attacker = NewBoat(400, 100);
             // For a target at (700, 500) the west beam point, x 572, is cell 17 in row 15, which
             // is island land, so the east point at 828 is taken even though the attacker is west
             // of it.
             EXPECT_EQ(Apart(OrderFight_SidePoint(&BoatTable[attacker], &BoatTable[shore]), {828, 500}), 0);
             Push(west, BEHAVIOUR_PF, PRIORITY_PLAYER, {Make(ORDER_PARALELFIGHT, target, 0, 50)});
             WorldTick();
             EXPECT_EQ(Apart(BoatTable[west].orderDestination, {372, 200}), 0);
             EXPECT_EQ(BoatTable[west].motionState, MOTION_SAILING);
         }},
        {"a target hidden 65 frames is given up",
         [this] {
             i32 a = Guarding(200, 300), target = NewBoat(300, 300, 0, 2);
             // Fade 0 hides the target. The fight pops after 66 ticks, and the boat's guard point
             // moves to within 8 px of where it stopped.
             BoatTable[target].head.fade = 0;
             Push(a, BEHAVIOUR_PF, PRIORITY_PLAYER, {Make(ORDER_PARALELFIGHT, target, 0, 50)});
             i32 ticks = 0;
             while (TopKind(a) == BEHAVIOUR_PF && ticks < 500) {
                 WorldTick();
                 ++ticks;
             }
             EXPECT_EQ(ticks, 66);
             EXPECT_NEAR(BoatTable[a].guardX, BoatTable[a].head.x, 8);   // guards where it gave up
         }},
        {"a seen target keeps the fight going",
         [this] {
             i32 a = Guarding(200, 300), target = NewBoat(300, 300, 0, 2);
             BoatTable[target].head.fade = 30;
             Push(a, BEHAVIOUR_PF, PRIORITY_PLAYER, {Make(ORDER_PARALELFIGHT, target, 0, 50)});
             for (i32 i = 0; i < 200; ++i)
                 WorldTick();
             EXPECT_EQ(TopKind(a), BEHAVIOUR_PF);
         }},
        {"CONTOURNEMENT on top of its target ends",
         [this] {
             i32 a = Guarding(200, 200), target = NewBoat(200, 200, 0, 2);
             Push(a, BEHAVIOUR_CT, PRIORITY_CT, {Make(ORDER_CONTOURNEMENT, target)});
             WorldTick();
             WorldTick();
             EXPECT_EQ(TopKind(a), BEHAVIOUR_FREE);
         }},
        {"CONTOURNEMENT passes beside its target",
         [this] {
             // The boat heads 4 and the target 12, 200 px apart on one row. After one tick the
             // sub-state is 2 and the destination is at x 250, midway, and 48 px off the row on
             // the side sideFlag picks.
             i32 a = Guarding(150, 150, 4), target = NewBoat(350, 150, 12, 2);
             Push(a, BEHAVIOUR_CT, PRIORITY_CT, {Make(ORDER_CONTOURNEMENT, target)});
             WorldTick();
             EXPECT_EQ(BoatTable[a].orderSubState, 2);
             // Halfway between the boat and a point 96 px abeam of the target.
             EXPECT_EQ(Apart(BoatTable[a].orderDestination, {250.0f, 150.0f + (BoatTable[a].sideFlag ? 48.0f : -48.0f)}), 0);
         }},
        {"GUARD returns to its guard point",
         [this] {
             i32 a = Guarding(200, 200);
             // The boat is moved 300 px from its guard point, and its occupancy is redone so the
             // map's cells match the new position.
             BoatTable[a].position = {500, 200};
             BoatTable[a].head.x = 500;
             Occupancy_RemoveBoat(a);
             Occupancy_PlaceBoat(a);
             // Sub-state 2 marks arrival, and the boat must be within ORDER_ARRIVED of (200, 200)
             // and not on land.
             for (i32 i = 0; i < 3000 && BoatTable[a].orderSubState != 2; ++i)
                 WorldTick();
             EXPECT_EQ(BoatTable[a].orderSubState, 2);
             EXPECT_LT(Apart(BoatTable[a].position, {200, 200}), ORDER_ARRIVED);
             EXPECT_FALSE(OnLand(BoatTable[a]));
         }},
        {"ESCORT stays behind a moving boat",
         [this] {
             i32 led = NewBoat(200, 150, 4, 2), escort = Guarding(120, 150, 4);
             // The led boat sails east to x 850 and then waits a long time, so it stays put while
             // the escort settles.
             Push(led, BEHAVIOUR_FREE, PRIORITY_FREE, {Make(ORDER_GOTOPOINT, 850, 150), Make(ORDER_WAIT, 30000)});
             Push(escort, BEHAVIOUR_ESCORT, PRIORITY_ESCORT,
                  {Make(ORDER_ESCORT, led, static_cast<i32>(BoatTable[led].head.owner))});
             i32 i = 0;
             for (; i < 5000 && BoatTable[led].behaviours[0].current == 0; ++i) {
                 WorldTick();
                 if (i == 300) {   // under way: the escort follows
                     EXPECT_GT(BoatTable[escort].position.x, 200);
                 }
             }
             ASSERT_EQ(BoatTable[led].behaviours[0].current, 1u) << "the led boat never arrived";
             for (i32 k = 0; k < 400; ++k)
                 WorldTick();
             Vector2 behind;
             // Adding 8 to one of 16 headings points astern, so this is the spot 64 px behind the
             // led boat.
             Heading_PointAt(BoatTable[led].position, (BoatTable[led].heading + 8) & 15, 64, &behind);
             EXPECT_EQ(TopKind(escort), BEHAVIOUR_ESCORT);
             EXPECT_EQ(BoatTable[escort].commandMode, 1u);
             EXPECT_LT(Apart(BoatTable[escort].position, behind), ORDER_ARRIVED + 8);
         }},
        {"targets that name nothing end at once",
         [this] {
             i32 a = Guarding(200, 200);
             MapTownCount = 2;
             // With two towns, town 2 is past the end and the boarding target is -1. Each order is
             // pushed on its own and must pop within its first tick.
             const BoatOrder orders[] = {Make(ORDER_PARALELFIGHT, 70, 0, 50), Make(ORDER_GOBOARDING, -1, 0, 32),
                                         Make(ORDER_CONTOURNEMENT, 64), Make(ORDER_ESCORT, 99),
                                         Make(ORDER_GOTOTOWN, 2), Make(ORDER_FOLLOWROAD, 5)};
             for (const BoatOrder& order : orders) {
                 Push(a, BEHAVIOUR_IA, PRIORITY_ATTACK, {order});
                 WorldTick();
                 EXPECT_EQ(TopKind(a), BEHAVIOUR_FREE) << "kind " << order.kind;
             }
             EXPECT_EQ(BoatTable[a].motionState, MOTION_IDLE);
         }},
        {"a FLEE with no enemy guns around ends at once and its route skips the stop",
         [this] {
             i32 a = NewBoat(200, 200, 0, 2);
             MapTownCount = 3;
             Push(a, BEHAVIOUR_FREE, PRIORITY_FREE, {Make(ORDER_GOTOTOWN, 0), Make(ORDER_GOTOTOWN, 1)});
             // No enemy has been seen, so the FLEE pops at once. The FREE route is advanced past
             // its first GOTOTOWN in that same tick.
             Push(a, BEHAVIOUR_FLEE, PRIORITY_OWN_DECISION, {Make(ORDER_FLEE, 5)});
             WorldTick();
             EXPECT_EQ(TopKind(a), BEHAVIOUR_FREE);
             EXPECT_EQ(BoatTable[a].behaviours[0].current, 1u);
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Boattab_DeleteAll();
        Boattab_Init();
        Occupancy_Clear();
        Proximity_Init();
        MapTownCount = 0;
        FrameCounter = 0;
        s.run();
    }
}

TEST_F(HandlerTest, PassPointAndFleePointStayOnTheSea)
{
    i32 a = NewBoat(300, 300), target = NewBoat(300, 300, 0, 2);
    // The two boats share one position, and the pass point returns 0 instead of dividing by a zero
    // distance.
    EXPECT_EQ(OrderRound_PassPoint(&BoatTable[a], &BoatTable[target]), 0);   // on top: no division
    // Away from a seen enemy to the north-west: the flee point lies south-east.
    i32 enemy = NewBoat(200, 200, 0, 2);
    // seenBoats holds one bit per slot. The enemy is north-west of (300, 300), so both flee
    // coordinates must exceed 300.
    BoatTable[a].seenBoats[0] = 1u << enemy;
    ASSERT_EQ(OrderFlee_Point(&BoatTable[a]), 1);
    EXPECT_GT(BoatTable[a].orderDestination.x, 300);
    EXPECT_GT(BoatTable[a].orderDestination.y, 300);
    // Beside the island's coast every candidate that is land or coast is passed over.
    BoatTable[a].position = {340, 480};
    BoatTable[a].seenBoats[0] = 0;
    ASSERT_EQ(OrderFlee_Point(&BoatTable[a]), 1);
    EXPECT_TRUE(World_IsNavigable(BoatTable[a].orderDestination));
}

TEST_F(HandlerTest, BatteriesFromTheAimPoints)
{
    i32 a = NewBoat(300, 300);
    BoatRecord& b = BoatTable[a];
    b.leftAim = {300, 400};
    b.rightAim = {-1.0f, 0};
    // An aim point 100 px away gives a battery with range 100. An aim point at x -1 gives no
    // battery.
    Battery_SetFromAim(&b);
    EXPECT_EQ(b.leftBattery, 1u);
    EXPECT_EQ(b.leftRange, 100);
    EXPECT_EQ(b.rightBattery, 0u);
    b.rightAim = {900, 300};   // beyond what the range byte holds
    Battery_SetFromAim(&b);
    // The aim point is 600 px away, and the range is capped at 255.
    EXPECT_EQ(b.rightRange, 255);
}

TEST_F(HandlerTest, NavigableBoundsOfTheOrders)
{
    struct Case { Vector2 p; i32 in; };
    // The bounds run from 64 to 928 inclusive, so 63.9 and 929 fall outside on either axis.
    const Case cases[] = {{{64, 64}, 1}, {{63.9f, 100}, 0}, {{928, 928}, 1}, {{929, 100}, 0}, {{100, 929}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(World_InNavBounds(c.p), c.in) << c.p.x << "," << c.p.y;
    EXPECT_EQ(World_IsNavigable({15 * 32, 15 * 32}), 0);   // land
    // Cell 11 in row 15 is the coast ring west of the island and is not navigable.
    EXPECT_EQ(World_IsNavigable({11 * 32 + 16, 15 * 32}), 0);   // the coast ring
    EXPECT_EQ(World_IsNavigable({200, 200}), 1);
}

TEST_F(HandlerTest, TownGroundsAreObstaclesOfTheirIsland)
{
    MapCell& cell = *World_CellAt(3, 3);
    MapCell saved = cell;
    MapTownCount = 2;
    TownTable[1].island = 7;
    struct Case { u32 kind; u32 id; i32 obstacle; };
    // Houses and drydocks of town 1 give that town's island, 7. Ground of town 2 gives 0, since
    // there are only two towns. A fortress gives WORLD_ANCHOR_FIRST plus its town id only while
    // that town exists. Island cells give their own id.
    const Case cases[] = {{CELL_KIND_DRYDOCK, 1, 7}, {CELL_KIND_HOUSE, 1, 7}, {CELL_KIND_GROUND5, 2, 0},
                          {CELL_KIND_FORTRESS, 1, WORLD_ANCHOR_FIRST + 1}, {CELL_KIND_FORTRESS, 5, 0},
                          {CELL_KIND_ISLAND, 9, 9}, {CELL_KIND_WATER, 1, 0}};
    for (const Case& c : cases) {
        cell = Cell_WithId(Cell_WithKind(saved, c.kind), c.id);
        EXPECT_EQ(Steer_ObstacleAt(3, 3), c.obstacle) << std::hex << c.kind << " id " << c.id;
    }
    cell = saved;
    // A cell off the map is no obstacle.
    EXPECT_EQ(Steer_ObstacleAt(-1, 3), 0);
}

TEST_F(HandlerTest, ADeletedBoatLeavesItsCells)
{
    // The two boats sit in the middles of neighbouring cells (5, 5) and (6, 5).
    i32 a = NewBoat(5 * 32 + 16, 5 * 32 + 16), b = NewBoat(6 * 32 + 16, 5 * 32 + 16);
    Boattab_Delete(b);
    for (i32 y = 3; y <= 7; ++y)
        for (i32 x = 3; x <= 8; ++x) {
            u16 word = OccupancyMap[y * 32 + x];
            // Once b is gone, single-boat cells must name a, and no cell is still marked as
            // holding several boats.
            if ((word & OCC_CLASS_MASK) == OCC_ONE_BOAT) {
                EXPECT_EQ(word & OCC_INDEX_MASK, a);
            }
            EXPECT_NE(word & OCC_CLASS_MASK, OCC_SEVERAL_BOATS);
        }
    EXPECT_EQ(ProximityGrid.usedCount, 0);
    Boattab_Delete(a);
    // Once a is deleted as well, no cell anywhere is left with a boat class.
    for (i32 cell = 0; cell < 32 * 32; ++cell)
        EXPECT_EQ(OccupancyMap[cell] & OCC_CLASS_MASK, 0) << cell;
}

// A broadside or a turn round a boat takes a boat off its GOTOTOWN for a
// tick or two, and the order starts again: on the way it keeps the harbour
// point it sails for; inside the harbour it draws a fresh one, so that
// boats crowding one point part.
TEST_F(HandlerTest, AGotoTownStartedAgainKeepsItsHarbourPointOnlyOnTheWay)
{
    MapTownCount = 1;
    TownTable[0].owner = 2;
    // The harbour is cells 23..28 each way, and the first point drawn may lie at most one cell
    // before it.
    TownTable[0].harbourX = TownTable[0].harbourY = 23;
    TownTable[0].harbourW = TownTable[0].harbourH = 6;
    i32 a = NewBoat(100, 100, 0, 2);
    Push(a, BEHAVIOUR_FREE, PRIORITY_FREE, {Make(ORDER_GOTOTOWN, 0)});
    WorldTick();
    const Vector2 first = BoatTable[a].orderDestination;
    ASSERT_GE(first.x, 23 * 32 - 32);
    ASSERT_GE(first.y, 23 * 32 - 32);
    // A FIRE entry with a WAIT 0 interrupts the route. Up to ten ticks wait for FREE to return,
    // and one more lets the GOTOTOWN start again.
    auto interrupted = [&] {
        Push(a, BEHAVIOUR_FIRE, PRIORITY_ATTACK, {Make(ORDER_WAIT, 0)});
        for (i32 i = 0; i < 10 && TopKind(a) != BEHAVIOUR_FREE; ++i)
            WorldTick();
        WorldTick();
        return BoatTable[a].orderDestination;
    };
    for (i32 k = 0; k < 6; ++k) {
        Vector2 again = interrupted();
        EXPECT_EQ(Apart(again, first), 0) << "restart " << k;
    }
    // Moved 48 px from the point but still inside the harbour, at least one of six restarts must
    // draw a different point.
    BoatTable[a].position = {first.x + 48, first.y};   // in the harbour, not at the point
    bool drawnAgain = false;
    for (i32 k = 0; k < 6; ++k)
        drawnAgain = drawnAgain || Apart(interrupted(), first) != 0;
    EXPECT_TRUE(drawnAgain);
}
