/*
 * Checks that configuration start-up builds its file paths from the headless program directory,
 * picks the gameplay file by difficulty, reads the settings file and falls back to defaults. Each
 * test starts a headless session on a fresh directory and applies the application defaults before
 * calling Config_Init. A program directory that is too long, and an intro name that is not a plain
 * file name, must each produce exactly one message box. Boxes are counted with SysWin_BoxCount or
 * read with TestKit_Boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/path.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

class ConfigTest : public testing::Test {
protected:
    // Order matters: the headless session supplies the program directory that Config_Init joins
    // every path to. A failed ASSERT_EQ here returns only from Start, so the test body still runs
    // and its own checks then fail.
    void Start(const std::string& dir)
    {
        TestKit_StartHeadless(dir);
        App_SetDefaults();
        ASSERT_EQ(Config_Init(), 1);
    }
    // Undoes Start in reverse order. It also runs after the tests that start their session by hand
    // instead of through Start.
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
    // The settings file is joined to the directory with a backslash, while DATA, SAVINGS and the
    // root get a forward slash first; the expected strings pin that mixed separator form exactly.
    EXPECT_EQ(std::string(ConfigPaths.settings), dir + "\\ZIZEZEDO.INI");
    EXPECT_EQ(std::string(DataDirs.data), dir + "/DATA\\");
    EXPECT_EQ(std::string(ConfigPaths.boatTypes), dir + "/DATA\\CRK\\BOATS.CRK");
    EXPECT_EQ(std::string(ConfigPaths.boarding), dir + "/DATA\\CRK\\ABO.CRK");
    EXPECT_EQ(std::string(ConfigPaths.customMissions), dir + "/DATA\\CRK\\MISCUSTO.INI");
    // Path_InData puts the DATA directory in front of its argument, so "CRK\\BOATS.CRK" gives the
    // same string as ConfigPaths.boatTypes.
    EXPECT_EQ(std::string(Path_InData("CRK\\BOATS.CRK")), dir + "/DATA\\CRK\\BOATS.CRK");
    EXPECT_EQ(std::string(DataDirs.savings), dir + "/SAVINGS\\");
    EXPECT_EQ(std::string(DataDirs.root), dir + "/");
}

TEST_F(ConfigTest, RelativeRootIsMadeAbsolute)
{
    std::string dir = TestKit_FreshDir("config_relative");
    // std::filesystem::relative makes the path relative to the current working directory, so
    // Config_Init receives a root without a leading slash and has to resolve it itself.
    std::string relative = std::filesystem::relative(dir).string();
    Start(relative);
    std::string settings = ConfigPaths.settings;
    EXPECT_EQ(settings.front(), '/');
    // The expected value is the absolute, lexically normalised directory, so no "." or ".." part
    // of the relative form may survive into the settings path.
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
    // Level 2 changes only the eighth character of the name, so GAMEPLA2 becomes GAMEPLA3; level 0
    // below gives GAMEPLAY.
    Config_SetDifficulty(2);
    EXPECT_EQ(name(), "GAMEPLA3.CRK");
    Config_SetDifficulty(0);
    EXPECT_EQ(name(), "GAMEPLAY.CRK");
    // An out-of-range level such as 7 falls back to level 0, both in the file name and in
    // DifficultyLevel.
    Config_SetDifficulty(7);
    EXPECT_EQ(name(), "GAMEPLAY.CRK");
    EXPECT_EQ(DifficultyLevel, 0);
}

TEST_F(ConfigTest, SettingsWithoutFileSectionGiveDefaults)
{
    std::string dir = TestKit_FreshDir("config_defaults");
    // The file holds only a [SOUND] section, so every value checked below must come from the
    // built-in defaults.
    TestKit_WriteFile(dir + "/ZIZEZEDO.INI", "[SOUND]\r\nCD_VOLUME=1\r\n");
    Start(dir);
    EXPECT_EQ(NationNumber, 2);
    EXPECT_EQ(BoardingType, 1);
    EXPECT_EQ(LastMissionTable[0], 12);
    EXPECT_EQ(LastMissionTable[1], 12);
    EXPECT_EQ(LastMissionTable[2], 0);
    EXPECT_EQ(LastMissionTable[3], 8);
    EXPECT_EQ(LastMissionTable[4], 8);
    EXPECT_STREQ(IntroVideoName, "ZIZEZEDO.AVI");
}

TEST_F(ConfigTest, SettingsAreRead)
{
    std::string dir = TestKit_FreshDir("config_read");
    // Both the file name and the [file] header are lower case and are still read.
    // LASTMISSIONYELLOW fills slot 3 of LastMissionTable, and the quoted INTRO value is read back
    // without its quotes.
    TestKit_WriteFile(dir + "/zizezedo.ini",
                      "[file]\r\nNationNumber=3\r\nLASTMISSIONYELLOW=5\r\n"
                      "[AUDIOTRACK]\r\nOFFSETTRACK=2\r\n[TEST]\r\nINTRO=\"OTHER.AVI\"\r\n");
    Start(dir);
    EXPECT_EQ(NationNumber, 3);
    EXPECT_EQ(LastMissionTable[3], 5);
    EXPECT_EQ(OffsetTrack, 2);
    EXPECT_STREQ(IntroVideoName, "OTHER.AVI");
}

TEST_F(ConfigTest, AProgramDirectoryThatDoesNotFitIsReported)
{
    // A 250-character path component makes the program directory too long for the configuration's
    // paths.
    std::string dir = TestKit_FreshDir("config_long") + "/" + std::string(250, 'd');
    std::filesystem::create_directories(dir);
    TestKit_StartHeadless(dir);
    App_SetDefaults();
    // Left over from an earlier start: the defaults replace them all the same.
    NationNumber = 9;
    BoardingType = 9;
    LastMissionTable[4] = 9;
    IntroVideoName[0] = 0;
    DifficultyLevel = 2;
    // Config_Init fails here, yet it still replaces every leftover value with its default,
    // including DifficultyLevel 1, and shows one box.
    EXPECT_EQ(Config_Init(), 0);
    EXPECT_EQ(NationNumber, 2);
    EXPECT_EQ(BoardingType, 1);
    EXPECT_EQ(LastMissionTable[0], 12);
    EXPECT_EQ(LastMissionTable[4], 8);
    EXPECT_STREQ(IntroVideoName, "ZIZEZEDO.AVI");
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(SysWin_BoxCount(), 1);
    EXPECT_STREQ(Path_InData("CRK\\X.CRK"), "");   // never a path beside the working directory
    EXPECT_STREQ(ConfigPaths.gameplay, "");
    EXPECT_EQ(SysWin_BoxCount(), 1);   // said once
    // The too-long state is a global that outlives the session, so it is cleared here to keep it
    // from reaching later tests.
    InstallPathTooLong = 0;
}

// An install path that leaves the game's paths too little room is reported
// once, not once per file it makes unreachable; the paths that fit work.
TEST_F(ConfigTest, AnInstallPathTooLongForTheGamesPathsIsReportedOnce)
{
    struct Case {
        size_t length;
        int reports;
    };
    for (Case c : {Case{200, 0}, Case{230, 1}}) {
        std::string base = TestKit_FreshDir("config_deep");
        // The filler length makes base, the slash and the filler add up to exactly c.length
        // characters. At 200 every path fits; at 230 some game paths do not.
        std::string dir = base + "/" + std::string(c.length - base.size() - 1, 'd');
        std::filesystem::create_directories(dir);
        TestKit_StartHeadless(dir);
        App_SetDefaults();
        Config_Init();
        EXPECT_EQ(SysWin_BoxCount(), c.reports) << c.length;
        if (c.reports) {
            // The single box must name the directory; the check looks for the directory's last 20
            // characters in the box text.
            EXPECT_NE(TestKit_BoxText(0).find(dir.substr(dir.size() - 20)), std::string::npos);
        }
        // Short data paths still resolve at both lengths.
        EXPECT_NE(std::string(Path_InData("CRK\\X.CRK")), "") << c.length;
        // At length 230 neither this longer mission path nor the file-open report after it adds a
        // box, so the count stays 1. At 200 only the report adds one, which also gives 1.
        Path_InData("MISSIONS\\MIS40\\YEL\\INT\\INT40YEL.ENG");
        Err_Report(ERR_FILE_OPEN, ERR_HERE);
        EXPECT_EQ(SysWin_BoxCount(), c.reports + (c.reports ? 0 : 1)) << c.length;
        Config_Free();
        // Cleared after each case so the state set by the 230 case does not reach the next test.
        InstallPathTooLong = 0;
    }
}

// The intro's name is put after "INTRO\\" to make a path, so only a plain
// file name is taken; anything else falls back with one report.
TEST(ConfigIntro, OnlyAPlainFileNameNamesTheIntroVideo)
{
    struct Case {
        const char* value;
        const char* taken;
    };
    const Case cases[] = {
        {"OTHER.AVI", "OTHER.AVI"},
        {"intro_2-b.avi", "intro_2-b.avi"},
        {"NOEXT", "NOEXT"},
        {"..\\..\\X.AVI", "ZIZEZEDO.AVI"},
        {"SUB/X.AVI", "ZIZEZEDO.AVI"},
        {"C:X.AVI", "ZIZEZEDO.AVI"},
        {"A.B.AVI", "ZIZEZEDO.AVI"},
        {".AVI", "ZIZEZEDO.AVI"},
        {"X.", "ZIZEZEDO.AVI"},
        {"TWO WORDS.AVI", "ZIZEZEDO.AVI"},
        {"", "ZIZEZEDO.AVI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string dir = TestKit_FreshDir("config_intro");
        // Each case writes its own settings file with a single INTRO line; the empty case writes
        // "INTRO=" with nothing after it.
        TestKit_WriteFile(dir + "/ZIZEZEDO.INI", std::string("[TEST]\r\nINTRO=") + c.value + "\r\n");
        TestKit_StartHeadless(dir);
        App_SetDefaults();
        // A refused name does not make Config_Init fail: it still returns 1 and keeps the default
        // name.
        EXPECT_EQ(Config_Init(), 1);
        EXPECT_STREQ(IntroVideoName, c.taken);
        std::vector<std::string> boxes = TestKit_Boxes();
        // A case counts as refused when the name taken differs from the one written; exactly one
        // box is then expected, and none otherwise.
        bool refused = std::string(c.taken) != c.value;
        ASSERT_EQ(boxes.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_NE(boxes[0].find("ERROR N\xB0" "10000004"), std::string::npos) << boxes[0];
        }
        Config_Free();
        SysRun_StopHeadless();
    }
}
