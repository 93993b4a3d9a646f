#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/testkit.h"

static std::string CopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Started in the data folder, so its ZIZEZEDO.INI gives the [TEST] keys.
static int RunInside(const std::string& dir, const std::string& arguments)
{
    return std::system(("cd " + dir + " && " + ZZ_EXE + " --headless --root " + dir + " " +
                        arguments).c_str());
}

TEST(EndToEnd, NetworkLaunchStartsTheNationsFirstMissionAtSea)
{
    std::string dir = CopyOfGameData("e2e_mission");
    std::string png = dir + "/shot.png";
    std::string boxes = dir + "/boxes.txt";
    EXPECT_EQ(RunInside(dir, "--until 8000 --screenshot " + png + " --boxes " + boxes + " /RB"), 0);
    EXPECT_EQ(TestKit_ReadLines(boxes),
              (std::vector<std::string>{"Test arg\tReseau received\tinformation system-modal"}));
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    // Not a plain screen: the sea and its boats are drawn.
    int differing = 0;
    for (size_t i = 3; i < image.rgb.size(); i += 3)
        differing += image.rgb[i] != image.rgb[0] || image.rgb[i + 1] != image.rgb[1];
    EXPECT_GT(differing, 1000);

    // The same start draws the same picture.
    std::string again = CopyOfGameData("e2e_mission_again");
    EXPECT_EQ(RunInside(again, "--until 8000 --screenshot " + again + "/shot.png /RB"), 0);
    TestImage second;
    ASSERT_TRUE(TestKit_ReadPng(again + "/shot.png", &second));
    EXPECT_TRUE(second.rgb == image.rgb);
}
