/*
 * Tests SysProfile's INI reads and writes against a sample with CRLF lines, comments, and padded,
 * quoted and empty values. SetUp writes the sample to a host path and names it by a game-style
 * backslash path in another case, so every call also goes through path mapping. Get reads through
 * a 64-byte buffer with "-" as fallback; Content returns the host file's raw bytes so writes can
 * be checked byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sysprofile.h"
#include "platform/sysrun.h"

namespace fs = std::filesystem;

namespace {

// ";Level=9" is a comment and must not shadow Level=3; "Empty=" is a key with an empty value,
// unlike a missing key.
const char SampleText[] =
    "; settings\r\n"
    "[Setup]\r\n"
    "  Name = \"Old Salt\"  \r\n"
    ";Level=9\r\n"
    "Level=3\r\n"
    "Empty=\r\n"
    "\r\n"
    "[OTHER]\r\n"
    "key='x'\r\n";

class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        fs::path dir = fs::path(ZZ_TEST_OUT) / "platform" /
                       testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        hostFile = (dir / "Game.ini").string();
        std::ofstream(hostFile, std::ios::binary) << SampleText;
        // The game names the file in its own way.
        gameFile = dir.string() + "\\GAME.INI";
    }
    void TearDown() override { SysRun_StopHeadless(); }

    std::string Get(const char* section, const char* key, const char* fallback = "-")
    {
        char out[64];
        SysProfile_GetString(section, key, fallback, out, sizeof out, gameFile.c_str());
        return out;
    }
    std::string Content()
    {
        std::stringstream text;
        text << std::ifstream(hostFile, std::ios::binary).rdbuf();
        return text.str();
    }
    std::string hostFile;
    std::string gameFile;
};

}  // namespace

TEST_F(ProfileTest, SectionsAndKeysIgnoreCaseAndValuesLoseSpacesAndQuotes)
{
    EXPECT_EQ(Get("SETUP", "name"), "Old Salt");
    EXPECT_EQ(Get("other", "KEY"), "x");
    EXPECT_EQ(Get("Setup", "Empty"), "");
    EXPECT_EQ(SysProfile_GetInt("setup", "LEVEL", -1, gameFile.c_str()), 3);
    // A value that is not a number reads as 0; only a missing key gives the default.
    EXPECT_EQ(SysProfile_GetInt("setup", "name", -1, gameFile.c_str()), 0);
}

TEST_F(ProfileTest, MissingKeySectionOrFileGivesTheDefault)
{
    EXPECT_EQ(Get("Setup", "Nothing", "dflt"), "dflt");
    EXPECT_EQ(Get("Nowhere", "Name", "dflt"), "dflt");
    EXPECT_EQ(SysProfile_GetInt("Setup", "Level", 7, (gameFile + "X").c_str()), 7);
    char out[4];
    // Four bytes hold "Old" and its NUL; the return is the 3 characters copied.
    EXPECT_EQ(SysProfile_GetString("Setup", "Name", "", out, sizeof out, gameFile.c_str()), 3u);
    EXPECT_STREQ(out, "Old");
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSections)
{
    char out[64];
    u32 length = SysProfile_GetString("setup", nullptr, "", out, sizeof out, gameFile.c_str());
    // Keys come NUL-separated in file order, without the commented one; the length of 17 leaves
    // out the final NUL at out[length].
    EXPECT_EQ(std::string(out, length), std::string("Name\0Level\0Empty\0", 17));
    EXPECT_EQ(out[length], 0);
    length = SysProfile_GetString(nullptr, nullptr, "", out, sizeof out, gameFile.c_str());
    // Section names keep their stored case; length + 1 takes in the second NUL that ends the list.
    EXPECT_EQ(std::string(out, length + 1), std::string("Setup\0OTHER\0\0", 13));
    // A list that does not fit still ends in two NULs.
    length = SysProfile_GetString("setup", nullptr, "", out, 8, gameFile.c_str());
    EXPECT_EQ(length, 6u);
    // With 8 bytes, "Level" is cut to "L" so two NULs still fit; the returned 6 is the buffer size
    // minus those two.
    EXPECT_EQ(std::string(out, 8), std::string("Name\0L\0\0", 8));
}

TEST_F(ProfileTest, WritesReplaceInPlaceAddKeysAndSectionsAndCreateFiles)
{
    // Level is replaced on its own line and keeps its stored spelling, while the commented
    // ";Level=9" stays.
    EXPECT_TRUE(SysProfile_WriteString("SETUP", "level", "4", gameFile.c_str()));
    // New keys go after the section's last key, ahead of the blank line that closed it; a new
    // section is appended at the end of the file.
    EXPECT_TRUE(SysProfile_WriteString("setup", "Added", "new", gameFile.c_str()));
    EXPECT_TRUE(SysProfile_WriteString("Sound", "Volume", "80", gameFile.c_str()));
    EXPECT_EQ(Content(),
              "; settings\r\n[Setup]\r\n  Name = \"Old Salt\"  \r\n;Level=9\r\nLevel=4\r\n"
              "Empty=\r\nAdded=new\r\n\r\n[OTHER]\r\nkey='x'\r\n[Sound]\r\nVolume=80\r\n");
    EXPECT_EQ(SysProfile_GetInt("Setup", "Level", 0, gameFile.c_str()), 4);

    std::string created = gameFile + "2";
    // Writing to a file that does not exist creates it.
    EXPECT_TRUE(SysProfile_WriteString("A", "B", "C", created.c_str()));
    char out[8];
    SysProfile_GetString("a", "b", "", out, sizeof out, created.c_str());
    EXPECT_STREQ(out, "C");
}

TEST_F(ProfileTest, AWriteLeavesAFileItCannotReadAsItWas)
{
    // A link to itself is there but reads as nothing: replacing it would
    // lose whatever the player meant it to be.
    fs::remove(hostFile);
    fs::create_symlink(fs::path(hostFile).filename(), hostFile);
    EXPECT_FALSE(SysProfile_WriteString("Sound", "Volume", "80", gameFile.c_str()));
    EXPECT_TRUE(fs::is_symlink(hostFile));
    // No side file named with ".new" is left behind either.
    EXPECT_FALSE(fs::exists(hostFile + ".new"));
}
