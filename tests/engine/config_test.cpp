#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/path.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

class ConfigTest : public testing::Test {
protected:
    void Start(const std::string& dir)
    {
        TestKit_StartHeadless(dir);
        App_SetDefaults();
        ASSERT_EQ(Config_Init(), 1);
    }
    void TearDown() override
    {
        Config_Free();
        SysRun_StopHeadless();
    }
};

TEST_F(ConfigTest, PathsFollowTheProgramDirectory)
{
    std::string dir = TestKit_FreshDir("config_paths");
    Start(dir);
    EXPECT_EQ(std::string(ConfigPaths.settings), dir + "\\ZIZEZEDO.INI");
    EXPECT_EQ(std::string(DataDirs.data), dir + "/DATA\\");
    EXPECT_EQ(std::string(ConfigPaths.boatTypes), dir + "/DATA\\CRK\\BOATS.CRK");
    EXPECT_EQ(std::string(ConfigPaths.boarding), dir + "/DATA\\CRK\\ABO.CRK");
    EXPECT_EQ(std::string(ConfigPaths.customMissions), dir + "/DATA\\CRK\\MISCUSTO.INI");
    EXPECT_EQ(std::string(Path_InData("CRK\\BOATS.CRK")), dir + "/DATA\\CRK\\BOATS.CRK");
    EXPECT_EQ(std::string(DataDirs.savings), dir + "/SAVINGS\\");
    EXPECT_EQ(std::string(DataDirs.root), dir + "/");
}

TEST_F(ConfigTest, RelativeRootIsMadeAbsolute)
{
    std::string dir = TestKit_FreshDir("config_relative");
    std::string relative = std::filesystem::relative(dir).string();
    Start(relative);
    std::string settings = ConfigPaths.settings;
    EXPECT_EQ(settings.front(), '/');
    EXPECT_EQ(settings, std::filesystem::absolute(dir).lexically_normal().string() +
                            "\\ZIZEZEDO.INI");
}

TEST_F(ConfigTest, DifficultyRewritesOneCharacter)
{
    Start(TestKit_FreshDir("config_difficulty"));
    auto name = [] {
        std::string path = ConfigPaths.gameplay;
        return path.substr(path.rfind('\\') + 1);
    };
    EXPECT_EQ(name(), "GAMEPLA2.CRK");   // every start reads the middle level
    Config_SetDifficulty(2);
    EXPECT_EQ(name(), "GAMEPLA3.CRK");
    Config_SetDifficulty(0);
    EXPECT_EQ(name(), "GAMEPLAY.CRK");
    Config_SetDifficulty(7);
    EXPECT_EQ(name(), "GAMEPLAY.CRK");
    EXPECT_EQ(DifficultyLevel, 0);
}

TEST_F(ConfigTest, SettingsWithoutFileSectionGiveDefaults)
{
    std::string dir = TestKit_FreshDir("config_defaults");
    TestKit_WriteFile(dir + "/ZIZEZEDO.INI", "[SOUND]\r\nCD_VOLUME=1\r\n");
    Start(dir);
    EXPECT_EQ(NationNumber, 2);
    EXPECT_EQ(BoardingType, 1);
    EXPECT_EQ(LastMission[0], 12);
    EXPECT_EQ(LastMission[1], 12);
    EXPECT_EQ(LastMission[2], 0);
    EXPECT_EQ(LastMission[3], 8);
    EXPECT_EQ(LastMission[4], 8);
    EXPECT_STREQ(IntroVideoName, "ZIZEZEDO.AVI");
}

TEST_F(ConfigTest, SettingsAreRead)
{
    std::string dir = TestKit_FreshDir("config_read");
    TestKit_WriteFile(dir + "/zizezedo.ini",
                      "[file]\r\nNationNumber=3\r\nLASTMISSIONYELLOW=5\r\n"
                      "[AUDIOTRACK]\r\nOFFSETTRACK=2\r\n[TEST]\r\nINTRO=\"OTHER.AVI\"\r\n");
    Start(dir);
    EXPECT_EQ(NationNumber, 3);
    EXPECT_EQ(LastMission[3], 5);
    EXPECT_EQ(OffsetTrack, 2);
    EXPECT_STREQ(IntroVideoName, "OTHER.AVI");
}

TEST_F(ConfigTest, AProgramDirectoryThatDoesNotFitIsReported)
{
    std::string dir = TestKit_FreshDir("config_long") + "/" + std::string(250, 'd');
    std::filesystem::create_directories(dir);
    TestKit_StartHeadless(dir);
    App_SetDefaults();
    EXPECT_EQ(Config_Init(), 0);
    EXPECT_EQ(SysWin_BoxCount(), 1);
    EXPECT_STREQ(Path_InData("CRK\\X.CRK"), "");   // never a path beside the working directory
    EXPECT_STREQ(ConfigPaths.gameplay, "");
    EXPECT_EQ(SysWin_BoxCount(), 2);
}
