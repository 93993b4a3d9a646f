#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/state.h"
#include "platform/backend.h"
#include "platform/sysclock.h"
#include "platform/sysrun.h"
#include "tests/engine/shellfixture.h"

static std::vector<std::string> Log;
static u32 FirstMouseCode = 0;

static void DoNothing() {}
static void Enter2() { Log.push_back("enter2"); }
static void Leave2() { Log.push_back("leave2"); }
static void Enter7() { Log.push_back("enter7"); }
static void Leave7() { Log.push_back("leave7"); }
static void RunQuits() { Log.push_back("run7"); State_Quit(); }
static void RunLogsAndQuits() { Log.push_back("run"); State_Quit(); }
static void RunChangesTo7()
{
    Log.push_back("run2");
    State_Change(7);
    Log.push_back("run2 returns");
}
static void RunEndsNested() { Log.push_back("run7"); State_EndNested(); }
static void Enter0() { Log.push_back("enter0"); }
static void Leave0() { Log.push_back("leave0"); }
static void RunQuitsOnce()
{
    Log.push_back("run0");
    State_Quit();
}
static void RunNests0()
{
    Log.push_back("run7");
    State_RunNested(0);
}
static int OuterPasses = 0;
static void RunNests7()
{
    Log.push_back("run2");
    // A loop that went on after the quit would come back here.
    if (++OuterPasses > 1)
        State_Quit();
    else
        State_RunNested(7);
}
static void RunReadsMouse()
{
    FirstMouseCode = Input_QueueGet(&MouseQueue);
    State_Quit();
}

// Counts passes; remembers the pass that read a Left arrow and quits then
// (or after 400 passes, or after PassLimit when one is set).
static i32 Passes = 0;
static i32 KeyPass = 0;
static i32 PassLimit = 0;
static void RunCountsPasses()
{
    ++Passes;
    while (u32 key = Input_QueueGet(&KeyQueue)) {
        if (key == SYS_VK_LEFT && !KeyPass)
            KeyPass = Passes;
    }
    if (KeyPass || Passes >= 400 || Passes == PassLimit)
        State_Quit();
}

class StateTest : public ShellTest {
protected:
    void StartStates(const char* script = "")
    {
        StartShell(script);
        Log.clear();
        State_Start(2);
        StateTable[2] = {Enter2, DoNothing, Leave2};
        StateTable[7] = {Enter7, RunQuits, Leave7};
    }
};

TEST_F(StateTest, ChangeLeavesBeforeEnteringAndRunsTheNewStateNext)
{
    StartStates();
    StateTable[2].run = RunChangesTo7;
    State_MainLoop();
    EXPECT_EQ(Log, (std::vector<std::string>{"run2", "leave2", "enter7", "run2 returns", "run7"}));
    EXPECT_EQ(State_GetCurrent(), 7);
}

TEST_F(StateTest, ChangeWaitsForTheButtonAndEmptiesTheQueues)
{
    StartStates("5 ldown\n6 key A down\n300 lup\n");
    PumpFor(20);
    ASSERT_EQ(InputState.leftHeld, 1);
    State_Change(7);
    EXPECT_GE(SysClock_Now(), 300u);
    EXPECT_EQ(InputState.leftHeld, 0);
    EXPECT_EQ(Input_QueueGet(&MouseQueue), 0u);
    EXPECT_EQ(Input_QueueGet(&KeyQueue), 0u);
}

TEST_F(StateTest, NestedRunRestoresWithoutEnter)
{
    StartStates();
    StateTable[7].run = RunEndsNested;
    State_RunNested(7);
    EXPECT_EQ(Log, (std::vector<std::string>{"enter7", "run7", "leave7"}));
    EXPECT_EQ(State_GetCurrent(), 2);
}

TEST_F(StateTest, EndNestedOutsideANestedRunEndsTheMainLoop)
{
    StartStates();
    StateTable[2].run = RunEndsNested;
    State_MainLoop();
    EXPECT_EQ(Log, (std::vector<std::string>{"run7"}));
    EXPECT_EQ(State_GetCurrent(), 2);
}

TEST_F(StateTest, StatesWithoutOperationsAreRefused)
{
    StartStates();
    State_Change(8);
    State_RunNested(9);
    EXPECT_EQ(State_GetCurrent(), 2);
    EXPECT_EQ(SysWin_BoxCount(), 2);
    EXPECT_TRUE(Log.empty());
}

TEST_F(StateTest, InputQueuedBeforeTheLoopIsDiscarded)
{
    StartStates();
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_DOWN);
    StateTable[2].run = RunReadsMouse;
    FirstMouseCode = 99;
    State_MainLoop();
    EXPECT_EQ(FirstMouseCode, 0u);
}

