// The saved-games page over files of SAVINGS\: pages, rows, the new row and
// the order of the list.
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

#include "campaign/save.h"
#include "interface/savemenu.h"
#include "interface/slide.h"
#include "tests/interface/officefixture.h"
#include "tests/support/drawncheck.h"
#include "tools/frontset.h"

namespace fs = std::filesystem;

namespace {

// A file with only the title and date chunks: enough for the list.
void WriteSave(const std::string& path, const std::string& title, const std::string& date)
{
    std::vector<u8> bytes = {'V', '1', '.', '0', 0, 0, 0, 0};
    auto chunk = [&](u16 id, const std::string& text, u32 size) {
        u32 tag = 0x4B430000u | id;
        bytes.insert(bytes.end(), reinterpret_cast<u8*>(&tag), reinterpret_cast<u8*>(&tag) + 4);
        bytes.insert(bytes.end(), reinterpret_cast<u8*>(&size), reinterpret_cast<u8*>(&size) + 4);
        std::vector<u8> data(size, 0);
        std::memcpy(data.data(), text.data(), std::min<size_t>(text.size(), size - 1));
        bytes.insert(bytes.end(), data.begin(), data.end());
    };
    chunk(0x100, title, 128);
    if (!date.empty())
        chunk(0x1D0, date, 16);
    u32 end = 0x4B43FFFF;
    bytes.insert(bytes.end(), reinterpret_cast<u8*>(&end), reinterpret_cast<u8*>(&end) + 4);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class SaveMenuTest : public OfficeProgram {
protected:
    void MakeSaves(int count)
    {
        for (int i = 0; i < count; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "2000010100%04i", i % 10000);
            WriteSave(Root() + "/SAVINGS/G" + std::to_string(1000 + i) + ".sav",
                      "Game " + std::to_string(i), date);
        }
    }
};

}  // namespace

TEST_F(SaveMenuTest, PagesOpenOnTheLastAndSaveModeAddsANewRowUnderTheLimit)
{
    struct Row {
        int saves;
        i32 mode;
        i32 entries, pages, lastRows;
    } rows[] = {
        {17, SAVEMENU_LOAD, 17, 3, 1},
        {16, SAVEMENU_SAVE, 17, 3, 1},
        {0, SAVEMENU_LOAD, 0, 1, 0},
        {128, SAVEMENU_SAVE, 128, 16, 8},
        {129, SAVEMENU_LOAD, 128, 16, 8},
    };
    for (const Row& row : rows) {
        fs::remove_all(Root() + "/SAVINGS");
        MakeSaves(row.saves);
        EXPECT_EQ(SaveMenu_CountSaves(), row.saves);
        SaveMenu_Open(row.mode);
        EXPECT_EQ(SaveMenu_EntryCount(), row.entries) << row.saves;
        EXPECT_EQ(SaveMenu_PageCount(), row.pages) << row.saves;
        EXPECT_EQ(SaveMenu_CurrentPage(), row.pages - 1);
        EXPECT_EQ(SaveMenu_RowsOnPage(SaveMenu_CurrentPage()), row.lastRows) << row.saves;
        if (row.mode == SAVEMENU_SAVE && row.saves < 128) {
            EXPECT_STREQ(SaveMenu_Entry(row.entries - 1)->fileName, "");   // the new game
        }
        if (row.saves == 129) {   // the oldest is left out
            EXPECT_STREQ(SaveMenu_Entry(0)->title, "Game 1");
        }
        SaveMenu_Back();
    }
}

// Writing over a row keeps that game's file and its own date; with 128
// games there is no new row, so writing the last row makes no 129th file.
TEST_F(SaveMenuTest, ARewrittenRowKeepsItsFileAndDateEvenInAFullList)
{
    // The game rewritten bears a date the clock of the run is never at.
    struct Row {
        int saves;
        const char* date;
        i32 entry;
    } rows[] = {{3, "19990101120000", 0}, {128, "20991231235959", 127}};
    for (const Row& row : rows) {
        fs::remove_all(Root() + "/SAVINGS");
        MakeSaves(row.saves - 1);
        WriteSave(Root() + "/SAVINGS/MINE.SAV", "Mine", row.date);
        SaveMenu_Open(SAVEMENU_SAVE);
        ASSERT_EQ(SaveMenu_EntryCount(), row.saves == 128 ? 128 : row.saves + 1);
        const std::string name = SaveMenu_Entry(row.entry)->fileName;
        ASSERT_EQ(name, "MINE.SAV");
        Save_SetTitle(row.entry, "Rewritten");
        SaveMenu_WriteEntry(row.entry);
        EXPECT_EQ(SaveMenu_CountSaves(), row.saves);
        char title[128] = {}, kept[16] = {};
        std::string relative = "SAVINGS\\" + name;
        EXPECT_EQ(Save_ReadHeader(Path_InExeDir(relative.c_str()), title, kept, nullptr), 1) << name;
        EXPECT_STREQ(title, "Rewritten");
        EXPECT_STREQ(kept, row.date) << row.saves << " saves";
        SaveMenu_Back();
    }
}

