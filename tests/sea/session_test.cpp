/*
 * Drives the sea session's per-tick schedule, game speed, frame pacing and game-over watch through
 * shared globals. The fixture saves the pacing record, the game-over switch and the player nation,
 * empties every nation's boat list, makes nation 2 the player and clears the game-over state.
 * TearDown puts these back and also clears nation 2's record and the mission result, which the
 * tests below change.
 */
#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "engine/state.h"
#include "interface/msgwin.h"
#include "platform/backend.h"
#include "platform/sysclock.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "tests/support/testkit.h"

namespace {

struct SessionTest : testing::Test {
    void SetUp() override
    {
        savedPacing = FramePacing;
        savedSwitch = GameOverSwitch;
        savedPlayer = PlayerNation;
        // A head of -1 marks an empty list, so until a test links a boat the player nation has no
        // fleet; the fleet-loss test depends on this.
        for (i32& head : BoatListHead)
            head = -1;
        PlayerNation = 2;
        Session_ResetGameOver();
    }
    void TearDown() override
    {
        FramePacing = savedPacing;
        GameOverSwitch = savedSwitch;
        PlayerNation = savedPlayer;
        NationTable[2] = {};
        MissionResult = 0;
        Session_ResetGameOver();
    }
    FramePacingRecord savedPacing{};
    i32 savedSwitch = 1;
    u8 savedPlayer = 0;
};

}  // namespace