TEST_F(StateTest, InactiveWindowRunsNoState)
{
    StartStates("1 focus-lost\n200 focus-gained\n");
    StateTable[2].run = RunReadsMouse;
    FirstMouseCode = 99;
    PumpFor(5);
    ASSERT_EQ(WindowActive, 0);
    State_MainLoop();   // pumps until the activation lets the state run
    EXPECT_GE(SysClock_Now(), 200u);
    EXPECT_EQ(FirstMouseCode, 0u);
}

// With the window inactive no state runs, so neither do the sea's and the
// battle's own paced waits: the loop must rest in their place. The virtual
// clock moves on at every empty peek too, so of the 200 ms inactive the
// rests take a part (16 ms); a loop that only peeks sleeps none of it.
TEST_F(StateTest, AnInactiveWindowRestsEvenInTheStatesThatPaceThemselves)
{
    StartStates();
    for (i32 state : {STATE_SEA, STATE_BOARDING, STATE_MAIN_MENU}) {
        State_Start(2);
        StateTable[2] = {DoNothing, DoNothing, DoNothing};
        StateTable[state] = {DoNothing, RunLogsAndQuits, DoNothing};
        State_Change(state);
        const u32 lost = SysClock_Now() + 1, gained = lost + 200;
        ASSERT_TRUE(SysRun_AddScript((std::to_string(lost) + " focus-lost\n" +
                                      std::to_string(gained) + " focus-gained\n").c_str()));
        PumpFor(5);
        ASSERT_EQ(WindowActive, 0) << "state " << state;
        Log.clear();
        const u64 slept = SysHeadless_SleptMs();
        State_MainLoop();   // runs the state once the window is active again
        EXPECT_EQ(Log, std::vector<std::string>{"run"}) << "state " << state;
        EXPECT_GE(SysClock_Now(), gained);
        EXPECT_GE(SysHeadless_SleptMs() - slept, 10u) << "state " << state;
    }
}

// The quit set two levels down ends the innermost loop, then each loop
// above it at its next quit test, without another pass at any level.
TEST_F(StateTest, AQuitInsideNestedRunsEndsEveryLevel)
{
    StartStates();
    OuterPasses = 0;
    StateTable[0] = {Enter0, RunQuitsOnce, Leave0};
    StateTable[7].run = RunNests0;
    StateTable[2].run = RunNests7;
    State_MainLoop();
    EXPECT_EQ(Log, (std::vector<std::string>{"run2", "enter7", "run7", "enter0", "run0", "leave0",
                                             "leave7"}));
    EXPECT_EQ(State_GetCurrent(), 2);
    EXPECT_EQ(OuterPasses, 1);
}

// A mouse moving fast posts far more moves than passes read messages;
// they must not hold back the key behind them.
TEST_F(StateTest, AKeyBehindAThousandMovesIsReadWithinTwoPasses)
{
    StartStates();
    const u32 at = SysClock_Now() + 1;
    std::string script;
    for (i32 i = 0; i < 1000; ++i)
        script += std::to_string(at) + " move " + std::to_string(i % 700) + " " + std::to_string(i % 500) + "\n";
    script += std::to_string(at) + " key LEFT down\n";
    ASSERT_TRUE(SysRun_AddScript(script.c_str()));
    Passes = KeyPass = PassLimit = 0;
    StateTable[2].run = RunCountsPasses;
    State_MainLoop();
    EXPECT_GE(KeyPass, 1);
    EXPECT_LE(KeyPass, 2);
    EXPECT_EQ(InputState.cursorX, 999 % 700);
    EXPECT_EQ(InputState.cursorY, 999 % 500);
}

// Screens that only wait for input rest a millisecond a pass; the sea game
// and the battle pace themselves and are never slowed by a rest.
TEST_F(StateTest, OnlyTheScreensThatWaitOnInputRestBetweenPasses)
{
    StartStates();
    for (i32 state : {STATE_EMPTY, STATE_MAIN_MENU, STATE_SEA, STATE_BOARDING}) {
        State_Start(2);
        StateTable[2] = {DoNothing, DoNothing, DoNothing};
        StateTable[state] = {DoNothing, RunCountsPasses, DoNothing};
        State_Change(state);
        Passes = KeyPass = 0;
        PassLimit = 10;
        const u64 slept = SysHeadless_SleptMs();
        State_MainLoop();
        bool paced = state == STATE_SEA || state == STATE_BOARDING;
        EXPECT_EQ(SysHeadless_SleptMs() - slept, paced ? 0u : 10u) << "state " << state;
    }
    PassLimit = 0;
}
