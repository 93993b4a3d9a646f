#include <gtest/gtest.h>

#include "boarding/aboai.h"
#include "tests/boarding/battlefixture.h"

namespace {

class GroupTest : public BattleGridTest {
protected:
    void TearDown() override
    {
        BattleGroupCount = 0;
        BattleGroups[0] = BattleGroups[1] = {};
        BattleGridTest::TearDown();
    }
    Fighter* F(i32 index) { return AboFighter_Get(index); }
};

} // namespace

TEST_F(GroupTest, LossesWipeOutAGroupAndAGroupWithoutMembersIsWhollyLost)
{
    BattleGroupCount = 2;
    BattleGroup& g = BattleGroups[0];
    g = {GROUP_HOLD, 4, {Man(10, 5), Man(11, 5), Man(12, 5), Man(13, 5)}, 0, 0, -1, -1};
    EXPECT_EQ(AboAi_LossPercent(0), 0);
    F(g.members[0])->state = FIGHTER_DEAD;
    EXPECT_EQ(AboAi_FirstLiving(0), g.members[1]);
    F(g.members[1])->state = FIGHTER_DEAD;
    EXPECT_EQ(AboAi_LossPercent(0), 50);
    EXPECT_EQ(AboAi_IsWipedOut(0), 0);
    F(g.members[2])->state = F(g.members[3])->state = FIGHTER_DEAD;
    EXPECT_EQ(AboAi_LossPercent(0), 100);
    EXPECT_EQ(AboAi_IsWipedOut(0), 1);
    EXPECT_EQ(g.wipedOut, 1);
    BattleGroups[1] = {GROUP_HOLD, 0, {}, 0, 0, -1, -1};
    EXPECT_EQ(AboAi_LossPercent(1), 100);
    EXPECT_EQ(AboAi_IsWipedOut(1), 1);
    EXPECT_EQ(AboAi_LossPercent(7), 100);
}

TEST_F(GroupTest, OrdersGoToTheLivingAndSpareTheMenBoundForAJumpPoint)
{
    BattleGroupCount = 1;
    BattleGroup& g = BattleGroups[0];
    i32 a = Man(10, 5), b = Man(11, 5), dead = Man(12, 5, FIGHTER_DEAD), target = Man(40, 30);
    g = {GROUP_HOLD, 3, {a, b, dead}, 1, 0, -1, 77};
    for (i32 m : {a, dead})
        F(m)->targetJump = -1;   // as men are made
    F(b)->targetJump = 3;
    AboAi_GroupAttack(0, target);
    EXPECT_EQ(g.target, target);
    EXPECT_EQ(g.destination, -1);
    EXPECT_EQ(F(a)->order, ORDER_ATTACK);
    EXPECT_EQ(F(a)->targetColumn, 40);
    EXPECT_EQ(F(a)->targetRow, 30);
    EXPECT_EQ(F(a)->replanAttack, 1);
    EXPECT_EQ(F(a)->retries, -1);
    EXPECT_EQ(F(b)->order, ORDER_NONE);
    EXPECT_EQ(F(dead)->order, ORDER_NONE);

    AboAi_GroupMove(0, 20 * HEX_COLUMNS + 33);
    EXPECT_EQ(g.destination, 20 * HEX_COLUMNS + 33);
    EXPECT_EQ(g.engaged, 0);
    EXPECT_EQ(g.target, -1);
    for (i32 m : {a, b}) {
        EXPECT_EQ(F(m)->order, ORDER_MOVE);
        EXPECT_EQ(F(m)->orderColumn, 33);
        EXPECT_EQ(F(m)->orderRow, 20);
        EXPECT_EQ(F(m)->targetJump, -1);
        EXPECT_EQ(F(m)->replanMove, 1);
    }
    EXPECT_EQ(F(dead)->order, ORDER_NONE);

    AboAi_AllAttack();
    EXPECT_EQ(g.behaviour, GROUP_ATTACK);
    EXPECT_EQ(g.destination, -1);
}
