#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"

static std::string CopyOfGameDataFor(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Runs the headless program on dir until the start screen; returns its box log.
static std::vector<std::string> RunAndReadBoxes(const std::string& dir)
{
    std::string boxes = dir + "/boxes.txt";
    std::string png = dir + "/shot.png";
    EXPECT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 1500 --screenshot " + png +
                              " --boxes " + boxes),
              0);
    EXPECT_TRUE(std::filesystem::exists(png));   // it went on to the end of the run
    EXPECT_TRUE(std::filesystem::exists(boxes));
    return TestKit_ReadLines(boxes);
}

TEST(EndToEndTexts, GeneratedLanguageAndScrambledGameplayFilesLoadSilently)
{
    std::string dir = CopyOfGameDataFor("e2e_texts");
    std::string middle = TestKit_ReadFile(dir + "/DATA/CRK/GAMEPLA2.CRK");
    ASSERT_FALSE(middle.empty());
    ASSERT_TRUE(static_cast<unsigned char>(middle[0]) & 0x80);   // the restore path runs
    ASSERT_TRUE(std::filesystem::exists(dir + "/DATA/CRK/L_ENGLISH.CRK"));
    EXPECT_EQ(RunAndReadBoxes(dir), std::vector<std::string>{});
}

static int CloseReports(const std::vector<std::string>& boxes)
{
    int count = 0;
    for (const std::string& box : boxes)
        count += box.rfind("!!!ERROR!!!\tMEMORY\\nERROR N", 0) == 0 &&
                 box.find("00010002") != std::string::npos;
    return count;
}

TEST(EndToEndTexts, MissingGameplayFileReportsItsCloseAndGoesOn)
{
    std::vector<std::string> complete = RunAndReadBoxes(CopyOfGameDataFor("e2e_gameplay"));
    std::string dir = CopyOfGameDataFor("e2e_no_gameplay");
    ASSERT_TRUE(std::filesystem::remove(dir + "/DATA/CRK/GAMEPLA2.CRK"));
    std::vector<std::string> boxes = RunAndReadBoxes(dir);
    // Opening the missing file is silent; its close is the one report more.
    EXPECT_EQ(boxes.size(), complete.size() + 1);
    EXPECT_EQ(CloseReports(boxes), CloseReports(complete) + 1);
}
