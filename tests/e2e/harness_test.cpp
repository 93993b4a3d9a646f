#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/frontset.h"

namespace {

int Channel(u16 pixel, int shift)
{
    int value = (pixel >> shift) & 31;
    return (value << 3) | (value >> 2);
}

bool PixelIs(const TestImage& image, int x, int y, u16 colour)
{
    const unsigned char* p = &image.rgb[(y * 800 + x) * 3];
    return p[0] == Channel(colour, 10) && p[1] == Channel(colour, 5) && p[2] == Channel(colour, 0);
}

// The calls of one device in the media log, each with its result code.
std::vector<std::string> CallsOf(const std::string& log, const std::string& device)
{
    std::vector<std::string> calls;
    for (const std::string& line : TestKit_ReadLines(log)) {
        size_t first = line.find('\t');
        size_t second = line.find('\t', first + 1);
        if (line.compare(first + 1, second - first - 1, device) == 0)
            calls.push_back(line.substr(second + 1, line.rfind('\t') - second - 1));
    }
    return calls;
}

int Count(const std::vector<std::string>& calls, const std::string& call)
{
    int n = 0;
    for (const std::string& c : calls)
        n += c == call;
    return n;
}

}  // namespace

// Main menu PLAY, then the office main menu's Quit: the screenshot at the
// stop request shows the quit box still open (not the closing squares of
// the shut-down that follows). The same run, with track 5 removed: the
// menus' theme asks for it once per choice and nothing retries it, and the
// start-up videos play without FFmpeg's libraries, which the program does
// not link.
TEST(EndToEndHarness, TheScreenshotShowsTheQuitBoxAndAMissingTrackIsAskedForOnce)
{
    std::string dir = TestKit_FreshDir("e2e_harness");
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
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
    EXPECT_TRUE(PixelIs(image, 165, 300, Rgb555(18, 13, 8)));
    EXPECT_TRUE(PixelIs(image, 170, 296, Rgb555(29, 26, 19)));
    EXPECT_EQ(TestKit_ReadFile(dir + "/boxes.txt"), "");
    EXPECT_EQ(TestKit_ReadFile(dump), "frame\t0\n");   // no mission: the frame line alone

    std::vector<std::string> cd = CallsOf(log, "cdaudio");
    int failedPlays = Count(cd, "play cdrud from 5\t296");
    EXPECT_GE(failedPlays, 1);
    EXPECT_LE(failedPlays, 2);   // the main menu's and the office's choices
    EXPECT_EQ(Count(cd, "play cdrud from 5\t296"), Count(cd, "status cdrud length track 5 wait\t296"));
    // Both start-up videos open and play (the desk's follows).
    std::vector<std::string> video = CallsOf(log, "avivideo");
    for (const char* name : {"QUARLEND.AVI", "ZIZEZEDO.AVI"}) {
        int opened = 0;
        for (const std::string& call : video)
            opened += call.find(name) != std::string::npos && call.substr(call.size() - 2) == "\t0";
        EXPECT_EQ(opened, 1) << name;
    }
    EXPECT_GE(Count(video, "play vid wait\t0"), 2);

    FILE* ldd = popen(("ldd " + std::string(ZZ_EXE)).c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string linked;
    char line[512];
    while (std::fgets(line, sizeof line, ldd))
        linked += line;
    pclose(ldd);
    EXPECT_NE(linked.find("libc.so"), std::string::npos) << linked;
    for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale",
                                "libswresample"})
        EXPECT_EQ(linked.find(library), std::string::npos) << library;
}
