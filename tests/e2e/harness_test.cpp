#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/gamerun.h"
#include "tests/support/testkit.h"
#include "tools/frontset.h"

// Main menu PLAY, then the office main menu's Quit: the screenshot at the
// stop request shows the quit box still open (not the closing squares of
// the shut-down that follows). The same run, with track 5 removed: the
// menus' theme asks for it once per choice and nothing retries it, and the
// start-up videos play, though the program links neither FFmpeg's
// libraries nor SDL2 (it opens them when a file or a window needs them).
TEST(EndToEndHarness, TheScreenshotShowsTheQuitBoxAndAMissingTrackIsAskedForOnce)
{
    std::string dir = CopyOfGameData("e2e_harness");
    std::filesystem::remove(dir + "/MUSIC/Track05.wav");
    TestKit_WriteFile(dir + "/quit.script",
                      "500 key SPACE down\n520 key SPACE up\n1500 move 280 244\n"
                      "1600 click 280 244\n4000 move 276 493\n4100 click 276 493\n");
    std::string png = dir + "/shot.png", log = dir + "/media.txt", dump = dir + "/dump.txt";
    ASSERT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 6000 --script " + dir +
                              "/quit.script --screenshot " + png + " --media-log " + log +
                              " --state-dump " + dump + " --boxes " + dir + "/boxes.txt"),
              0);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    // The parchment, 480 x 160 in the middle of the screen: its frame and
    // its ground left of the Yes button.
    EXPECT_TRUE(ScreenshotPixelIs(image, 165, 300, Rgb555(18, 13, 8)));
    EXPECT_TRUE(ScreenshotPixelIs(image, 170, 296, Rgb555(29, 26, 19)));
    EXPECT_EQ(TestKit_ReadFile(dir + "/boxes.txt"), "");
    EXPECT_EQ(TestKit_ReadFile(dump), "frame\t0\noutcome\t0\t0\n");   // no mission: the frame and outcome lines

    std::vector<std::string> cd = MediaCalls(log, "cdaudio");
    auto count = [](const std::vector<std::string>& calls, const char* call) {
        return std::count(calls.begin(), calls.end(), call);
    };
    long failedPlays = count(cd, "play cdrud from 5\t296");
    EXPECT_GE(failedPlays, 1);
    EXPECT_LE(failedPlays, 2);   // the main menu's and the office's choices
    EXPECT_EQ(failedPlays, count(cd, "status cdrud length track 5 wait\t296"));
    // Both start-up videos open and play (the desk's follows).
    std::vector<std::string> video = MediaCalls(log, "avivideo");
    for (const char* name : {"QUARLEND.AVI", "ZIZEZEDO.AVI"}) {
        int opened = 0;
        for (const std::string& call : video)
            opened += call.find(name) != std::string::npos && call.substr(call.size() - 2) == "\t0";
        EXPECT_EQ(opened, 1) << name;
    }
    EXPECT_GE(count(video, "play vid wait\t0"), 2);

    FILE* ldd = popen(("ldd " + std::string(ZZ_EXE)).c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string linked;
    char line[512];
    while (std::fgets(line, sizeof line, ldd))
        linked += line;
    pclose(ldd);
    EXPECT_NE(linked.find("libc.so"), std::string::npos) << linked;
    for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale",
                                "libswresample", "libSDL2"})
        EXPECT_EQ(linked.find(library), std::string::npos) << library;
}

// A fault the game reports of itself fails the test that ran it; other
// lines on standard error do not.
TEST(EndToEndHarness, AFaultTheGameReportsOfItselfFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(TestKit_RunGameCommand("sh -c \"echo 'zizezedo: report: a fault' >&2\""),
                            "zizezedo: report: a fault");
    EXPECT_EQ(TestKit_RunGameCommand("sh -c \"echo 'zizezedo: a warning' >&2\""), 0);
}

// A --root that names no game folder gives one line naming it and a
// non-zero exit, before a window or a box: without --headless too.
TEST(EndToEndHarness, ARootWithoutTheGameIsRefusedInOneLine)
{
    std::string dir = TestKit_FreshDir("e2e_badroot");
    std::filesystem::create_directories(dir + "/PRM");
    // Without --root (or with an empty one) the program's own folder, which
    // in the build tree holds no DATA, is held to the same rule.
    const std::string programFolder = "the program folder " +
                                      std::filesystem::path(ZZ_EXE).parent_path().string() +
                                      " (no --root given)";
    struct Case {
        std::string options;
        std::string named;
        std::string said;
    } cases[] = {{"--root /nonexistent", "--root /nonexistent", "no such folder"},
                 {"--root " + dir, "--root " + dir, "no DATA folder in it"},
                 {"--headless", programFolder, "no DATA folder in it"},
                 {"--headless --root ''", programFolder, "no DATA folder in it"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string log = dir + "/stderr.txt";
        EXPECT_EQ(TestKit_RunGame(c.options + " --boxes " + dir + "/boxes.txt 2>" + log), 2);
        EXPECT_EQ(TestKit_ReadFile(log), "zizezedo: " + c.named + ": " + c.said + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir + "/boxes.txt"));
    }
}
