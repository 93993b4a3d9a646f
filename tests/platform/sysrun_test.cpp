#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sysclock.h"
#include "platform/sysdisplay.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"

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
bool ButtonUpAfterStop = false;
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
            ButtonUpAfterStop = true;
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

bool EntryCalled = false;

int FlagEntry(SysInstance, SysInstance, const char*, int)
{
    EntryCalled = true;
    return 0;
}

}  // namespace

TEST(RunTest, UntilReleasesHeldButtonsCallsTheStopHandlerAndWritesOutputs)
{
    std::string dir = FreshDir("until");
    std::ofstream(dir + "/input.txt") << "# press and hold\n\n100 ldown\n";
    int code = RunMain({"zizezedo", "--headless", "/R", "--until", "500", "--script",
                        dir + "/input.txt", "--boxes", dir + "/boxes.txt", "--screenshot",
                        dir + "/shot.png", "B"},
                       ObedientEntry);
    EXPECT_EQ(code, 0);
    EXPECT_GE(StopCalls, 1);   // asked again at each peek after the stop time
    EXPECT_TRUE(ButtonUpAfterStop);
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

TEST(RunTest, OptionsTakeValuesAndJoinTheRestIntoTheCommandLine)
{
    std::vector<std::string> args = {"zizezedo", "/A", "--pixel-format=565", "--root", "rel",
                                     "--headless", "x y", "--until", "20"};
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
    EXPECT_EQ(options.root, fs::current_path().string() + "/rel");

    for (const char* bad : {"--bogus", "--root", "--pixel-format=888"}) {
        char* badArgv[] = {args[0].data(), const_cast<char*>(bad), nullptr};
        EXPECT_FALSE(SysRun_ParseOptions(2, badArgv, &options, &error)) << bad;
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
