/*
 * Shared test helpers. Folders made during a test are recorded, and a gtest listener removes them
 * when the test passes. Other helpers read and write files, start the headless platform or the
 * program on it, and run the game executable. A run's standard error is captured, passed on and
 * checked for fault reports. Message boxes, a screen pixel and PNG files can also be read back.
 * The folder list is shared with threads, so it is guarded by FoldersLock.
 */
#include "tests/support/testkit.h"
#include "tests/support/gamerun.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/state.h"
#include "game/app.h"
#include "platform/sysdisplay.h"
#include "platform/syswin.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"

namespace {

// The folders the running test made: a passing test's are removed at its
// end, so a whole run does not leave a copy of the data set per test.
// Tests that run the game in threads make their folders from them too.
std::mutex FoldersLock;

std::vector<std::filesystem::path>& FoldersOfThisTest()
{
    // A function-local static, shared by every thread; it is touched only while FoldersLock is
    // held.
    static std::vector<std::filesystem::path> folders;
    return folders;
}

class TestOutputSweeper : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> hold(FoldersLock);
        std::vector<std::filesystem::path>& folders = FoldersOfThisTest();
        const char* keep = std::getenv("ZZ_KEEP_TESTOUT");
        // Folders are removed only for a passed test, and only while ZZ_KEEP_TESTOUT is unset,
        // empty or starts with '0'. A failed test's folders are kept for inspection.
        if (test.result()->Passed() && (keep == nullptr || *keep == '\0' || *keep == '0')) {
            for (const std::filesystem::path& dir : folders) {
                std::error_code ignored;
                // The error_code overload keeps a failed removal from throwing out of the
                // listener.
                std::filesystem::remove_all(dir, ignored);
            }
        }
        // Cleared whatever the result, so the next test starts with no folders recorded.
        folders.clear();
    }
};

}  // namespace

std::string TestKit_FreshTestDir(const std::string& prefix)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix;
    // Parameterised gtest names contain '/', which would otherwise add folder levels; it is
    // replaced just below.
    if (test != nullptr)
        name += std::string("_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return TestKit_FreshDir(name);
}

void TestKit_InstallOutputSweeper()
{
    // gtest takes ownership of the appended listener; until this is called, no folder is ever
    // swept.
    testing::UnitTest::GetInstance()->listeners().Append(new TestOutputSweeper);
}

std::string TestKit_FreshDir(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(ZZ_TEST_OUT) / name;
    // An existing folder of the same name is emptied first, so files kept from an earlier run do
    // not mix in. These calls throw on failure.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A folder made outside any test is not recorded, so it is never swept.
    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        std::lock_guard<std::mutex> hold(FoldersLock);
        FoldersOfThisTest().push_back(dir);
    }
    return dir.string();
}

void TestKit_WriteFile(const std::string& path, const std::string& content)
{
    std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    // Binary mode writes content byte for byte. A failure to open is silent.
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string TestKit_ReadFile(const std::string& path)
{
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TestKit_ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    // Binary mode keeps a '\r' at the end of CRLF lines.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void TestKit_StartHeadless(const std::string& root, const std::string& script, int pixelFormat)
{
    SysRunOptions options;
    options.headless = true;
    options.root = root;
    options.scriptText = script;
    options.pixelFormat = pixelFormat;
    options.keepMediaLog = true;   // the tests read the device calls
    SysRun_StartHeadless(options);
}

int TestKit_StartProgram(const std::string& root)
{
    TestKit_StartHeadless(root);
    App_SetDefaults();
    // Stops at a failed App_Init with 0, before any state is started.
    if (App_Init(1, 1) != 1)
        return 0;
    State_Start(STATE_EMPTY);
    MapInMissionDir = 1;
    NetworkLaunch = 0;
    LoadSlot = -1;
    return 1;
}

int TestKit_RunGameCommand(const std::string& command)
{
    // A command that redirects standard error itself (even "2>&1") runs untouched, and no report
    // check is made.
    if (command.find("2>") != std::string::npos)
        return std::system(command.c_str());
    // Runs from several threads of one test each keep their own file.
    static std::atomic<int> runs{0};
    // The process id and a run counter give each run its own file, e.g. stderr-4711-0.txt and then
    // stderr-4711-1.txt.
    std::string errorsPath = (std::filesystem::path(ZZ_TEST_OUT) /
                              ("stderr-" + std::to_string(getpid()) + "-" + std::to_string(runs++) + ".txt"))
                                 .string();
    int status = std::system((command + " 2>" + errorsPath).c_str());
    // Read only after std::system returns, so the file holds the whole run's output.
    std::string errors = TestKit_ReadFile(errorsPath);
    std::remove(errorsPath.c_str());
    TestKit_FailOnReports(errors);
    return status;
}

void TestKit_FailOnReports(const std::string& errors)
{
    // Echoed first, so the output stays visible whether or not a report fails the test.
    std::fputs(errors.c_str(), stderr);
    std::string reports;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("zizezedo: report: ", 0) == 0)
            reports += line + "\n";
    if (!reports.empty())
        ADD_FAILURE() << "the game reported faults of its own:\n" << reports;
}

int TestKit_RunGame(const std::string& arguments)
{
    std::string command = std::string(ZZ_EXE) + " " + arguments;
    int status = TestKit_RunGameCommand(command);
    // -1 when the shell could not run or the game did not exit normally; otherwise its exit code.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> TestKit_Boxes()
{
    std::vector<std::string> boxes;
    for (int i = 0; i < SysWin_BoxCount(); ++i) {
        const char* title = nullptr;
        const char* text = nullptr;
        u32 style = 0;
        SysWin_BoxAt(i, &title, &text, &style);
        // Each entry is "title|text", with a missing title or text written as "".
        boxes.push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
    }
    return boxes;
}

std::string TestKit_BoxText(int index)
{
    const char* title = nullptr;
    const char* text = nullptr;
    u32 style = 0;
    SysWin_BoxAt(index, &title, &text, &style);
    return text ? text : "";
}

std::vector<std::string> TestKit_ReportTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < SysWin_BoxCount(); ++i)
        if (TestKit_BoxText(i) != "Taille de carte non conforme !")
            texts.push_back(TestKit_BoxText(i));
    return texts;
}

u16 TestKit_ScreenPixel(i32 x, i32 y)
{
    i32 pitch = 0;
    u32 redMask = 0;
    const u8* pixels = SysDisplay_ScreenPixels(&pitch, &redMask);
    // pitch counts bytes per row, so the row offset is applied to the byte pointer before it is
    // read as 16-bit pixels.
    return reinterpret_cast<const u16*>(pixels + y * pitch)[x];
}

bool TestKit_ReadPng(const std::string& path, TestImage* out)
{
    int channels = 0;
    // Forces three channels, so rgb always holds width*height*3 bytes whatever the file stores.
    unsigned char* pixels = stbi_load(path.c_str(), &out->width, &out->height, &channels, 3);
    if (!pixels)
        return false;
    out->rgb.assign(pixels, pixels + out->width * out->height * 3);
    stbi_image_free(pixels);
    return true;
}
