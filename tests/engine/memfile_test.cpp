/*
 * Checks the engine's error reports, its counted allocator, and its file and path helpers, each
 * test running after StartShell. Reports appear as message boxes, which are read back through
 * SysWin_BoxCount, SysWin_BoxAt and TestKit_BoxText, so a test counts boxes to learn which calls
 * reported. Blocks are counted through OurMem_LiveBlocks. The path builders all return the same
 * buffer, so a pointer kept from one call shows the text of the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "platform/sysfile.h"
#include "tests/engine/shellfixture.h"

class MemFileTest : public ShellTest {};

TEST(ErrorReport, TextsByCategory)
{
    char text[256];
    // A code with a category gets that category's text on a line of its own. Then come the code in
    // eight hex digits, the detail in parentheses, the line and the file.
    Err_FormatReport(text, sizeof text, 0x10000001, "C:\\X.TGA", 12, "file.cpp");
    EXPECT_STREQ(text, "FILE\nERROR N\xB0" "10000001 (C:\\X.TGA) LINE:12 FILE:file.cpp.");
    Err_FormatReport(text, sizeof text, 0x88760005, nullptr, 7, "a.cpp");
    EXPECT_STREQ(text, "MS-DIRECTDRAW\nERROR N\xB0" "88760005 LINE:7 FILE:a.cpp.");
    // Code 1 has no category, so the text opens with the code line itself.
    Err_FormatReport(text, sizeof text, 1, nullptr, 3, "app.cpp");
    EXPECT_STREQ(text, "ERROR N\xB0" "00000001 LINE:3 FILE:app.cpp.");
    // Without a category the detail is dropped too.
    Err_FormatReport(text, sizeof text, 0x00420001, "detail", 3, "b.cpp");
    EXPECT_STREQ(text, "ERROR N\xB0" "00420001 LINE:3 FILE:b.cpp.");
    EXPECT_STREQ(Err_CategoryText(0x100D0000), "GESTION DES COUCHES");
    EXPECT_EQ(Err_CategoryText(0x00040000), nullptr);
}

TEST_F(MemFileTest, ReportsAreBoxesUnlessSilenced)
{
    StartShell();
    Err_Report(0x10001, 5, "m.cpp");
    Err_ReportDetail(0x10000002, "X", 6, "m.cpp");
    ASSERT_EQ(SysWin_BoxCount(), 2);
    const char* title = nullptr;
    const char* text = nullptr;
    u32 plain = 0, detailed = 0;
    SysWin_BoxAt(0, &title, &text, &plain);
    EXPECT_STREQ(title, "!!!ERROR!!!");
    // Err_Report shows a task-modal stop box, while Err_ReportDetail, checked next, shows a
    // system-modal one.
    EXPECT_EQ(plain, SYS_MB_ICONSTOP | SYS_MB_TASKMODAL);
    SysWin_BoxAt(1, &title, &text, &detailed);
    EXPECT_EQ(detailed, SYS_MB_ICONSTOP | SYS_MB_SYSTEMMODAL);
    EXPECT_EQ(TestKit_BoxText(0), "MEMORY\nERROR N\xB0" "00010001 LINE:5 FILE:m.cpp.");
    // With SilentErrors set, the same Err_Report adds no box.
    SilentErrors = 1;
    Err_Report(0x10001, 5, "m.cpp");
    EXPECT_EQ(SysWin_BoxCount(), 2);
}

TEST_F(MemFileTest, FreeingNullReportsEachTime)
{
    StartShell();
    void* pointer = nullptr;
    OurMem_Free(&pointer, ERR_MEM_FREE);
    OurMem_Free(&pointer, ERR_MEM_FREE);
    EXPECT_EQ(SysWin_BoxCount(), 2);
    EXPECT_EQ(TestKit_BoxText(1).rfind("MEMORY\nERROR N\xB0" "00010002", 0), 0u);

    i32 live = OurMem_LiveBlocks();
    u8* block = static_cast<u8*>(OurMem_Alloc(16, ERR_MEM_ALLOC));
    u8* copy = block;
    ASSERT_NE(block, nullptr);
    // The new block reads zero in its last byte.
    EXPECT_EQ(block[15], 0);
    EXPECT_EQ(OurMem_LiveBlocks(), live + 1);
    OurMem_Free(&copy, ERR_MEM_FREE);
    EXPECT_EQ(copy, nullptr);
    EXPECT_NE(block, nullptr);   // freeing through a copy clears only the copy
    OurMem_Free(&block, ERR_MEM_FREE);                     // already freed: reported, not freed
    EXPECT_EQ(SysWin_BoxCount(), 3);
    // The live count is back where it started, so the block freed twice was counted down only
    // once.
    EXPECT_EQ(OurMem_LiveBlocks(), live);
}

TEST_F(MemFileTest, ReadingWholeAndPartFiles)
{
    StartShell();
    TestKit_WriteFile(root + "/DATA/Sub/Small.bin", "abcdef");
    u8* whole = File_ReadAll(Path_InData("SUB\\SMALL.BIN"));
    ASSERT_NE(whole, nullptr);
    // File_ReadAll leaves the file's byte count in LastFileSize.
    EXPECT_EQ(LastFileSize, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), 6), "abcdef");
    OurMem_Free(&whole, ERR_MEM_FREE);

    // The shared reader starts at the beginning wherever the file stands, ends
    // the block with a zero, and gives nothing for a file it cannot read.
    FILE* open = SysFile_Open(Path_InData("SUB\\SMALL.BIN"), "rb");
    ASSERT_NE(open, nullptr);
    // Moving to offset 4 first shows that File_ReadOpen reads from the start: size comes out as 6,
    // not 2.
    std::fseek(open, 4, SEEK_SET);
    i64 size = -1;
    // Starts at 1, so the reader's reset of it to 0 can be seen.
    int noMemory = 1;
    u8* read = File_ReadOpen(open, &size, &noMemory);
    std::fclose(open);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(noMemory, 0);
    // STREQ relies on the zero the reader puts after the six bytes.
    EXPECT_STREQ(reinterpret_cast<char*>(read), "abcdef");
    OurMem_Free(&read, ERR_MEM_FREE);
    // Opened for appending only, the file cannot be read. The reader gives null but leaves
    // noMemory at 0, since no allocation failed.
    FILE* writeOnly = SysFile_Open(Path_InData("SUB\\SMALL.BIN"), "ab");
    ASSERT_NE(writeOnly, nullptr);
    EXPECT_EQ(File_ReadOpen(writeOnly, &size, &noMemory), nullptr);
    EXPECT_EQ(noMemory, 0);
    std::fclose(writeOnly);

    // Eight bytes from offset 4 of a six-byte file give "ef" and six zero bytes. LastFileSize
    // still holds the whole file's 6.
    u8* part = File_ReadPart(Path_InData("SUB\\SMALL.BIN"), 4, 8);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(LastFileSize, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(part), 8), std::string("ef\0\0\0\0\0\0", 8));
    OurMem_Free(&part, ERR_MEM_FREE);

    // An offset past the end still yields a zero-filled block of the requested length, with no
    // report.
    u8* beyond = File_ReadPart(Path_InData("SUB\\SMALL.BIN"), 100, 4);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(beyond), 4), std::string(4, '\0'));
    OurMem_Free(&beyond, ERR_MEM_FREE);
    EXPECT_EQ(SysWin_BoxCount(), 0);
    // The file was written as Sub/Small.bin, yet the lowercase name finds it.
    EXPECT_TRUE(File_Exists(Path_InData("sub\\small.bin")));
    EXPECT_FALSE(File_Exists(Path_InData("sub\\missing.bin")));
}

TEST_F(MemFileTest, MissingFilesAreReported)
{
    StartShell();
    TestKit_WriteFile(root + "/DATA/OTHER.BIN", "x");
    std::string path = Path_InData("NONE.BIN");
    EXPECT_EQ(File_ReadAll(path.c_str()), nullptr);
    ASSERT_EQ(SysWin_BoxCount(), 1);
    EXPECT_EQ(TestKit_BoxText(0).rfind("FILE\nERROR N\xB0" "10000001 (" + path + ") LINE:", 0), 0u);

    SilentErrors = 1;   // the bare last-error box of a part read still shows
    EXPECT_EQ(File_ReadPart(path.c_str(), 0, 4), nullptr);
    ASSERT_EQ(SysWin_BoxCount(), 2);
    EXPECT_EQ(TestKit_BoxText(1), "2, 2");
}

TEST_F(MemFileTest, PathBuildersShareOneBuffer)
{
    StartShell();
    const char* first = Path_InData("A.TXT");
    // Path_InData joins root, "/DATA", a backslash and the name.
    EXPECT_EQ(std::string(first), root + "/DATA\\A.TXT");
    Path_InBook("B.TXT");
    // first now shows the BOOK path, because both calls wrote to the same buffer.
    EXPECT_EQ(std::string(first), root + "/BOOK\\B.TXT");
    std::strcpy(LanguageCode, "ENG");
    // A localised path puts the language code as a directory just before the file name, after any
    // directories the name already has.
    EXPECT_EQ(std::string(Path_InDataLocalised("ECRANS\\START.TGA")),
              root + "/DATA\\ECRANS\\ENG\\START.TGA");
    EXPECT_EQ(std::string(Path_InDataLocalised("X.TGA")), root + "/DATA\\ENG\\X.TGA");
    EXPECT_EQ(std::string(Path_InSoundLocalised("A")), root + "/SOUND\\ENG\\A");
    LanguageCode[0] = 0;
    std::string tooLong(300, 'x');
    // A 300-character name is refused: the result is empty and one box reports it.
    EXPECT_STREQ(Path_InData(tooLong.c_str()), "");
    EXPECT_EQ(SysWin_BoxCount(), 1);
    EXPECT_EQ(Path_ProbeDiscDrive("E:\\"), 0);
}
