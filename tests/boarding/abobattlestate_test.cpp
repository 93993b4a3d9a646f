#include <gtest/gtest.h>

#include <string>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "engine/blit.h"
#include "engine/ourmem.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "tests/boarding/battleentryfixture.h"

// The battle state entered on the data set's battle files.
class BattleStateTest : public BattleEntryTest {
protected:
    static std::string Phase() { return AboBattle_PhaseName(); }
};

TEST_F(BattleStateTest, EnteringAndLeavingThreeTimesLeavesNoBlockBehind)
{
    i32 before = OurMem_LiveBlocks();
    for (i32 round = 0; round < 3; ++round) {
        AboBattle_Enter();
        EXPECT_EQ(SideLocal.alive, SideLocal.fielded);
        EXPECT_GT(SideLocal.fielded, 1) << round;
        EXPECT_GT(SideOpp.fielded, 1) << round;
        AboBattle_PrepFrame();
        AboBattle_Leave();
        EXPECT_EQ(OurMem_LiveBlocks(), before) << "after round " << round;
        EXPECT_EQ(Phase(), "prep");
    }
}

TEST_F(BattleStateTest, ThePreparationLasts125FramesAndTheEnd12BeforeTheMessage)
{
    AboBattle_Enter();
    for (i32 i = 0; i < 124; ++i)
        AboBattle_PrepFrame();
    EXPECT_EQ(Phase(), "prep");
    AboBattle_PrepFrame();
    ASSERT_EQ(Phase(), "fight");

    // Nobody left on the other side: the end is found at once, and the
    // last deaths play on for twelve frames before the player is told.
    SideOpp.alive = 0;
    AboBattle_FightFrame();
    EXPECT_EQ(SideLocal.result, SIDE_WON);
    for (i32 i = 0; i < 11; ++i)
        AboBattle_FightFrame();
    EXPECT_EQ(Phase(), "fight");
    EXPECT_EQ(AboBattle_MessageName(), nullptr);
    AboBattle_FightFrame();
    EXPECT_EQ(Phase(), "endmessage");
    EXPECT_STREQ(AboBattle_MessageName(), "VS_YOUWINBOARDING");
    AboBattle_Leave();
}

// The headless clock moves one millisecond a reading.
static void Wait(i32 ms)
{
    for (i32 i = 0; i < ms; ++i)
        SysClock_Now();
}

TEST_F(BattleStateTest, TicksComeAtTheSpeedsPaceOneAFrameWithNoBacklog)
{
    AboBattle_Enter();
    AboBattle_PrepFrame();
    i32 ticks = BattleTicks;
    Wait(1000);   // a long stall: one tick, not fifteen to catch up
    for (i32 i = 0; i < 5; ++i)
        AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 1);
    Wait(70);     // past 1000 / 15 = 66 ms
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 2);
    BattleSpeed = 1;   // one a second
    Wait(500);
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 2);
    Wait(600);
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 3);
    AboBattle_Leave();
}

TEST_F(BattleStateTest, TheCursorIsHeldToTheViewAndGivenBackItsClipOnLeaving)
{
    SysRect before = {10, 20, 300, 400};
    SysWin_ClipCursor(&before);
    AboBattle_Enter();
    SysRect clip = {};
    SysWin_GetClipCursor(&clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 608);
    EXPECT_EQ(clip.bottom, 600);
    AboBattle_Leave();
    SysWin_GetClipCursor(&clip);
    EXPECT_EQ(clip.left, 10);
    EXPECT_EQ(clip.top, 20);
    EXPECT_EQ(clip.right, 300);
    EXPECT_EQ(clip.bottom, 400);
    SysWin_ClipCursor(nullptr);
}
