/*
 * Tests the INI reader: opening a file into an IniHandle, looking up strings, integers and floats
 * by section and key, and closing it. Each test gets a fresh directory named after it and a
 * headless session. OpenText writes the given bytes to a new numbered file on each call, so no two
 * opens share a file. The cases cover the line rules in detail, the number readers, string
 * truncation, scrambled files restored on open, and the reports for a file that could not be
 * opened.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/app.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"
#include "tools/iniwriter.h"

using namespace std::string_literals;

class IniTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so the files of different tests stay apart.
        dir = TestKit_FreshDir(std::string("ini_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        TestKit_StartHeadless(dir);
        App_SetDefaults();   // reports shown, whatever an earlier test switched
    }
    void TearDown() override { SysRun_StopHeadless(); }

    // Opens a file holding content into handle.
    void OpenText(const std::string& content, IniHandle* handle)
    {
        // The counter gives T0.CRK, T1.CRK and so on within one test.
        std::string path = dir + "/T" + std::to_string(files++) + ".CRK";
        TestKit_WriteFile(path, content);
        Ini_Open(path.c_str(), handle);
    }

    std::string dir;
    int files = 0;
};

// No case expects this text, so a missing key can be told from an empty value.
static const char Absent[] = "<absent>";

static std::string Lookup(const char* section, const char* key, const IniHandle& handle)
{
    char out[300];
    // 300 bytes hold the longest value tested, 252 characters, plus its terminator.
    Ini_GetString(section, key, Absent, out, sizeof out, &handle);
    return out;
}

struct LineRuleCase {
    const char* rule;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

TEST_F(IniTest, LineRules)
{
    const std::string longValue(252, 'x');   // "K=" and 252 characters fill 254
    // Lines end at CR LF, at a lone LF or at a NUL. Any bracketed text starts a section, even
    // inside a comment or a value. Key matching ignores case, but a CR that follows a lone key
    // stays part of that key.
    const LineRuleCase cases[] = {
        {"trailing comment and blanks", "[S]\r\nSPEED=12 ;knots\r\n", "S", "SPEED", "12"},
        {"blanks around = and the value", "[S]\r\nNAME   =   Port Royal  \t \r\n", "S", "NAME",
         "Port Royal"},
        {"a lone key at the end has an empty value", "[S]\r\nKEY", "S", "KEY", ""},
        {"a carriage return behind a lone key is part of it", "[S]\r\nKEY\r\n", "S", "KEY",
         Absent},
        {"... so the key with it is found", "[S]\r\nKEY\r\n", "S", "KEY\r", ""},
        {"the = is optional", "[S]\r\nKEY  value\r\n", "S", "KEY", "value"},
        {"every = and blank after the key is skipped", "[S]\r\nKEY = =\t= v\r\n", "S", "KEY",
         "v"},
        {"a comment is cut without a blank", "[S]\r\nK=v;c\r\n", "S", "K", "v"},
        {"nothing after = is empty", "[S]\r\nK=\r\n", "S", "K", ""},
        {"inner blanks stay", "[S]\r\nK=a  b\r\n", "S", "K", "a  b"},
        {"names compare without case", "[sEcT]\r\nkEy=1\r\n", "Sect", "KEY", "1"},
        {"the first line with the key wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        {"leading blanks, blank and comment lines", "[S]\r\n\r\n \t\r\n;K=0\r\n\t K=4\r\n", "S",
         "K", "4"},
        {"a line starting with = has no key", "[S]\r\n=K\r\nK=3\r\n", "S", "K", "3"},
        {"a bracketed name in a comment is a header", "; see [S] below\r\nK=5\r\n", "S", "K",
         "5"},
        {"a header may run across line ends", "[S\r\nT]\r\nK=6\r\n", "S\r\nT", "K", "6"},
        {"a bracket inside a value is a header too", "[A]\r\nX=[S]\r\nK=7\r\n", "S", "K", "7"},
        {"a leading [] hides every section", "[]\r\n[S]\r\nK=1\r\n", "S", "K", Absent},
        {"a [ line ends the section", "[S]\r\nA=1\r\n  [T]\r\nK=1\r\n", "S", "K", Absent},
        {"only the first of two same sections is read", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", "S", "K",
         Absent},
        {"a header without a line after it is empty", "K=1\r\n[S]", "S", "K", Absent},
        {"the file ends inside a header", "[S]\r\nK=1\r\n[T", "T", "K", Absent},
        {"a [ as the last byte", "K=1\r\n[", "S", "K", Absent},
        {"a NUL ends a line", "[S]\r\nA=1\0K=8\r\n"s, "S", "K", "8"},
        {"a line feed alone ends a line", "[S]\nA=1\nK=9", "S", "K", "9"},
        {"an absent key", "[S]\r\nA=1\r\n", "S", "B", Absent},
        {"an absent section", "[S]\r\nA=1\r\n", "T", "A", Absent},
        {"an empty key is never found", "[S]\r\n\r\n=x\r\n", "S", "", Absent},
        {"an overlong line keeps 254 characters", "[S]\r\nK=" + longValue + "yyy\r\nL=next\r\n",
         "S", "K", longValue},
        {"... and the next line reads normally", "[S]\r\nK=" + longValue + "yyy\r\nL=next\r\n",
         "S", "L", "next"},
    };
    for (const LineRuleCase& test : cases) {
        SCOPED_TRACE(test.rule);
        IniHandle handle;
        OpenText(test.file, &handle);
        // Every case file opens with data, including those whose lookup fails.
        ASSERT_NE(handle.data, nullptr);
        EXPECT_EQ(Lookup(test.section, test.key, handle), test.expected);
        Ini_Close(&handle);
    }
    // No lookup shows a box, whether it finds its key or not.
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(IniTest, NumbersUseTheStandardConversions)
{
    IniHandle handle;
    OpenText("[N]\r\nA=12abc\r\nB=  -7\r\nC=x\r\nD\r\nE=99999999999\r\nF=2.5\r\nG=-3e2 ;c\r\n",
             &handle);
    // Only leading digits count: "12abc" gives 12 and "x" gives 0. An out-of-range value is
    // clamped to INT32_MAX, and a null section or key gives the default.
    EXPECT_EQ(Ini_GetInt("N", "A", 99, &handle), 12);
    EXPECT_EQ(Ini_GetInt("N", "B", 99, &handle), -7);
    EXPECT_EQ(Ini_GetInt("N", "C", 99, &handle), 0);
    EXPECT_EQ(Ini_GetInt("N", "D\r", 99, &handle), 0);   // present but empty: not the default
    EXPECT_EQ(Ini_GetInt("N", "E", 99, &handle), INT32_MAX);
    EXPECT_EQ(Ini_GetInt("N", "Z", 99, &handle), 99);
    EXPECT_EQ(Ini_GetInt(nullptr, "A", 99, &handle), 99);
    EXPECT_EQ(Ini_GetInt("N", nullptr, 99, &handle), 99);
    EXPECT_DOUBLE_EQ(Ini_GetFloat("N", "F", 1.0f, &handle), 2.5);
    EXPECT_DOUBLE_EQ(Ini_GetFloat("N", "G", 1.0f, &handle), -300.0);
    // The default comes back as the float it was, so it is compared with 0.1f widened to double
    // and not with 0.1.
    EXPECT_DOUBLE_EQ(Ini_GetFloat("N", "Z", 0.1f, &handle), static_cast<double>(0.1f));
    Ini_Close(&handle);
}

TEST_F(IniTest, StringsAreCutAndNullOrZeroBuffersUntouched)
{
    IniHandle handle;
    OpenText("[S]\r\nK=abcdef\r\n", &handle);
    char out[8];
    std::memset(out, 'Z', sizeof out);
    // Size 0 writes nothing, not even a terminator.
    Ini_GetString("S", "K", "dflt", out, 0, &handle);
    EXPECT_EQ(out[0], 'Z');
    Ini_GetString("S", "K", "dflt", nullptr, 8, &handle);   // must not crash
    // Size 3 keeps two characters plus the terminator, so byte 3 stays 'Z'.
    Ini_GetString("S", "K", "dflt", out, 3, &handle);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(out[3], 'Z');
    // The default is cut the same way, "dflt" to "df".
    Ini_GetString("S", "MISSING", "dflt", out, 3, &handle);
    EXPECT_STREQ(out, "df");
    // A null section gives the whole default.
    Ini_GetString(nullptr, "K", "dflt", out, sizeof out, &handle);
    EXPECT_STREQ(out, "dflt");
    Ini_Close(&handle);
}

TEST_F(IniTest, ScrambledFilesAreRestoredOnOpen)
{
    IniDocument document = {{"BOATS", {{"SPEED", "12"}, {"NAME", "Swift \xE9t\xE9"}}},
                            {"MORE", {{"K", "v"}}}};
    std::string plain = IniWriter_Text(document);
    Bytes scrambled = IniWriter_Scramble(plain);
    // Scrambling keeps the length and leaves the first byte with its high bit set.
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_TRUE(scrambled[0] & 0x80);
    EXPECT_NE(std::string(scrambled.begin(), scrambled.end()), plain);
    ASSERT_TRUE(IniWriter_WriteScrambled(dir, "S.CRK", document));

    IniHandle handle;
    Ini_Open((dir + "/S.CRK").c_str(), &handle);
    // Opening restores the plain text in place: size and bytes both equal the unscrambled text.
    ASSERT_EQ(handle.size, static_cast<i32>(plain.size()));
    EXPECT_EQ(std::string(handle.data, handle.size), plain);
    EXPECT_EQ(Ini_GetInt("boats", "speed", 0, &handle), 12);
    // Bytes above 0x7F in a value survive the round trip.
    EXPECT_EQ(Lookup("BOATS", "NAME", handle), "Swift \xE9t\xE9");
    Ini_Close(&handle);

    // A text the reader would take for plain is refused, not written wrong.
    EXPECT_TRUE(IniWriter_Scramble("\x7F[S]\r\n").empty());
    // An empty file has nothing to restore, no sections, and closes quietly.
    OpenText("", &handle);
    // An empty file still has non-null data with size 0, unlike a missing file, whose data is
    // null.
    EXPECT_NE(handle.data, nullptr);
    EXPECT_EQ(handle.size, 0);
    EXPECT_EQ(Lookup("S", "K", handle), Absent);
    Ini_Close(&handle);
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(IniTest, MissingFileGivesDefaultsAndEachCloseReports)
{
    i32 live = OurMem_LiveBlocks();
    std::string path = dir + "/" + std::string(80, 'n') + ".CRK";
    IniHandle handle;
    // Filled with 0x55 so any field that opening failed to set would show.
    std::memset(&handle, 0x55, sizeof handle);   // opening must set every field
    Ini_Open(path.c_str(), &handle);
    EXPECT_EQ(handle.data, nullptr);
    EXPECT_EQ(handle.size, 0);
    // The stored name keeps only the first 64 characters of the 85-character path.
    EXPECT_EQ(std::string(handle.name), path.substr(0, 64));
    EXPECT_EQ(Lookup("S", "K", handle), Absent);
    EXPECT_EQ(Ini_GetInt("S", "K", 42, &handle), 42);
    EXPECT_DOUBLE_EQ(Ini_GetFloat("S", "K", 1.5f, &handle), 1.5);
    EXPECT_EQ(SysWin_BoxCount(), 0);   // a missing file is silent until closed

    Ini_Close(&handle);
    // Each close of the missing file reports once, with a box starting with the memory error
    // header, and the live block count ends where it began.
    Ini_Close(&handle);
    std::vector<std::string> boxes = TestKit_Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes)
        EXPECT_EQ(box.rfind("!!!ERROR!!!|MEMORY\nERROR N\xB0" "00010002", 0), 0u) << box;
    EXPECT_EQ(OurMem_LiveBlocks(), live);

    // A handle that held a file gives defaults after its close as well.
    OpenText("[S]\r\nK=1\r\n", &handle);
    // After closing a real file, data is null and reads fall back to defaults, with no box added
    // to the earlier two.
    Ini_Close(&handle);
    EXPECT_EQ(handle.data, nullptr);
    EXPECT_EQ(Ini_GetInt("S", "K", 42, &handle), 42);
    EXPECT_EQ(SysWin_BoxCount(), 2);
}

TEST_F(IniTest, GeneratedGameplayFilesReadAtEveryLevel)
{
    // The middle level, which every start opens, is stored scrambled.
    std::string middle = TestKit_ReadFile(std::string(ZZ_GAME_DIR) + "/DATA/CRK/GAMEPLA2.CRK");
    ASSERT_FALSE(middle.empty());
    // The high bit of the first byte is set, as it is in text produced by IniWriter_Scramble.
    EXPECT_TRUE(static_cast<u8>(middle[0]) & 0x80);
    const char* const names[] = {"GAMEPLAY.CRK", "GAMEPLA2.CRK", "GAMEPLA3.CRK"};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(names[level]);
        IniHandle handle;
        Ini_Open((std::string(ZZ_GAME_DIR) + "/DATA/CRK/" + names[level]).c_str(), &handle);
        // Each level's DIFFICULTY equals its index: GAMEPLAY.CRK 0, GAMEPLA2.CRK 1, GAMEPLA3.CRK
        // 2.
        EXPECT_EQ(Ini_GetInt("LEVEL", "DIFFICULTY", -1, &handle), level);
        Ini_Close(&handle);
    }
    EXPECT_EQ(SysWin_BoxCount(), 0);
}
