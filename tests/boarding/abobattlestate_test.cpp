#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "engine/blit.h"
#include "engine/input.h"
#include "engine/ourmem.h"
#include "platform/backend.h"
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
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 1);
    AboBattle_PrepFrame();   // a frame later: 33 ms of the 66
    EXPECT_EQ(BattleTicks, ticks + 1);
    Wait(40);     // past 1000 / 15 = 66 ms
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

// The next frame begins exactly a frame's time after the last one while the
// clock is short of it; the last tick is placed that far before it.
TEST_F(BattleStateTest, ATickIsDueWhenItsPaceHasPassedAtTheFramesStart)
{
    struct Case {
        i32 speed;
        u32 elapsed;
        i32 ticks;
    };
    const Case cases[] = {{15, 66, 1}, {15, 65, 0}, {1, 1000, 1}, {1, 999, 0},
                          {35, 28, 1}, {35, 27, 0}, {35, 56, 2}, {35, 55, 1}};
    AboBattle_Enter();
    for (const Case& c : cases) {
        BattleSpeed = c.speed;
        BattleLastTick = BattleFrameStart + BATTLE_FRAME_MS - c.elapsed;
        i32 ticks = BattleTicks;
        AboBattle_PrepFrame();
        EXPECT_EQ(BattleTicks - ticks, c.ticks) << "speed " << c.speed << ", " << c.elapsed << " ms";
    }
    AboBattle_Leave();
}

// The frame function of the phase in use, as the state table calls it.
static void RunFrame()
{
    std::string phase = AboBattle_PhaseName();
    if (phase == "prep")
        AboBattle_PrepFrame();
    else if (phase == "fight")
        AboBattle_FightFrame();
    else if (phase == "endmessage")
        AboBattle_EndMessageFrame();
    else if (phase == "choice")
        AboBattle_ChoiceFrame();
    else if (phase == "escchoice")
        AboBattle_EscChoiceFrame();
    else
        AboBattle_PrepEscFrame();
}

TEST_F(BattleStateTest, FramesComeThirtyASecondAndAtSpeed15EverySecondOneTicks)
{
    AboBattle_Enter();
    const u32 entered = BattleFrameStart;
    i32 frame = 0, prepEnd = -1;
    u32 prepEndTime = 0;
    std::string pattern;
    while (BattleFrameStart - entered < 10000) {
        u32 last = BattleFrameStart;
        i32 ticks = BattleTicks;
        u64 slept = SysHeadless_SleptMs();
        RunFrame();
        frame += 1;
        ASSERT_EQ(BattleFrameStart - last, 33u) << "frame " << frame;
        // Asleep for the frame's wait but its last two milliseconds.
        ASSERT_GE(SysHeadless_SleptMs() - slept, 20u) << "frame " << frame;
        ASSERT_LE(SysHeadless_SleptMs() - slept, 31u) << "frame " << frame;
        pattern += BattleTicks > ticks ? 'T' : '.';
        if (prepEnd < 0 && Phase() != "prep") {
            prepEnd = frame;
            prepEndTime = SysClock_Now() - entered;
        }
    }
    EXPECT_EQ(Phase(), "fight");
    EXPECT_EQ(prepEnd, 125);
    EXPECT_GE(prepEndTime, 4125u);
    EXPECT_LE(prepEndTime, 4300u);
    // From the first tick on, one every second frame.
    ASSERT_GT(pattern.size(), 300u);
    size_t first = pattern.find('T');
    ASSERT_LE(first, 1u);
    for (size_t k = first; k < pattern.size(); ++k)
        EXPECT_EQ(pattern[k], (k - first) % 2 == 0 ? 'T' : '.') << "frame " << k + 1;
    AboBattle_Leave();
}

// Ticks fall on frames, yet each speed keeps its own rate: a frame's
// overshoot of the pace is carried to the next tick, so every '+' is felt,
// and above 30 a frame runs a second tick when another pace is due.
TEST_F(BattleStateTest, EachSpeedTicksAtItsOwnRateThoughTicksFallOnFrames)
{
    for (i32 speed : {1, 5, 15, 17, 21, 27, 29, 31, 33, 35}) {
        AboBattle_Enter();   // afresh: a long fight would end before the last speed
        BattleSpeed = speed;
        BattleLastTick = BattleFrameStart;
        const u32 from = BattleFrameStart;
        const i32 ticks = BattleTicks;
        while (BattleFrameStart - from < 10000)
            RunFrame();
        const u32 pace = static_cast<u32>(1000 / speed);
        const i32 expected = static_cast<i32>((BattleFrameStart - from) / pace);
        EXPECT_NEAR(BattleTicks - ticks, expected, 2) << "speed " << speed;
        EXPECT_NE(Phase(), "endmessage") << "speed " << speed;
        AboBattle_Leave();
    }
}

// Two ticks a frame at most, and a stall leaves nothing to catch up on:
// after it the speed's own rate goes on, not two ticks every frame.
TEST_F(BattleStateTest, AStallAtTheTopSpeedGivesTwoTicksOnceAndNoBacklog)
{
    AboBattle_Enter();
    BattleSpeed = 35;
    RunFrame();
    SysHeadless_Advance(1000);   // the machine stalled a second
    i32 ticks = BattleTicks;
    RunFrame();
    EXPECT_EQ(BattleTicks - ticks, 2);
    ticks = BattleTicks;
    const u32 from = BattleFrameStart;
    for (i32 frame = 0; frame < 30; ++frame)
        RunFrame();
    EXPECT_NEAR(BattleTicks - ticks, static_cast<i32>((BattleFrameStart - from) / 28), 2);
    AboBattle_Leave();
}

// The message frames are paced too, and keep the clock: back from a box,
// the battle's next tick comes a whole pace after the box's last frame.
TEST_F(BattleStateTest, TheMessageFramesKeepThePaceAndLetNoTicksPileUp)
{
    AboBattle_Enter();
    AboBattle_PrepFrame();
    Input_QueuePut(&KeyQueue, 27);
    AboBattle_PrepFrame();
    ASSERT_EQ(Phase(), "prepesc");
    const i32 ticks = BattleTicks;
    for (i32 i = 0; i < 30; ++i) {
        u32 last = BattleFrameStart;
        AboBattle_PrepEscFrame();
        ASSERT_EQ(BattleFrameStart - last, 33u) << i;
    }
    EXPECT_EQ(BattleTicks, ticks);
    Input_QueuePut(&KeyQueue, 13);   // no: back to the preparation
    AboBattle_PrepEscFrame();
    ASSERT_EQ(Phase(), "prep");
    AboBattle_PrepFrame();   // 33 ms after the box's last frame
    EXPECT_EQ(BattleTicks, ticks);
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleTicks, ticks + 1);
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
