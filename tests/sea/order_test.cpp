/*
 * Tests the per-boat behaviour stack and its order lists, with fake handlers standing in for the
 * real ones. Order_PushBehaviour places or replaces an entry by priority and makes it the target
 * of later Order_Append calls. Order_Dispatch works on the top entry's current order: it starts
 * the order through its start handler, steps it, and asks its finished handler whether to move on.
 * The fakes record every start in Trace and count steps, and FinishAfter sets how many steps an
 * order takes before it reports done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sea/boatfixture.h"

// Fake handlers record what runs: "S<kind>" for a start, "T" for a step.
static std::string Trace;
// The default is far beyond any test's tick count, so a fake order never finishes unless the test
// lowers FinishAfter.
static i32 FinishAfter = 1 << 30;   // steps of an order before its test says done
static i32 StepsOfOrder = 0;

static void FakeStart(BoatRecord*, BoatOrder* order)
{
    // Each start appends S and the order's target, and restarts the step count shared by whichever
    // fake order is running.
    Trace += "S" + std::to_string(order->target) + " ";
    StepsOfOrder = 0;
}
static i32 FakeFinished(BoatRecord*)
{
    return StepsOfOrder >= FinishAfter;
}
static void FakeStep(BoatRecord*)
{
    ++StepsOfOrder;
}

class OrderTest : public BoatTableTest {
protected:
    void SetUp() override
    {
        BoatTableTest::SetUp();
        slot = Create(2);
        Trace.clear();
        FinishAfter = 1 << 30;
        // Only these four kinds get fakes. Every other kind, such as ORDER_CMD_GOTO, keeps an
        // empty slot, which the test of orders without handlers relies on.
        for (u32 kind : {ORDER_GOTOPOINT, ORDER_WAIT, ORDER_GUARD, ORDER_PARALELFIGHT}) {
            OrderHandlerTable.start[kind] = FakeStart;
            OrderHandlerTable.finished[kind] = FakeFinished;
            OrderHandlerTable.step[kind] = FakeStep;
        }
    }

    void Push(u32 kind, u32 priority, std::vector<BoatOrder> orders = {})
    {
        // The capacity is one more than the orders given, so an entry pushed with none still has
        // room for one append.
        Order_PushBehaviour(slot, kind, priority, static_cast<i32>(orders.size()) + 1);
        for (const BoatOrder& order : orders)
            Order_Append(slot, &order);
    }

    std::vector<u32> Kinds() const
    {
        std::vector<u32> kinds;
        for (i32 i = 0; i < BoatTable[slot].behaviourCount; ++i)
            kinds.push_back(BoatTable[slot].behaviours[i].kind);
        return kinds;
    }

    void Ticks(i32 n)
    {
        for (i32 i = 0; i < n; ++i)
            Order_Dispatch(slot);
    }

    // ORDER_UNTIL_FINISHED runs an order until its finished handler says done. A number instead
    // restarts the order every that many ticks.
    static BoatOrder Order(u32 kind, i32 target, i32 duration = ORDER_UNTIL_FINISHED)
    {
        BoatOrder order = {};
        order.kind = kind;
        order.duration = duration;
        order.target = target;
        return order;
    }

    i32 slot = -1;
};

TEST_F(OrderTest, PushesSortByPriorityEqualOnesReplaceAndPlayerAndEscortClearTheirRivals)
{
    Push(BEHAVIOUR_FREE, PRIORITY_FREE);
    Push(BEHAVIOUR_FLEE, PRIORITY_OWN_DECISION);
    Push(BEHAVIOUR_PLAYER, PRIORITY_PLAYER);
    // Entries are kept lowest priority first, whatever order they were pushed in.
    EXPECT_EQ(Kinds(), (std::vector<u32>{BEHAVIOUR_FREE, BEHAVIOUR_FLEE, BEHAVIOUR_PLAYER}));
    i32 live = Order_LiveArrays();
    // Pushing a behaviour of the same kind and priority frees the old entry's orders and makes new
    // ones, so the live order-array count is unchanged.
    Push(BEHAVIOUR_PLAYER, PRIORITY_PLAYER);   // replaces: its orders freed
    EXPECT_EQ(Kinds().size(), 3u);
    EXPECT_EQ(Order_LiveArrays(), live);
    Push(BEHAVIOUR_CT, PRIORITY_CT);
    Push(BEHAVIOUR_REPAIR, PRIORITY_REPAIR);   // goes below, not on top
    // REPAIR is inserted below PLAYER at index 2, and that index becomes the target of later
    // appends.
    EXPECT_EQ(BoatTable[slot].lastPushed, 2);
    EXPECT_EQ(BoatTable[slot].orderTicks, ORDER_UNTIL_FINISHED);
    Push(BEHAVIOUR_PLAYER, PRIORITY_PLAYER);   // CT and REPAIR go
    EXPECT_EQ(Kinds(), (std::vector<u32>{BEHAVIOUR_FREE, BEHAVIOUR_FLEE, BEHAVIOUR_PLAYER}));
    Push(BEHAVIOUR_ESCORT, PRIORITY_ESCORT);   // PLAYER goes
    EXPECT_EQ(Kinds(), (std::vector<u32>{BEHAVIOUR_FREE, BEHAVIOUR_ESCORT, BEHAVIOUR_FLEE}));
    Order_PopAll(slot);
    // PopAll frees the order arrays of all three remaining entries.
    EXPECT_EQ(Order_LiveArrays(), live - 3);
}

TEST_F(OrderTest, AFullStackDropsItsLowestAboveTheBaseOnlyForSomethingMoreUrgent)
{
    const u32 priorities[] = {0, 1, 2, 4, 16, 32, 64, 128};
    const u32 kinds[] = {BEHAVIOUR_FREE, BEHAVIOUR_GOD,  BEHAVIOUR_FLEE,       BEHAVIOUR_REPAIR,
                         BEHAVIOUR_REAC, BEHAVIOUR_IA,   BEHAVIOUR_ATTACK_TOWN, BEHAVIOUR_HELP_OTHER};
    // These eight pushes fill the stack, with the base at priority 0 and the others at 1 to 128.
    for (i32 i = 0; i < 8; ++i)
        Push(kinds[i], priorities[i]);
    ASSERT_EQ(BoatTable[slot].behaviourCount, 8);
    // On a full stack a more urgent push drops the lowest entry above the base, here priority 1,
    // and the rest shift down so FIRE goes on top at index 7.
    EXPECT_NE(Order_PushBehaviour(slot, BEHAVIOUR_FIRE, PRIORITY_FIRE, 1), nullptr);
    EXPECT_EQ(BoatTable[slot].behaviourCount, 8);
    EXPECT_EQ(BoatTable[slot].behaviours[1].priority, 2u);   // priority 1 went
    EXPECT_EQ(BoatTable[slot].behaviours[7].kind, BEHAVIOUR_FIRE);
    EXPECT_EQ(BoatTable[slot].lastPushed, 7);
    // Nothing below 2 above the base: a push of priority 1 is refused, and
    // orders then go nowhere.
    EXPECT_EQ(Order_PushBehaviour(slot, BEHAVIOUR_GOD, 1, 1), nullptr);
    EXPECT_EQ(BoatTable[slot].lastPushed, -1);
    BoatOrder wait = Order(ORDER_WAIT, 1);
    EXPECT_EQ(Order_Append(slot, &wait), nullptr);
    EXPECT_EQ(BoatTable[slot].behaviourCount, 8);
}

TEST_F(OrderTest, AppendStopsAtTheCapacityAndCommandsAppendTheirOrders)
{
    // Capacity 3: the first command appends two orders and the second one, so the third command
    // finds the entry full.
    Order_PushBehaviour(slot, BEHAVIOUR_IA, PRIORITY_ATTACK, 3);
    Order_AppendCommand(slot, 5, 13);   // GOTOTOWN 5, then REPAIR 100
    Order_AppendCommand(slot, 9, 4);    // PARALELFIGHT 9, duration 50
    Order_AppendCommand(slot, 9, 2);    // no room left
    Order_AppendCommand(slot, 9, 7);    // no such command
    const BoatBehaviour& entry = BoatTable[slot].behaviours[0];
    ASSERT_EQ(entry.orderCount, 3u);
    const BoatOrder* orders = Order_OrdersOf(&entry);
    EXPECT_EQ(orders[0].kind, ORDER_GOTOTOWN);
    EXPECT_EQ(orders[0].target, 5);
    EXPECT_EQ(orders[1].kind, ORDER_REPAIR);
    EXPECT_EQ(orders[1].target, 100);
    EXPECT_EQ(orders[2].kind, ORDER_PARALELFIGHT);
    EXPECT_EQ(orders[2].durationCopy, 50);
    // Removing an entry does not move the last-pushed index: appends then stop.
    Push(BEHAVIOUR_FREE, PRIORITY_FREE);
    Order_RemoveEntry(&BoatTable[slot].behaviours[0], slot);
    BoatOrder wait = Order(ORDER_WAIT, 1);
    EXPECT_EQ(Order_Append(slot, &wait), nullptr);
}

TEST_F(OrderTest, AFreeBehaviourLoopsAPlayerOneEndsAndTheOrderBelowRestarts)
{
    // With FinishAfter 2 each order fills three dispatches, so 12 ticks give four starts as the
    // FREE list loops. The PLAYER entry's two orders take 6 ticks and are popped, and the seventh
    // tick restarts the FREE entry's current order.
    FinishAfter = 2;
    Push(BEHAVIOUR_FREE, PRIORITY_FREE, {Order(ORDER_GUARD, 1), Order(ORDER_GUARD, 2)});
    Ticks(12);
    EXPECT_EQ(Trace, "S1 S2 S1 S2 ");
    Trace.clear();
    Push(BEHAVIOUR_PLAYER, PRIORITY_PLAYER, {Order(ORDER_GOTOPOINT, 7), Order(ORDER_WAIT, 8)});
    Ticks(7);
    EXPECT_EQ(Trace, "S7 S8 S1 ");
    EXPECT_EQ(Kinds(), (std::vector<u32>{BEHAVIOUR_FREE}));
}

TEST_F(OrderTest, AShortOrderRestartsEveryDurationTicks)
{
    // The order starts on tick 1 and is started again on tick 51, after which the tick count is
    // back at 1.
    Push(BEHAVIOUR_PF, PRIORITY_PLAYER, {Order(ORDER_PARALELFIGHT, 3, 50)});
    Ticks(50);
    EXPECT_EQ(Trace, "S3 ");
    Ticks(1);   // tick 50 of its run
    EXPECT_EQ(Trace, "S3 S3 ");
    EXPECT_EQ(BoatTable[slot].orderTicks, 1);
}

TEST_F(OrderTest, EmptyBehavioursAndOrdersWithoutHandlers)
{
    Push(BEHAVIOUR_FREE, PRIORITY_FREE);
    // The base entry was pushed with room for one order but holds none. Dispatch leaves it in
    // place.
    Ticks(3);   // an empty base does nothing
    EXPECT_EQ(Kinds().size(), 1u);
    Push(BEHAVIOUR_IA, PRIORITY_ATTACK);
    Ticks(1);   // an empty one above it is removed
    EXPECT_EQ(Kinds().size(), 1u);
    Push(BEHAVIOUR_IA, PRIORITY_ATTACK, {Order(ORDER_CMD_GOTO, 4), Order(ORDER_WAIT, 5)});
    // An order with no handlers counts as done on its first tick without being started, so the
    // WAIT only starts on the next tick.
    Ticks(1);   // kind 13 has no handlers: done at once, never started
    EXPECT_EQ(Trace, "");
    Ticks(1);
    EXPECT_EQ(Trace, "S5 ");
}

// A finished test that pushes a more urgent behaviour: the running entry is
// advanced where it still is.
static i32 PushingSlot = -1;
// Pushes a FIRE entry holding a WAIT on target 9 from inside the finished test, then reports done.
static i32 PushOnFinish(BoatRecord*)
{
    BoatOrder* orders = Order_PushBehaviour(PushingSlot, BEHAVIOUR_FIRE, PRIORITY_FIRE, 1);
    (void)orders;
    BoatOrder fire = {ORDER_WAIT, ORDER_UNTIL_FINISHED};
    fire.target = 9;
    Order_Append(PushingSlot, &fire);
    return 1;
}

TEST_F(OrderTest, AHandlerPushingDuringItsFinishedTest)
{
    PushingSlot = slot;
    OrderHandlerTable.finished[ORDER_GOTOPOINT] = PushOnFinish;
    Push(BEHAVIOUR_PLAYER, PRIORITY_PLAYER, {Order(ORDER_GOTOPOINT, 1), Order(ORDER_WAIT, 2)});
    Ticks(1);
    ASSERT_EQ(Kinds(), (std::vector<u32>{BEHAVIOUR_PLAYER, BEHAVIOUR_FIRE}));
    // The PLAYER entry is advanced even though it is no longer on top. The next dispatch runs
    // FIRE's WAIT, so its start comes right after the GOTOPOINT's.
    EXPECT_EQ(BoatTable[slot].behaviours[0].current, 1u);   // advanced at its index
    Ticks(1);
    EXPECT_EQ(Trace, "S1 S9 ");
}

TEST_F(OrderTest, CopyGuardPointAndFightState)
{
    i32 other = Create(2, "OTHER");
    Push(BEHAVIOUR_FREE, PRIORITY_FREE, {Order(ORDER_GUARD, 10)});
    Order_PushBehaviour(other, BEHAVIOUR_IA, PRIORITY_ATTACK, 1);
    // The copy replaces other's stack with a single base entry that has its own order array, not
    // the one in slot.
    Order_CopyBaseBehaviour(slot, other);
    ASSERT_EQ(BoatTable[other].behaviourCount, 1);
    EXPECT_EQ(Order_OrdersOf(&BoatTable[other].behaviours[0])[0].target, 10);
    EXPECT_NE(BoatTable[other].behaviours[0].orders, BoatTable[slot].behaviours[0].orders);

    // Setting the guard point writes both the boat's guard point and the base entry's first order
    // target. With commandMode 1 the second call leaves the guard point at 50.
    Order_SetGuardPoint(&BoatTable[slot], 50, 60);
    EXPECT_EQ(Order_OrdersOf(&BoatTable[slot].behaviours[0])[0].targetY, 60);
    EXPECT_EQ(BoatTable[slot].guardX, 50);
    BoatTable[slot].commandMode = 1;   // escorting: kept
    Order_SetGuardPoint(&BoatTable[slot], 70, 80);
    EXPECT_EQ(BoatTable[slot].guardX, 50);

    // Without a PARALELFIGHT on other this gives 2. With one pushed it gives 1, and for any other
    // boat it still gives 2.
    EXPECT_EQ(Order_FightTargetState(slot, other), 2);
    Push(BEHAVIOUR_PF, PRIORITY_PLAYER, {Order(ORDER_PARALELFIGHT, other, 50)});
    EXPECT_EQ(Order_FightTargetState(slot, other), 1);
    EXPECT_EQ(Order_FightTargetState(slot, other + 1), 2);
}