TEST_F(SaveMenuTest, ListSortsByDateTextOrByLastWriteTime)
{
    WriteSave(Root() + "/SAVINGS/NEWER.SAV", "Newer", "20300101000000");
    WriteSave(Root() + "/SAVINGS/OLDER.SAV", "Older", "20000101000000");
    WriteSave(Root() + "/SAVINGS/NODATE.sav", "Undated", "");
    fs::last_write_time(Root() + "/SAVINGS/NODATE.sav",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 40));
    WriteSave(Root() + "/SAVINGS/other.txt", "Not a save", "19000101000000");
    std::vector<SaveListEntry> entries(SAVE_LIST_ENTRIES);
    ASSERT_EQ(SaveMenu_ListSaves(entries.data()), 3);
    EXPECT_STREQ(entries[0].title, "Undated");
    EXPECT_STREQ(entries[1].title, "Older");
    EXPECT_STREQ(entries[2].title, "Newer");
    EXPECT_STREQ(entries[2].key, "20300101000000");
    EXPECT_EQ(std::memcmp(entries[1].header, "V1.0", 4), 0);
}

// The row for a new save has no title: the book picture marks it with a
// quill at the right end of the page's first row, which is the new row when
// the page holds no game. It stands out of the page, and a game's title
// written on that row leaves it whole.
TEST_F(SaveMenuTest, TheFirstRowWearsTheNewSaveMarkThatNoTitleCovers)
{
    const i32 bookTop = FrontSet_Book().height - OfficePanelHeight;   // the panel's row 0 in the book
    const i32 x0 = i32{FRONTSET_QUILL_X} - SLIDE_EDGE_WIDTH, y0 = FRONTSET_QUILL_Y - bookTop;
    const i32 rowTop = 20, rowHeight = 40;   // the page's first row
    ASSERT_GE(y0, rowTop);
    ASSERT_LE(y0 + FRONTSET_QUILL_H, rowTop + rowHeight);
    auto quill = [&] {
        std::vector<u16> pixels;
        for (i32 y = y0; y < y0 + FRONTSET_QUILL_H; ++y)
            for (i32 x = x0; x < x0 + FRONTSET_QUILL_W; ++x)
                pixels.push_back(PanelPixel(x, y));
        return pixels;
    };
    fs::remove_all(Root() + "/SAVINGS");
    SaveMenu_Open(SAVEMENU_SAVE);
    ASSERT_EQ(SaveMenu_EntryCount(), 1);
    ASSERT_EQ(SaveMenu_RowsOnPage(SaveMenu_CurrentPage()), 1);
    std::vector<u16> alone = quill();
    // The page's parchment: the commonest colour of the first row.
    std::vector<u16> row;
    for (i32 y = rowTop; y < rowTop + rowHeight; ++y)
        for (i32 x = 0; x < OfficePanelWidth; ++x)
            row.push_back(PanelPixel(x, y));
    u16 page = drawncheck::Body(row, 0x7C1F);
    int marked = 0;
    for (u16 c : alone)
        marked += drawncheck::Contrast(c, page) >= 3.0;
    EXPECT_GE(marked * 100, static_cast<int>(alone.size()) * 15) << marked << " pixels of the mark stand out";
    SaveMenu_Back();

    fs::remove_all(Root() + "/SAVINGS");
    MakeSaves(7);
    const std::string longest(sizeof(SaveListEntry::title) - 1, 'W');
    WriteSave(Root() + "/SAVINGS/G0000.sav", longest, "19990101000000");
    SaveMenu_Open(SAVEMENU_LOAD);
    ASSERT_EQ(SaveMenu_CurrentPage(), 0);
    ASSERT_EQ(SaveMenu_Entry(0)->title, longest);
    EXPECT_EQ(quill(), alone) << "the first row's title reaches the mark";
    SaveMenu_Back();
}
