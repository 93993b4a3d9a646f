#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/fontset.h"

static std::string FreshCopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

static std::vector<std::string> BoxesOfARun(const std::string& dir)
{
    std::string boxes = dir + "/boxes.txt";
    EXPECT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 1000 --boxes " + boxes), 0);
    EXPECT_TRUE(std::filesystem::exists(boxes));
    return TestKit_ReadLines(boxes);
}

TEST(EndToEndFonts, StartsWithTheFiveFontsLoadedAndAnEmptyBoxLog)
{
    std::string dir = FreshCopyOfGameData("e2e_fonts");
    for (const FontSetStyle& style : FontSetStyles)
        EXPECT_TRUE(std::filesystem::exists(dir + "/DATA/" + style.name)) << style.name;
    EXPECT_EQ(BoxesOfARun(dir), std::vector<std::string>{});
}

// Each font is read at start-up: without it, its file is the one report.
TEST(EndToEndFonts, EachMissingFontIsReportedByName)
{
    for (const FontSetStyle& style : FontSetStyles) {
        SCOPED_TRACE(style.name);
        std::string dir = FreshCopyOfGameData(std::string("e2e_no_") + style.name);
        ASSERT_TRUE(std::filesystem::remove(dir + "/DATA/" + style.name));
        std::vector<std::string> boxes = BoxesOfARun(dir);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(style.name), std::string::npos) << boxes[0];
    }
}
