// The program's entry run in-process on the headless platform, with every
// state's operations replaced by recorders so the test sees which states
// the entry reaches and in what order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/callup.h"
#include "engine/state.h"
#include "game/app.h"
#include "game/states.h"
#include "platform/sysdisplay.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

static std::vector<std::string> Log;
static int RunsLeft = 0;   // a state that never quits ends the loop after this many passes
static bool EnterPumps = false;

template <int N>
static void RecordEnter()
{
    Log.push_back("enter" + std::to_string(N));
    if (EnterPumps)
        State_PumpMessage();
}

template <int N>
static void RecordRun()
{
    Log.push_back("run" + std::to_string(N));
    if (--RunsLeft <= 0)
        State_Quit();
}

template <int N>
static void RecordLeave()
{
    Log.push_back("leave" + std::to_string(N));
}

template <int N>
static void Record()
{
    StateTable[N] = {RecordEnter<N>, RecordRun<N>, RecordLeave<N>};
}

static void FillWithRecorders()
{
    States_FillTable();
    Log.push_back("fill");
    Record<0>(), Record<1>(), Record<3>(), Record<4>(), Record<5>(), Record<10>();
}

class ProgramTest : public testing::Test {
protected:
    void Start(const std::string& name, i64 untilMs = -1)
    {
        std::string dir = TestKit_FreshDir(name);
        std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
        SysRunOptions options;
        options.headless = true;
        options.root = dir;
        options.untilMs = untilMs;
        ASSERT_EQ(SysRun_StartHeadless(options), 1);
        Log.clear();
        EnterPumps = false;
        RunsLeft = 1;
        CallUps.fillStateTable = FillWithRecorders;
    }

    void TearDown() override
    {
        if (MainWindow)
            App_CloseWindow();
        SysRun_SetStopHandler(nullptr);
        App_InstallCallUps();
        App_SetDefaults();
        SysRun_StopHeadless();
    }
};

TEST_F(ProgramTest, TheCommandLineChoosesTheFirstStateAndTheRunEndsInOrder)
{
    struct Case {
        const char* commandLine;
        const char* firstState;
    };
    const Case cases[] = {{"", "3"}, {"/RB", "4"}, {"/RX", "3"}, {"/RB /E", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        Start("program_first_state");
        EXPECT_EQ(WinMain(1, 0, c.commandLine, 1), 0);
        std::string n = c.firstState;
        EXPECT_EQ(Log, (std::vector<std::string>{"fill", "enter" + n, "run" + n, "leave" + n}));
        EXPECT_EQ(MainWindow, SysWindow{0});   // shut down: the window is gone
        TearDown();
    }
}

TEST_F(ProgramTest, ASecondInstanceEndsAtOnce)
{
    Start("program_second");
    EXPECT_EQ(WinMain(1, 1, "/RB", 1), 0);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(ProgramTest, ADisplayFaultIsReportedAndEndsTheProgramWithoutShutDown)
{
    Start("program_display_fault");
    SysDisplay_InjectFault(SYS_DISPLAY_OP_MODE, SYS_DDERR_UNSUPPORTED);
    EXPECT_EQ(WinMain(1, 0, "", 1), 0);
    EXPECT_GE(SysWin_BoxCount(), 1);   // the display's own report
    EXPECT_TRUE(Log.empty());          // no state was started
    EXPECT_NE(MainWindow, SysWindow{0});   // nor was anything shut down
}

// A stop asked for during start-up (here in the first state's Enter, which
// pumps messages) is cleared with the quit flag when that state starts; the
// request comes again at the next peek, so the run still ends at once.
TEST_F(ProgramTest, AStopRequestBeforeTheFirstStateStartsStillEndsTheRun)
{
    Start("program_early_stop", 0);
    SysRun_SetStopHandler(State_Quit);
    EnterPumps = true;
    RunsLeft = 20;
    EXPECT_EQ(WinMain(1, 0, "", 1), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"fill", "enter3", "run3", "leave3"}));
}
