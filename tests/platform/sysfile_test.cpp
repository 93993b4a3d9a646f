/*
 * Tests how SysFile maps game-style paths, with backslashes and any letter case, onto names as
 * stored on disk. It also tests the handle, search, rename, delete, directory, drive and
 * free-space calls built on that mapping. Each test gets a headless run and a fresh directory
 * named after itself, and failing calls are checked for the code that SysFile_LastError reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sysfile.h"
#include "platform/sysrun.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test under the build's test output.
std::string FreshDir(const char* name)
{
    // Removing first means files from an earlier run cannot be matched.
    fs::path dir = fs::path(ZZ_TEST_OUT) / "platform" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Gives "<failed>" when mapping returns 0, so a failure shows up as a string mismatch.
std::string Mapped(const std::string& path)
{
    char out[4096];
    return SysFile_MapPath(path.c_str(), out, sizeof out) ? out : "<failed>";
}

class FileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        dir = FreshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { SysRun_StopHeadless(); }
    std::string dir;
};

}  // namespace

TEST_F(FileTest, BackslashPathOfAnyCaseFindsTheStoredName)
{
    WriteFile(dir + "/Data/Crk/Boats.CRK", "x");
    // Each component is matched ignoring case and comes back with its stored spelling, so
    // "DATA\\crk" becomes "Data/Crk".
    EXPECT_EQ(Mapped(dir + "\\DATA\\crk\\BOATS.crk"), dir + "/Data/Crk/Boats.CRK");
    EXPECT_EQ(Mapped(dir + "/Data/Crk/Boats.CRK"), dir + "/Data/Crk/Boats.CRK");
    FILE* file = SysFile_Open((dir + "\\data\\CRK\\boats.crk").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST_F(FileTest, MissStaysAMissWithTheRestAsWritten)
{
    WriteFile(dir + "/Data/a.txt", "x");
    // "DATA" matches and takes its stored case; from the first miss, "Nowhere", every component
    // keeps its case as written.
    EXPECT_EQ(Mapped(dir + "\\DATA\\Nowhere\\SUB\\b.TXT"), dir + "/Data/Nowhere/SUB/b.TXT");
    EXPECT_EQ(SysFile_Open((dir + "\\DATA\\B.TXT").c_str(), "rb"), nullptr);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, ResultThatDoesNotFitFailsWithoutWritingPastTheBuffer)
{
    std::string path = dir + "\\ABC";
    std::string expected = dir + "/ABC";
    std::vector<char> out(expected.size() + 8, 'Z');
    // A size equal to the path's length leaves no room for the NUL. Mapping fails, writes only an
    // empty string at out[0], and leaves the 'Z' fill from expected.size() onward untouched.
    EXPECT_EQ(SysFile_MapPath(path.c_str(), out.data(), expected.size()), 0);
    EXPECT_EQ(out[0], 0);
    for (size_t i = expected.size(); i < out.size(); ++i)
        EXPECT_EQ(out[i], 'Z');
    EXPECT_EQ(SysFile_MapPath(path.c_str(), out.data(), expected.size() + 1), 1);
    EXPECT_EQ(std::string(out.data()), expected);
}

TEST_F(FileTest, SearchMatchesThePatternIgnoringCaseAndSkipsDirectories)
{
    WriteFile(dir + "/Savings/a.sav", "12345");
    WriteFile(dir + "/Savings/B.SaV", "");
    WriteFile(dir + "/Savings/c.txt", "");
    fs::create_directories(dir + "/Savings/dir.sav");
    SysFindData data = {};
    SysFindHandle find = SysFile_FindFirst((dir + "\\SAVINGS\\*.SAV").c_str(), &data);
    ASSERT_NE(find, -1);
    std::vector<std::string> names = {data.name};
    // Size 0 shows that the first result is the empty B.SaV, not the 5-byte a.sav.
    EXPECT_EQ(data.size, 0u);
    while (SysFile_FindNext(find, &data))
        names.push_back(data.name);
    // Running out of matches sets NO_MORE_FILES; a pattern with no match at all makes FindFirst
    // fail with FILE_NOT_FOUND.
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_NO_MORE_FILES);
    SysFile_FindClose(find);
    EXPECT_EQ(names, (std::vector<std::string>{"B.SaV", "a.sav"}));
    EXPECT_EQ(SysFile_FindFirst((dir + "\\SAVINGS\\*.XYZ").c_str(), &data), -1);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, HandlesReadToTheEndAndReportTheOldErrors)
{
    WriteFile(dir + "/Part.bin", "abcdef");
    SysFileHandle file = SysFile_CreateHandle((dir + "\\PART.BIN").c_str(), SYS_FILE_READ,
                                              SYS_FILE_OPEN_EXISTING);
    ASSERT_NE(file, -1);
    EXPECT_EQ(SysFile_SizeOfHandle(file), 6);
    EXPECT_EQ(SysFile_SeekHandle(file, 4, SYS_SEEK_SET), 4);
    char buffer[8] = {};
    u32 done = 99;
    // Asking for 8 bytes at offset 4 of a 6-byte file succeeds with done = 2; the zeroed buffer
    // keeps "ef" terminated.
    EXPECT_EQ(SysFile_ReadHandle(file, buffer, sizeof buffer, &done), 1);
    EXPECT_EQ(done, 2u);
    EXPECT_STREQ(buffer, "ef");
    EXPECT_EQ(SysFile_CloseHandle(file), 1);
    EXPECT_EQ(SysFile_ReadHandle(file, buffer, 1, &done), 0);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_INVALID_HANDLE);

    EXPECT_EQ(SysFile_CreateHandle((dir + "\\none.bin").c_str(), SYS_FILE_READ,
                                   SYS_FILE_OPEN_EXISTING), -1);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_NOT_FOUND);
    // A missing directory reports PATH_NOT_FOUND, not FILE_NOT_FOUND.
    EXPECT_EQ(SysFile_CreateHandle((dir + "\\nodir\\none.bin").c_str(), SYS_FILE_WRITE,
                                   SYS_FILE_CREATE_ALWAYS), -1);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_PATH_NOT_FOUND);
}

TEST_F(FileTest, DriveLettersNameNoRootAndTheModulePathFollowsRoot)
{
    // Drive-letter paths have no root here, while a host directory counts as fixed.
    EXPECT_EQ(SysFile_DriveType("E:\\"), SYS_DRIVE_NO_ROOT);
    EXPECT_EQ(SysFile_DriveType(dir.c_str()), SYS_DRIVE_FIXED);
    EXPECT_GT(SysFile_FreeSpace(dir.c_str()), 0u);

    SysRunOptions options;
    options.root = dir + "/";
    // Restarting with a root makes the module path that root plus "zizezedo".
    ASSERT_TRUE(SysRun_StartHeadless(options));
    char out[4096];
    ASSERT_GT(SysFile_ModulePath(out, sizeof out), 0);
    EXPECT_EQ(std::string(out), dir + "/zizezedo");
    // dir.size() bytes cannot hold the longer path and its NUL, so the call returns 0.
    EXPECT_EQ(SysFile_ModulePath(out, dir.size()), 0);
}

TEST_F(FileTest, CreateNewRefusesATakenNameAndRenameReplaces)
{
    WriteFile(dir + "/Savings/Old.sav", "old");
    // The name is taken in another case, so CREATE_NEW refuses it with FILE_EXISTS.
    SysFileHandle taken = SysFile_CreateHandle((dir + "\\SAVINGS\\OLD.SAV").c_str(),
                                               SYS_FILE_READ | SYS_FILE_WRITE, SYS_FILE_CREATE_NEW);
    EXPECT_EQ(taken, -1);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_EXISTS);

    std::string fresh = dir + "\\SAVINGS\\new.tmp";
    SysFileHandle file = SysFile_CreateHandle(fresh.c_str(), SYS_FILE_WRITE, SYS_FILE_CREATE_NEW);
    ASSERT_NE(file, -1);
    u32 done = 0;
    EXPECT_EQ(SysFile_WriteHandle(file, "new", 3, &done), 1);
    EXPECT_EQ(SysFile_CloseHandle(file), 1);

    // The rename lands on the stored name of the old file, whatever its case.
    EXPECT_EQ(SysFile_Rename(fresh.c_str(), (dir + "\\savings\\old.sav").c_str()), 1);
    std::ifstream in(dir + "/Savings/Old.sav");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(fs::exists(dir + "/Savings/new.tmp"));
    // The first rename already moved the source, so renaming it again fails.
    EXPECT_EQ(SysFile_Rename(fresh.c_str(), (dir + "\\x.sav").c_str()), 0);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(SysFile_Delete((dir + "\\SAVINGS\\OLD.SAV").c_str()), 1);
    EXPECT_EQ(SysFile_Delete((dir + "\\SAVINGS\\OLD.SAV").c_str()), 0);
    EXPECT_EQ(SysFile_LastError(), SYS_ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, MakeDirIsIdempotentAndFreeSpaceCanBeFaked)
{
    std::string made = dir + "\\SAVINGS";
    EXPECT_EQ(SysFile_MakeDir(made.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(dir + "/SAVINGS"));
    // Making an existing directory, named in another case, still returns 1; only a plain file in
    // the way fails.
    EXPECT_EQ(SysFile_MakeDir((dir + "\\savings").c_str()), 1);
    WriteFile(dir + "/plain", "x");
    EXPECT_EQ(SysFile_MakeDir((dir + "/plain").c_str()), 0);

    SysFile_FakeFreeSpace(1234);
    EXPECT_EQ(SysFile_FreeSpace(dir.c_str()), 1234u);
    // -1 stops faking, so the real free space comes back.
    SysFile_FakeFreeSpace(-1);
    EXPECT_NE(SysFile_FreeSpace(dir.c_str()), 1234u);

    SysFindData found = {};
    WriteFile(dir + "/SAVINGS/A.SAV", "x");
    fs::last_write_time(dir + "/SAVINGS/A.SAV",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    SysFindHandle find = SysFile_FindFirst((dir + "\\savings\\*.sav").c_str(), &found);
    ASSERT_NE(find, -1);
    // The file was set 48 hours back and is checked against 47, which leaves an hour of slack
    // between the clock and file times.
    EXPECT_LT(found.writeTime, static_cast<i64>(std::time(nullptr)) - 47 * 3600);
    SysFile_FindClose(find);
}