// Each row is a tick F and which of the four checks fire on it. Per the table a computer nation n
// is served where F & 63 is 8n (8 gives 1, 24 gives 3, 56 gives 7, 72 gives 1), so tick 9 serves
// nobody.
TEST_F(SessionTest, ScheduleServesEachComputerNationOnceEvery64Ticks)
{
    struct Case {
        i32 f;
        i32 player, computer, groups, decay;
    };
    // Player nation 2: its slot (F & 63 = 16) is never a computer turn.
    const Case cases[] = {
        {0, 1, 0, 1, 1},   {8, 0, 1, 0, 0},   {16, 0, 0, 0, 0}, {24, 0, 3, 0, 0},
        {56, 0, 7, 0, 0},  {63, 1, 0, 0, 0},  {64, 0, 0, 1, 0}, {72, 0, 1, 0, 0},
        {126, 1, 0, 0, 0}, {999, 0, 0, 0, 1}, {9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(Schedule_PlayerObjectivesDue(c.f), c.player);
        EXPECT_EQ(Schedule_ComputerNationDue(c.f), c.computer);
        EXPECT_EQ(Schedule_AttackGroupsDue(c.f), c.groups);
        EXPECT_EQ(Schedule_DecayDue(c.f), c.decay);
    }
}

// Planning needs the ticks since lastAttackTime to exceed attackFrequency and F to be a multiple
// of 128: at 384, 384 - 0 > 300 and 384 = 3 × 128. Running the schedule there records 384, so at
// 512 only 128 ticks have passed and planning waits.
TEST_F(SessionTest, PlanningWaitsForTheNationsAttackFrequency)
{
    NationTable[3] = {};
    NationTable[3].attackFrequency = 300;
    EXPECT_EQ(Schedule_PlanningDue(256, 3), 0);   // 256 - 0 is not above 300
    EXPECT_EQ(Schedule_PlanningDue(300, 3), 0);   // not a multiple of 128
    EXPECT_EQ(Schedule_PlanningDue(384, 3), 1);
    Session_RunSchedule(384);
    EXPECT_EQ(NationTable[3].lastAttackTime, 384);
    EXPECT_EQ(Schedule_PlanningDue(512, 3), 0);
    // TearDown clears only nation 2, so nation 3 is cleared here.
    NationTable[3] = {};
}

// Each key moves the percent by 10, between 10 and 190, and the periods fit 60 ms scaled by it: 60
// × 10 / 100 = 6 and 60 × 190 / 100 = 114. Nine speed-ups reach the floor, so the start is 100;
// presses past either end change nothing.
TEST_F(SessionTest, SpeedKeysStepTheDelayWithinItsLimits)
{
    FramePacing = {FRAME_PERIOD_MS, PACE_PERCENT_START, 0};
    for (int i = 0; i < 9; ++i)
        Session_SpeedUp();
    EXPECT_EQ(FramePacing.percent, 10);
    EXPECT_EQ(FramePacing.period, 6u);
    Session_SpeedUp();
    EXPECT_EQ(FramePacing.percent, 10);
    for (int i = 0; i < 18; ++i)
        Session_SlowDown();
    EXPECT_EQ(FramePacing.percent, 190);
    EXPECT_EQ(FramePacing.period, 114u);
    Session_SlowDown();
    EXPECT_EQ(FramePacing.percent, 190);
}

// The wait sleeps through each period but its last two milliseconds,
// which it reads on the clock, so it ends on the deadline at every speed.
TEST_F(SessionTest, PacedTicksSleepAllButTheLastMillisecondsAndEndOnTime)
{
    TestKit_StartHeadless(TestKit_FreshDir("PacedTicks"));
    for (u32 period : {60u, 6u, 114u}) {
        // Each speed's run starts its deadline from the current clock. For a 6 ms period, 100
        // frames advance lastTick by 600 and sleep 400.
        FramePacing = {period, PACE_PERCENT_START, SysClock_Now()};
        u32 start = FramePacing.lastTick;
        u64 slept = SysHeadless_SleptMs();
        for (int i = 0; i < 100; ++i)
            Session_WaitFrame();
        EXPECT_EQ(FramePacing.lastTick - start, 100 * period) << period;
        EXPECT_EQ(SysHeadless_SleptMs() - slept, 100 * (period - 2)) << period;
    }
    SysRun_StopHeadless();
}

// With no boats in nation 2's list, the first watch decides END_LOST. The state then holds for
// GAME_OVER_COUNTDOWN - 1 more calls, and after that it waits for the message window to close
// before switching to the result state.
TEST_F(SessionTest, LosingTheFleetEndsTheMissionFortyTicksLater)
{
    TestKit_StartHeadless(TestKit_FreshDir("FleetLost"));
    State_Start(STATE_EMPTY);
    Session_WatchGameOver();
    EXPECT_EQ(GameOverState.endCode, END_LOST);
    for (int tick = 1; tick < GAME_OVER_COUNTDOWN; ++tick) {
        Session_WatchGameOver();
        ASSERT_EQ(State_GetCurrent(), STATE_EMPTY) << tick;
    }
    // The result waits while the fleet's loss is still shown.
    Session_WatchGameOver();
    EXPECT_EQ(State_GetCurrent(), STATE_EMPTY);
    EXPECT_TRUE(MsgWin_ShowNowOpen());
    MsgWin_Close();
    Session_WatchGameOver();
    EXPECT_EQ(State_GetCurrent(), STATE_RESULT);
    EXPECT_EQ(MissionResult, END_LOST);
    // The state, the message window and the headless run are reset so that later tests start
    // without them.
    State_Change(STATE_EMPTY);
    MsgWin_Reset();
    SysRun_StopHeadless();
}

TEST_F(SessionTest, ObjectivesOverrideTheFleetTestOfTheSameTick)
{
    // The empty fleet alone would mean a loss, yet ended objectives give END_WON, and a failed
    // flag with them gives END_LOST. The reset between the two keeps the first code from staying.
    GameOverState.objectivesEnded = 1;
    Session_WatchGameOver();
    EXPECT_EQ(GameOverState.endCode, END_WON);

    Session_ResetGameOver();
    GameOverState.objectivesEnded = GameOverState.objectivesFailed = 1;
    Session_WatchGameOver();
    EXPECT_EQ(GameOverState.endCode, END_LOST);
}

TEST_F(SessionTest, WithTheSwitchOffOnlyTheObjectivesEndTheMission)
{
    GameOverSwitch = 0;
    NationTable[2].flagshipLost = 1;
    Session_WatchGameOver();
    EXPECT_EQ(GameOverState.endCode, END_NONE);
    GameOverSwitch = 1;
    BoatListHead[2] = 5;   // a fleet, but no flagship
    Session_WatchGameOver();
    EXPECT_EQ(GameOverState.endCode, END_LOST);
}
