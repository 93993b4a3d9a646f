// Shared helpers of the test suites.
#pragma once

#include <string>
#include <vector>

#include "platform/sysrun.h"
#include "platform/systypes.h"

// The sanitizer tree is a debug build: real-clock shares and long games
// are measured and played in the optimised one.
#ifdef NDEBUG
inline constexpr bool OptimisedBuild = true;
#else
inline constexpr bool OptimisedBuild = false;
#endif

// A fresh, empty directory under the build's test output folder.
// A new empty folder under the test output; removed again when the test
// that made it passes (ZZ_KEEP_TESTOUT=1 keeps it).
std::string TestKit_FreshDir(const std::string& name);
// The same, named after the running test as well, for fixtures whose tests
// ctest runs side by side.
std::string TestKit_FreshTestDir(const std::string& prefix);
void TestKit_InstallOutputSweeper();
void TestKit_WriteFile(const std::string& path, const std::string& content);
std::string TestKit_ReadFile(const std::string& path);
std::vector<std::string> TestKit_ReadLines(const std::string& path);

// Starts the headless platform in-process with the program directory root
// and the given script; every platform state is reset.
void TestKit_StartHeadless(const std::string& root, const std::string& script = "",
                           int pixelFormat = 555);

// The program started in-process on that program directory as far as a
// mission needs it, with no screen current: a new game of the mission
// files, maps looked up under PRM. 1, or 0 when the start-up failed.
int TestKit_StartProgram(const std::string& root);

// Runs the game executable with arguments; returns its exit code.
int TestKit_RunGame(const std::string& arguments);

// The boxes shown so far as "title|text" strings.
std::vector<std::string> TestKit_Boxes();
// The text of box index ("" when there is none).
std::string TestKit_BoxText(int index);

// The texts of the boxes shown so far, leaving out the minimap's box about a
// map width it does not support (the small test maps have no minimap).
std::vector<std::string> TestKit_ReportTexts();

// The pixel at (x, y) of what the headless screen shows.
u16 TestKit_ScreenPixel(i32 x, i32 y);

struct TestImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;   // 3 bytes a pixel
};
bool TestKit_ReadPng(const std::string& path, TestImage* out);
