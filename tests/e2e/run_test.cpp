/*
 * Runs the game as a separate headless process on a private copy of the data set and checks what
 * it leaves behind. A plain run draws the generated start picture and raises no box, unknown or
 * cheat switches put their reports in the box log, and a 565 display still exits with 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/frontset.h"
#include "tests/support/testkit.h"

// A private copy of the generated data set, so runs never change the
// shared one.
static std::string CopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Widens the 5-bit field at shift to 8 bits by repeating its top bits below: 31 gives 248|7 = 255,
// 16 gives 128|4 = 132.
static int Channel(u16 pixel, int shift)
{
    int value = (pixel >> shift) & 31;
    return (value << 3) | (value >> 2);
}

TEST(EndToEnd, HeadlessRunReachesTheStartScreenAndShutsDown)
{
    std::string dir = CopyOfGameData("e2e_start");
    std::string png = dir + "/shot.png";
    std::string boxes = dir + "/boxes.txt";
    int code = TestKit_RunGame("--headless --root " + dir + " --until 3000 --screenshot " + png +
                               " --boxes " + boxes);
    EXPECT_EQ(code, 0);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    // The start picture as generated, title and sea alike.
    Canvas start = FrontSet_StartScreen();
    // The screenshot's row-major RGB triples are compared on the middle column (x = 400) with the
    // picture's pixel widened at shifts 10, 5 and 0.
    for (int y : {100, 300, 530}) {
        const unsigned char* pixel = &image.rgb[(y * 800 + 400) * 3];
        EXPECT_EQ(pixel[0], Channel(start.At(400, y), 10)) << y;
        EXPECT_EQ(pixel[1], Channel(start.At(400, y), 5)) << y;
        EXPECT_EQ(pixel[2], Channel(start.At(400, y), 0)) << y;
    }
    ASSERT_TRUE(std::filesystem::exists(boxes));
    // The log is written even when it stays empty.
    EXPECT_EQ(TestKit_ReadFile(boxes), "");
}

TEST(EndToEnd, SwitchBoxesReachTheBoxLog)
{
    std::string dir = CopyOfGameData("e2e_switch");
    std::string boxes = dir + "/boxes.txt";
    int code = TestKit_RunGame("--headless --root " + dir + " --until 1500 --boxes " + boxes +
                               " /X /M");
    EXPECT_EQ(code, 0);
    // One line per box: title, text and style separated by tabs.
    EXPECT_EQ(TestKit_ReadLines(boxes),
              (std::vector<std::string>{"WARNING!\tINVALID PARAMETER: /X\tinformation system-modal",
                                        "CHEAT\tOLDMAP OFF - VISIBILITY ON\tsystem-modal"}));
}

TEST(EndToEnd, FiveSixFiveDisplayRunsToo)
{
    std::string dir = CopyOfGameData("e2e_565");
    std::string png = dir + "/shot.png";
    EXPECT_EQ(TestKit_RunGame("--headless --pixel-format 565 --root " + dir +
                              " --until 1500 --screenshot " + png),
              0);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    u16 corner = FrontSet_StartScreen().At(0, 0);
    // Only the red channel of the top-left pixel is checked.
    EXPECT_EQ(image.rgb[0], Channel(corner, 10));
}
