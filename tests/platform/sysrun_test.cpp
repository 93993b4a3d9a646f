#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysclock.h"
#include "platform/sysdisplay.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

namespace fs = std::filesystem;

namespace {

std::string FreshDir(const char* name)
{
    fs::path dir = fs::path(ZZ_TEST_OUT) / "platform" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string Slurp(const std::string& path)
{
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

int RunMain(std::vector<std::string> args, SysEntry entry)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return SysRun_Main(static_cast<int>(args.size()), argv.data(), entry);
}

// ---- A game that obeys the stop request ----

int StopCalls = 0;
bool StopAsked = false;
int ButtonUpsAfterStop = 0;
std::string CommandLineSeen;
std::vector<i32> Answers;

void OnStop()
{
    ++StopCalls;
    StopAsked = true;
}

void DrawOnePixel()
{
    SysDisplay_Create();
    SysDisplay_SetExclusive(0);
    SysDisplay_SetMode(800, 600, 16);
    SysDisplay_CreatePrimary();
    SysSurfaceLock lock = {};
    if (SysDisplay_Lock(&lock) == SYS_DD_OK) {
        lock.pixels[0] = 0xFF;
        SysDisplay_Unlock();
    }
}

int ObedientEntry(SysInstance instance, SysInstance previous, const char* commandLine,
                  int showMode)
{
    EXPECT_EQ(instance, 1);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(showMode, 1);
    CommandLineSeen = commandLine;
    SysRun_SetStopHandler(OnStop);
    Answers.push_back(SysWin_MessageBox(0, "Line one\nTab\there\\end \xE9", nullptr,
                                        SYS_MB_OK | SYS_MB_ICONSTOP | SYS_MB_TASKMODAL));
    Answers.push_back(SysWin_MessageBox(0, "x", "T\xB0", SYS_MB_YESNO | SYS_MB_ICONQUESTION));
    DrawOnePixel();
    // Pump until stopped and drained, as the game's own loop ends.
    SysMsg msg;
    for (;;) {
        bool got = SysWin_PeekMessage(&msg);
        if (got && StopAsked && msg.message == SYS_MSG_LBUTTONUP)
            ++ButtonUpsAfterStop;
        if (!got && StopAsked)
            break;
    }
    SysDisplay_ReleasePrimary();
    SysDisplay_Release();
    return 7;
}

// ---- Games that never stop ----

int PumpingForeverEntry(SysInstance, SysInstance, const char*, int)
{
    SysMsg msg;
    for (;;)
        SysWin_PeekMessage(&msg);
}

int ClockWatchingForeverEntry(SysInstance, SysInstance, const char*, int)
{
    for (;;)
        SysClock_Now();
}

// A game whose start-up clears its quit flag after the stop time was
// reached (as the state table's start does): it still has to end.
int ForgetfulEntry(SysInstance, SysInstance, const char*, int)
{
    SysRun_SetStopHandler(OnStop);
    SysMsg msg;
    while (!StopAsked)
        SysWin_PeekMessage(&msg);
    StopAsked = false;   // the start clears the quit flag
    while (!StopAsked)
        SysWin_PeekMessage(&msg);
    return 0;
}

// Ctrl+C or kill while the game runs: pumping on, it gets the stop request.
int SignalledEntry(SysInstance, SysInstance, const char*, int)
{
    SysRun_SetStopHandler(OnStop);
    SysMsg msg;
    for (int i = 0; i < 10; ++i)
        SysWin_PeekMessage(&msg);
    if (StopAsked)
        return 0;   // too early: the test fails on the call count
    raise(SIGTERM);
    while (!StopAsked)
        SysWin_PeekMessage(&msg);
    return 0;
}

// ---- The moment of the stop ----

u64 FirstStopMs = 0;

void OnStopAt()
{
    if (!StopAsked)
        FirstStopMs = SysClock_Now();
    StopAsked = true;
}

void SetFirstPixelByte(u8 value)
{
    SysSurfaceLock lock = {};
    if (SysDisplay_Lock(&lock) == SYS_DD_OK) {
        lock.pixels[0] = value;
        SysDisplay_Unlock();
    }
}

// Shows one picture until stopped, then another while it winds down.
int WindingDownEntry(SysInstance, SysInstance, const char*, int)
{
    SysRun_SetStopHandler(OnStopAt);
    DrawOnePixel();
    SysMsg msg;
    while (!StopAsked)
        SysWin_PeekMessage(&msg);
    SetFirstPixelByte(0x11);
    SysDisplay_ReleasePrimary();
    SysDisplay_Release();
    return 0;
}

bool EntryCalled = false;

int FlagEntry(SysInstance, SysInstance, const char*, int)
{
    EntryCalled = true;
    return 0;
}

}  // namespace

TEST(RunTest, UntilReleasesHeldButtonsOnceCallsTheStopHandlerAndWritesOutputs)
{
    std::string dir = FreshDir("until");
    std::ofstream(dir + "/input.txt") << "# press and hold\n\n100 ldown\n";
    int code = RunMain({"zizezedo", "--headless", "/R", "--until", "500", "--script",
                        dir + "/input.txt", "--boxes", dir + "/boxes.txt", "--screenshot",
                        dir + "/shot.png", "B"},
                       ObedientEntry);
    EXPECT_EQ(code, 0);
    EXPECT_GE(StopCalls, 1);
    EXPECT_EQ(ButtonUpsAfterStop, 1);
    EXPECT_EQ(CommandLineSeen, "/R B");
    EXPECT_EQ(Answers, (std::vector<i32>{SYS_ID_OK, SYS_ID_YES}));
    EXPECT_EQ(Slurp(dir + "/boxes.txt"),
              "\tLine one\\nTab\\there\\\\end \xC3\xA9\tstop task-modal\n"
              "T\xC2\xB0\tx\tquestion yesno\n");
    EXPECT_GT(fs::file_size(dir + "/shot.png"), 0u);
    // The final screen outlives the run.
    const u8* pixels = SysDisplay_ScreenPixels(nullptr, nullptr);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFF);
}

