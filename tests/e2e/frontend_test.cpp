#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"
#include "tools/frontset.h"

namespace {

std::string WalkScript()
{
    return (std::filesystem::path(__FILE__).parent_path() / "frontend_walk.script").string();
}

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

struct WalkStop {
    int untilMs;
    const char* what;
    int x, y;
    u16 colour;
};

// Where the walk stands at each stop, told by one pixel of what must show.
const WalkStop Stops[] = {
    {1400, "main menu: INTRO lit", 84, 186, Rgb555(31, 24, 8)},
    {1400, "main menu: PLAY plate", 200, 262, Rgb555(9, 6, 3)},
    {20000, "nation page: the RED flag", 185, 185, Rgb555(28, 4, 4)},
    {20000, "nation page: forward arrow dimmed", 473, 503, Rgb555(16, 14, 12)},
    {20000, "nation page: back arrow usable", 473, 431, Rgb555(20, 14, 8)},
};

}  // namespace

TEST(EndToEndFrontEnd, ScriptWalksFromTheStartScreenToTheSea)
{
    std::string dir = TestKit_FreshDir("e2e_walk");
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    int lastRun = -1;
    TestImage image;
    for (const WalkStop& stop : Stops) {
        if (stop.untilMs != lastRun) {
            std::string png = dir + "/walk" + std::to_string(stop.untilMs) + ".png";
            std::string boxes = dir + "/boxes.txt";
            ASSERT_EQ(TestKit_RunGame("--headless --root " + dir + " --until " +
                                      std::to_string(stop.untilMs) + " --script " + WalkScript() +
                                      " --screenshot " + png + " --boxes " + boxes),
                      0);
            EXPECT_EQ(TestKit_ReadFile(boxes), "") << stop.untilMs;
            ASSERT_TRUE(TestKit_ReadPng(png, &image));
            lastRun = stop.untilMs;
        }
        EXPECT_TRUE(PixelIs(image, stop.x, stop.y, stop.colour)) << stop.what;
    }
    // The walk ends at sea in the first training mission as RED, with the
    // player's fleet: the state dump names the mission loaded.
    std::string dump = dir + "/dump.txt";
    ASSERT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 35000 --script " + WalkScript() +
                              " --state-dump " + dump),
              0);
    std::vector<std::string> lines = TestKit_ReadLines(dump);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "mission\t21\t1"), lines.end());
    int own = 0;
    for (const std::string& line : lines) {
        std::vector<std::string> fields = Fields(line);
        own += fields[0] == "boat" && fields.size() > 2 && fields[2] == "1";
    }
    EXPECT_GT(own, 0);
}