TEST(RunDeathTest, RunStillGoingTenSecondsAfterUntilExitsThreeWithItsOutputs)
{
    std::string dir = FreshDir("watchdog");
    struct Case {
        const char* name;
        SysEntry entry;
    };
    const Case cases[] = {{"pump", PumpingForeverEntry}, {"clock", ClockWatchingForeverEntry}};
    for (const Case& c : cases) {
        std::string boxes = dir + "/" + c.name + ".txt";
        EXPECT_EXIT(RunMain({"zizezedo", "--headless", "--until", "100", "--boxes", boxes},
                            c.entry),
                    testing::ExitedWithCode(3), "still running")
            << c.name;
        EXPECT_TRUE(fs::exists(boxes)) << c.name;
    }
}

// Each child ends 0 only when the ordered stop came (a lost one would run
// into the watchdog's exit 3, or, for the signal, the default death).
TEST(RunDeathTest, StopRequestOutlivesAClearedQuitFlagAndComesFromSignalsToo)
{
    std::string dir = FreshDir("stopagain");
    EXPECT_EXIT(
        {
            int code = RunMain({"zizezedo", "--headless", "--until", "50"}, ForgetfulEntry);
            std::exit(code == 0 && StopCalls >= 2 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    std::string boxes = dir + "/boxes.txt";
    EXPECT_EXIT(
        {
            int code = RunMain({"zizezedo", "--headless", "--boxes", boxes}, SignalledEntry);
            std::exit(code == 0 && StopCalls >= 1 && signal(SIGTERM, SIG_DFL) == SIG_DFL ? 0 : 1);
        },
        testing::ExitedWithCode(0), "SIGTERM received");
    EXPECT_TRUE(fs::exists(boxes));
}

namespace {

// A game that starts with a box up, as /R's, whose back-end waits until the
// box is closed (or cannot close it), with SIGTERM sent Signals times, 200
// ms apart, from the box's opening; once the box is gone it obeys the stop.
SysHeadlessBox BoxKind = SYS_HEADLESS_BOX_UNTIL_CLOSED;
int Signals = 0;

int BoxedEntry(SysInstance, SysInstance, const char*, int)
{
    SysRun_SetStopHandler(OnStop);
    SysHeadless_SetBoxKind(BoxKind);
    std::thread([] {
        for (int k = 0; k < Signals; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(getpid(), SIGTERM);
        }
    }).detach();
    SysWin_MessageBox(0, "Reseau received", "Test arg", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
    SysMsg msg;
    while (!StopAsked)
        SysWin_PeekMessage(&msg);
    return 0;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// A box that blocks the program: the first signal closes it and the run
// quits in order; --until's stop closes it too. A box that cannot be closed
// still ends at the second signal, or at the watchdog (after its 10 s).
TEST(RunDeathTest, ABoxUpNeitherHoldsOffTheStopNorTheWatchdog)
{
    std::string dir = FreshDir("boxup");
    auto run = [&](const char* name, SysHeadlessBox kind, int signals, const char* until) {
        std::vector<std::string> args = {"zizezedo", "--headless", "--boxes", dir + "/" + name + ".txt"};
        if (until) {
            args.push_back("--until");
            args.push_back(until);
        }
        BoxKind = kind;
        Signals = signals;
        StopAsked = false;
        StopCalls = 0;
        int code = RunMain(args, BoxedEntry);
        std::exit(code == 0 && StopCalls >= 1 ? 0 : 1);
    };
    auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(run("signal", SYS_HEADLESS_BOX_UNTIL_CLOSED, 1, nullptr), testing::ExitedWithCode(0),
                "SIGTERM received");
    EXPECT_LT(SecondsSince(start), 3.0) << "signal";
    start = std::chrono::steady_clock::now();
    EXPECT_EXIT(run("until", SYS_HEADLESS_BOX_UNTIL_CLOSED, 0, "300"), testing::ExitedWithCode(0), "");
    EXPECT_LT(SecondsSince(start), 3.0) << "until";
    start = std::chrono::steady_clock::now();
    EXPECT_EXIT(run("twice", SYS_HEADLESS_BOX_STUCK, 2, nullptr), testing::KilledBySignal(SIGTERM), "");
    EXPECT_LT(SecondsSince(start), 3.0) << "twice";
    start = std::chrono::steady_clock::now();
    EXPECT_EXIT(run("stuck", SYS_HEADLESS_BOX_STUCK, 0, "100"), testing::ExitedWithCode(3),
                "still running");
    EXPECT_LT(SecondsSince(start), 15.0) << "stuck";
    EXPECT_EQ(Slurp(dir + "/stuck.txt"), "Test arg\tReseau received\tsystem-modal\n");
}

// The screenshot is the screen at the stop request, taken once: what the
// game draws while it winds down never reaches it. A window's close is a
// stop request under --window only.
TEST(RunTest, TheScreenshotShowsTheStopMomentAndAWindowCloseStopsTheRun)
{
    std::string dir = FreshDir("moment");
    std::ofstream(dir + "/close.txt") << "100 close\n";
    struct Case {
        bool window;
        u64 stopFrom, stopBefore;
    };
    for (const Case& c : {Case{true, 100, 150}, Case{false, 500, 550}}) {
        SCOPED_TRACE(c.window);
        StopAsked = false;
        std::string png = dir + (c.window ? "/window.png" : "/full.png");
        std::vector<std::string> args = {"zizezedo", "--headless", "--until", "500", "--script",
                                         dir + "/close.txt", "--screenshot", png};
        if (c.window)
            args.push_back("--window");
        EXPECT_EQ(RunMain(args, WindingDownEntry), 0);
        EXPECT_GE(FirstStopMs, c.stopFrom);
        EXPECT_LT(FirstStopMs, c.stopBefore);
        TestImage image;
        ASSERT_TRUE(TestKit_ReadPng(png, &image));
        EXPECT_EQ(image.rgb[2], 255);   // blue of the stop moment's first pixel
    }
}

TEST(RunTest, BadScriptLineOrOptionEndsWithTwoBeforeStarting)
{
    std::string dir = FreshDir("badscript");
    std::ofstream(dir + "/input.txt") << "10 key A down\n# fine\n20 key NOSUCHKEY down\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain({"zizezedo", "--headless", "--script", dir + "/input.txt"}, FlagEntry), 2);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain({"zizezedo", "--headless", "--until", "soon"}, FlagEntry), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(EntryCalled);

    const char* badScripts[] = {"x key A down", "10 key A sideways", "10 move 1", "10 char ab",
                                "10 type", "10 char \xE2\x98\x83", "10 fly"};
    for (const char* script : badScripts)
        EXPECT_EQ(SysRun_AddScript(script), 0) << script;
}

// A --root that is no folder, or holds no data folder, is refused before
// anything starts, in one line naming it; the data folder's name may be in
// any case, as every name the game looks for.
TEST(RunTest, ARootWithoutTheDataFolderIsRefusedInOneLine)
{
    std::string dir = FreshDir("roots");
    fs::create_directories(dir + "/empty");
    fs::create_directories(dir + "/game/data");
    std::ofstream(dir + "/file") << "x";
    SysRun_SetRootMustHold("DATA");
    // Without a --root (or with an empty one) the test program's own folder,
    // which holds no data folder, is the program directory.
    const std::string programFolder =
        "the program folder " + fs::canonical("/proc/self/exe").parent_path().string() +
        " (no --root given)";
    struct Case {
        std::vector<std::string> root;   // the --root option's words, if any
        std::string named;
        const char* said;   // null: the run starts
    } cases[] = {
        {{"--root", "/nonexistent"}, "--root /nonexistent", "no such folder"},
        {{"--root", dir + "/file"}, "--root " + dir + "/file", "no such folder"},
        {{"--root", dir + "/empty"}, "--root " + dir + "/empty", "no DATA folder in it"},
        {{"--root", dir + "/game"}, "", nullptr},
        {{}, programFolder, "no DATA folder in it"},
        {{"--root", ""}, programFolder, "no DATA folder in it"},
        {{"--root="}, programFolder, "no DATA folder in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> args = {"zizezedo", "--headless"};
        args.insert(args.end(), c.root.begin(), c.root.end());
        EntryCalled = false;
        testing::internal::CaptureStderr();
        int code = RunMain(args, FlagEntry);
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.said ? 2 : 0);
        EXPECT_EQ(EntryCalled, c.said == nullptr);
        EXPECT_EQ(error, c.said ? "zizezedo: " + c.named + ": " + c.said + "\n" : "");
    }
    SysRun_SetRootMustHold(nullptr);
}

TEST(RunTest, OptionsTakeValuesAndJoinTheRestIntoTheCommandLine)
{
    std::vector<std::string> args = {"zizezedo", "/A", "--pixel-format=565", "--root", "rel",
                                     "--headless", "x y", "--until", "20", "--window", "--state-dump", "d.txt"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    SysRunOptions options;
    std::string error;
    ASSERT_TRUE(SysRun_ParseOptions(static_cast<int>(argv.size()), argv.data(), &options, &error));
    EXPECT_EQ(options.commandLine, "/A x y");
    EXPECT_EQ(options.pixelFormat, 565);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.untilMs, 20);
    EXPECT_TRUE(options.window);
    EXPECT_EQ(options.stateDumpPath, "d.txt");
    EXPECT_EQ(options.root, fs::current_path().string() + "/rel");

    for (const char* bad : {"--bogus", "--root", "--pixel-format=888", "--window=yes",
                            "--state-dump"}) {
        char* badArgv[] = {args[0].data(), const_cast<char*>(bad), nullptr};
        EXPECT_FALSE(SysRun_ParseOptions(2, badArgv, &options, &error)) << bad;
    }
}

// A --boarding-mode out of range is told in a line of the program's own,
// prefixed as every other, and the run goes on without it.
TEST(RunTest, ABoardingModeOutOfRangeIsToldWithTheProgramsPrefixAndIgnored)
{
    for (const char* value : {"3", "-1", "x"}) {
        SCOPED_TRACE(value);
        std::string arg = std::string("--boarding-mode=") + value;
        char* argv[] = {const_cast<char*>("zizezedo"), arg.data(), nullptr};
        SysRunOptions options;
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(SysRun_ParseOptions(2, argv, &options, &error));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("zizezedo: --boarding-mode is 0, 1 or 2, not '") + value +
                      "': ignored\n");
        EXPECT_EQ(options.boardingMode, SysRunOptions().boardingMode);
    }
}

TEST(RunTest, StyleWordsNameIconModalityAndButtons)
{
    struct Case {
        u32 style;
        const char* words;
    };
    const Case cases[] = {
        {SYS_MB_OK, "plain"},
        {SYS_MB_SYSTEMMODAL, "system-modal"},
        {SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL, "information system-modal"},
        {SYS_MB_ICONSTOP | SYS_MB_TASKMODAL, "stop task-modal"},
        {SYS_MB_ICONWARNING | SYS_MB_OKCANCEL, "warning okcancel"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(SysWin_StyleWords(c.style), c.words);
}
