// Saved games through the program's own keys and pages: the quick-save keys
// at sea, the office's list loading a game, and a damaged file refused there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interface/office.h"
#include "interface/slide.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tools/frontset.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the data of the first chunk with that id lies, 0 when there is none.
size_t ChunkAt(const std::vector<unsigned char>& file, unsigned id)
{
    for (size_t at = 8; at + 8 <= file.size();) {
        unsigned tag = file[at] | file[at + 1] << 8;
        if (tag == 0xFFFF)
            break;
        size_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                      static_cast<size_t>(file[at + 7]) << 24;
        if (tag == id && at + 8 + size <= file.size())
            return at + 8;
        at += 8 + size;
    }
    return 0;
}

std::string ChunkText(const std::vector<unsigned char>& file, unsigned id)
{
    size_t at = ChunkAt(file, id);
    return at ? reinterpret_cast<const char*>(&file[at]) : "";
}

// PLAY, then the office's "Load a game" (its fourth item).
const char OpenLoadPage[] =
    "500 key SPACE down\n520 key SPACE up\n1500 move 280 244\n1600 click 280 244\n"
    "4000 move 276 383\n4100 click 276 383\n";

// Escape at sea, then the in-game menu's "Save the game" (its second item).
const char OpenSavePage[] =
    "2000 key ESCAPE down\n2020 key ESCAPE up\n3000 move 276 287\n3100 click 276 287\n";

// A click on a row of the page at ms, then the keys that edit its title:
// backspaces (one a key stroke) and the typed text.
std::string EditRow(int ms, int row, int backspaces, const std::string& text)
{
    int y = 215 + row * 40;
    std::string script = std::to_string(ms) + " move 276 " + std::to_string(y) + "\n" +
                         std::to_string(ms + 100) + " click 276 " + std::to_string(y) + "\n";
    int at = ms + 500;
    for (int k = 0; k < backspaces; ++k, at += 40)
        script += std::to_string(at) + " key BACKSPACE down\n" + std::to_string(at + 20) + " key BACKSPACE up\n";
    if (!text.empty())
        script += std::to_string(at) + " type " + text + "\n";
    return script;
}

std::string Press(int ms, const char* key)
{
    return std::to_string(ms) + " key " + key + " down\n" + std::to_string(ms + 20) + " key " + key + " up\n";
}

}  // namespace

// 'S' writes a new file each time, 's' a first one and then replaces it:
// the headless clock names the title and the date.
TEST(EndToEndSave, QuickSaveKeysWriteANewFileOrReplaceTheirOwn)
{
    struct Run {
        const char* name;
        const char* script;
        size_t files;
        const char* title;
        const char* date;
    } runs[] = {
        {"S", "4000 char S\n", 1, "01/01/2000 00:00:04", "20000101000004"},
        {"SS", "4000 char S\n7000 char S\n", 2, nullptr, nullptr},
        {"ss", "4000 char s\n7000 char s\n", 1, "01/01/2000 00:00:07", "20000101000007"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::string dir = CopyOfGameData(std::string("e2e_save_") + run.name);
        std::string script = WriteScript(dir, run.script);
        ASSERT_EQ(RunInside(dir, "--until 7500 --script " + script + " --boxes " + dir +
                                     "/boxes.txt /RB"),
                  0);
        std::vector<std::string> saves = SavesIn(dir);
        ASSERT_EQ(saves.size(), run.files);
        for (const std::string& name : saves) {
            EXPECT_EQ(name.substr(0, 4), "____");
            EXPECT_EQ(name.substr(name.size() - 4), ".SAV");
            EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 4), name.size() - 4) << name;
        }
        if (run.title) {
            std::vector<unsigned char> file = FileBytes(dir + "/SAVINGS/" + saves[0]);
            ASSERT_GT(file.size(), 8u);
            EXPECT_EQ(std::memcmp(file.data(), "V1.0", 4), 0);
            EXPECT_EQ(ChunkText(file, 0x100), run.title);
            EXPECT_EQ(ChunkText(file, 0x1D0), run.date);
        }
        for (const std::string& line : TestKit_ReadLines(dir + "/boxes.txt"))
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
}

// A quick save copied beside a damaged one: the office's list shows both;
// the damaged row gives one report naming its file and leaves the page, the
// good one starts the mission at sea with its game.
TEST(EndToEndSave, TheOfficeListRefusesADamagedFileAndLoadsAGoodOne)
{
    std::string first = CopyOfGameData("e2e_save_source");
    std::string script = WriteScript(first, "4000 char S\n");
    ASSERT_EQ(RunInside(first, "--until 4500 --script " + script + " /RB"), 0);
    std::vector<std::string> saves = SavesIn(first);
    ASSERT_EQ(saves.size(), 1u);
    std::vector<unsigned char> good = FileBytes(first + "/SAVINGS/" + saves[0]);

    std::string dir = CopyOfGameData("e2e_save_load");
    fs::create_directories(dir + "/SAVINGS");
    // The damaged copy, cut short, is dated earlier, so it is the first row.
    std::vector<unsigned char> damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    size_t date = ChunkAt(damaged, 0x1D0);
    ASSERT_NE(date, 0u);
    std::memcpy(&damaged[date], "20000101000001", 14);
    std::ofstream(dir + "/SAVINGS/BADX1.SAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<long>(damaged.size()));
    std::ofstream(dir + "/SAVINGS/" + saves[0], std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<long>(good.size()));

    // Row 0 (the damaged file), then row 1 (the good one).
    std::string walk = std::string(OpenLoadPage) + "9000 move 276 215\n9100 click 276 215\n" +
                       "11000 move 276 255\n11100 click 276 255\n" +
                       "13000 key SPACE down\n13020 key SPACE up\n";
    std::string path = WriteScript(dir, walk);
    ASSERT_EQ(RunInside(dir, "--until 16000 --script " + path + " --boxes " + dir +
                                 "/boxes.txt --state-dump " + dir + "/dump.txt"),
              0);
    std::vector<std::string> boxes = TestKit_ReadLines(dir + "/boxes.txt");
    int reports = 0;
    for (const std::string& line : boxes)
        if (line.find("10000020") != std::string::npos) {
            ++reports;
            EXPECT_NE(line.find("BADX1.SAV"), std::string::npos) << line;
        }
    EXPECT_EQ(reports, 1);
    // The loaded game is at sea, its ticks going on from the saved ones (a
    // game started afresh at 11 s would count fewer by the end).
    size_t counter = ChunkAt(good, 0x400);
    ASSERT_NE(counter, 0u);
    int savedTick = good[counter] | good[counter + 1] << 8;
    ASSERT_GT(savedTick, 50);
    std::vector<DumpRecord> frame = DumpRead_Lines(dir + "/dump.txt", "frame");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_GT(frame[0].Int("F"), savedTick + 40);
    EXPECT_GT(DumpRead_Lines(dir + "/dump.txt", "boat").size(), 0u);
}

// The in-game menu's save page: a title typed on the new row names the file
// after it and says "Game saved"; the same row saved again under another
// title keeps its file; Escape while the title is typed leaves it as it was.
TEST(EndToEndSave, TheMenuSavePageWritesTypedTitlesIntoTheirOwnFiles)
{
    const std::string harbour = std::string(OpenSavePage) + EditRow(6000, 0, 0, "HARBOUR") + Press(6800, "ENTER");
    struct Run {
        const char* name;
        std::string script;
        const char* title;
        int gameSaved;   // "Game saved" boxes
    } runs[] = {
        {"typed", harbour, "HARBOUR", 1},
        {"again", harbour + EditRow(8000, 0, 7, "TIDE") + Press(9200, "ENTER"), "TIDE", 2},
        {"escape", harbour + EditRow(8000, 0, 2, "XY") + Press(9200, "ESCAPE"), "HARBOUR", 1},
    };
    std::string firstName;
    std::vector<unsigned char> firstFile;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::string dir = CopyOfGameData(std::string("e2e_menusave_") + run.name);
        ASSERT_EQ(RunInside(dir, "--until 10500 --script " + WriteScript(dir, run.script) + " --boxes " + dir +
                                     "/boxes.txt /RB"),
                  0);
        std::vector<std::string> saves = SavesIn(dir);
        ASSERT_EQ(saves.size(), 1u);
        const std::string& name = saves[0];
        EXPECT_EQ(name.substr(0, 4), "HARB");
        EXPECT_EQ(name.substr(name.size() - 4), ".SAV");
        std::vector<unsigned char> file = FileBytes(dir + "/SAVINGS/" + name);
        ASSERT_GT(file.size(), 8u);
        EXPECT_EQ(ChunkText(file, 0x100), run.title);
        if (firstName.empty()) {
            firstName = name;
            firstFile = file;
        } else {
            EXPECT_EQ(name, firstName);
        }
        if (std::string(run.name) == "escape") {
            EXPECT_TRUE(file == firstFile) << "the escaped title changed the file";
        }
        int saved = 0;
        for (const std::string& line : TestKit_ReadLines(dir + "/boxes.txt")) {
            saved += line.find("Game saved") != std::string::npos;
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        }
        EXPECT_EQ(saved, run.gameSaved);
    }
}

// A title takes the characters that share their numbers with Delete, Left
// and Right ('.', '%' and the apostrophe), while those keys still edit it:
// the x typed last goes again. The mission cannot end during the run.
TEST(EndToEndSave, ATitleTakesEveryTypedCharacterAndTheEditingKeysStillEdit)
{
    std::string dir = CopyOfGameData("e2e_menusave_marks");
    SwitchGameOverOff(dir);
    KeepMissionOpen(dir);
    std::string script = std::string(OpenSavePage) + EditRow(6000, 0, 0, "Mr. d'Or 5%x") +
                         Press(6800, "LEFT") + Press(6900, "LEFT") + Press(7000, "RIGHT") +
                         Press(7100, "DELETE") + Press(7200, "ENTER");
    ASSERT_EQ(RunInside(dir, "--until 8000 --script " + WriteScript(dir, script) + " /RB"), 0);
    std::vector<std::string> saves = SavesIn(dir);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].substr(0, 4), "Mr__");
    EXPECT_EQ(ChunkText(FileBytes(dir + "/SAVINGS/" + saves[0]), 0x100), "Mr. d'Or 5%");
}

namespace {

// Dark text pixels (titles, the "no save" line) in each of the page's eight
// rows, from a screenshot; the quill the book picture shows at the end of
// the first row is no text.
std::vector<int> RowTextPixels(const std::string& png)
{
    TestImage shot;
    std::vector<int> rows(8, -1);
    if (!TestKit_ReadPng(png, &shot))
        return rows;
    const int quillX = int{SLIDE_EDGE_X} + FRONTSET_QUILL_X;
    const int quillY = PANEL_BOTTOM - FrontSet_Book().height + FRONTSET_QUILL_Y;
    for (int r = 0; r < 8; ++r) {
        rows[r] = 0;
        for (int y = 200 + r * 40; y < 230 + r * 40; ++y)
            for (int x = 110; x < 460; ++x) {
                if (x >= quillX && x < quillX + FRONTSET_QUILL_W && y >= quillY && y < quillY + FRONTSET_QUILL_H)
                    continue;
                const unsigned char* p = &shot.rgb[(y * 800 + x) * 3];
                rows[r] += p[0] < 90 && p[1] < 90 && p[2] < 90;
            }
    }
    return rows;
}

// count copies of one quick save in dir's SAVINGS, each dated a second
// apart.
void PutSaves(const std::string& dir, const std::vector<unsigned char>& save, int count)
{
    fs::create_directories(dir + "/SAVINGS");
    for (int k = 0; k < count; ++k) {
        std::vector<unsigned char> file = save;
        size_t date = ChunkAt(file, 0x1D0);
        ASSERT_NE(date, 0u);
        std::string two = std::to_string(k / 10) + std::to_string(k % 10);
        std::memcpy(&file[date], ("200001010001" + two).c_str(), 14);
        std::string name = "PAGE" + two + ".SAV";
        std::ofstream(dir + "/SAVINGS/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    }
}

}  // namespace

// The page opens on its last page: with 17 saves the load page's third page
// shows one row; with 16 in save mode the third page holds only the new
// row, which writes a 17th file; with no save the fourth row (row 3) says so.
TEST(EndToEndSave, ThePagesOpenOnTheLastPageWithItsOwnRows)
{
    std::string first = CopyOfGameData("e2e_pages_source");
    ASSERT_EQ(RunInside(first, "--until 4500 --script " + WriteScript(first, "4000 char S\n") + " /RB"), 0);
    std::vector<std::string> saves = SavesIn(first);
    ASSERT_EQ(saves.size(), 1u);
    std::vector<unsigned char> save = FileBytes(first + "/SAVINGS/" + saves[0]);

    struct Run {
        const char* name;
        int saves;
        bool saveMode;
        int textRow;   // the one row with text, -1 none
    } runs[] = {{"load17", 17, false, 0}, {"save16", 16, true, -1}, {"none", 0, false, 3}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::string dir = CopyOfGameData(std::string("e2e_pages_") + run.name);
        PutSaves(dir, save, run.saves);
        std::string shot = dir + "/page.png";
        std::string script = run.saveMode ? OpenSavePage : OpenLoadPage;
        ASSERT_EQ(RunInside(dir, "--until 8000 --script " + WriteScript(dir, script) + " --screenshot " + shot +
                                     (run.saveMode ? " /RB" : "")),
                  0);
        std::vector<int> rows = RowTextPixels(shot);
        for (int r = 0; r < 8; ++r)
            if (r == run.textRow)
                EXPECT_GT(rows[r], 20) << "row " << r;
            else
                EXPECT_EQ(rows[r], 0) << "row " << r;
        if (run.saveMode) {
            // Row 0 of the page it opens on is the new row: saving there adds a file.
            std::string typed = script + EditRow(6000, 0, 0, "NEWROW") + Press(6800, "ENTER");
            ASSERT_EQ(RunInside(dir, "--until 8000 --script " + WriteScript(dir, typed) + " /RB"), 0);
            std::vector<std::string> after = SavesIn(dir);
            EXPECT_EQ(after.size(), 17u);
            int newRow = 0;
            for (const std::string& name : after)
                newRow += name.rfind("NEWR", 0) == 0;
            EXPECT_EQ(newRow, 1);
        }
    }
}

namespace {

// A copy where only the game draws and nothing sounds: all nations at peace,
// no gull animation, no music track.
std::string QuietCopy(const std::string& name)
{
    std::string dir = CopyOfGameData(name);
    MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
    for (const char* side : {"W", "E", "N", "S"})
        fs::remove(dir + "/DATA/Ani_Ter/Mouet_" + side + ".ANM");
    for (const auto& e : fs::directory_iterator(dir + "/MUSIC"))
        fs::remove(e.path());
    return dir;
}

// The saved tick counter of a save.
int SavedTick(const std::vector<unsigned char>& file)
{
    size_t at = ChunkAt(file, 0x400);
    return at ? file[at] | file[at + 1] << 8 : -1;
}

}  // namespace

// A game saved at 4 s and loaded from the office's page goes on draw for
// draw: saved at the original's second save's tick it writes the same bytes
// but for the title, the date and the dashboard's words, and two such loads
// draw the same picture.
TEST(EndToEndSave, ALoadedGameGoesOnAsTheOriginalDid)
{
    std::string original = QuietCopy("e2e_continue_original");
    ASSERT_EQ(RunInside(original, "--until 7500 --script " +
                                      WriteScript(original, "2000 char d\n4000 char S\n7000 char S\n") + " /M /RB"),
              0);
    std::vector<std::string> saves = SavesIn(original);
    ASSERT_EQ(saves.size(), 2u);
    std::vector<unsigned char> files[2] = {FileBytes(original + "/SAVINGS/" + saves[0]),
                                           FileBytes(original + "/SAVINGS/" + saves[1])};
    if (SavedTick(files[0]) > SavedTick(files[1]))
        std::swap(files[0], files[1]);

    // The game loaded by 8.1 s counts its tick 109 (the original's at 7 s) at 11 s.
    const std::string walk = std::string(OpenLoadPage) + "7000 move 276 215\n7100 click 276 215\n" +
                             "8000 move 400 300\n9000 char d\n11000 char S\n";
    std::vector<unsigned char> again, shots[2];
    for (int k = 0; k < 2; ++k) {
        std::string loaded = QuietCopy("e2e_continue_loaded" + std::to_string(k));
        fs::create_directories(loaded + "/SAVINGS");
        std::ofstream(loaded + "/SAVINGS/FIRST.SAV", std::ios::binary)
            .write(reinterpret_cast<const char*>(files[0].data()), static_cast<long>(files[0].size()));
        ASSERT_EQ(RunInside(loaded, "--until 11500 --script " + WriteScript(loaded, walk) + " --screenshot " +
                                        loaded + "/shot.png /M"),
                  0);
        shots[k] = FileBytes(loaded + "/shot.png");
        for (const std::string& name : SavesIn(loaded))
            if (name != "FIRST.SAV")
                again = FileBytes(loaded + "/SAVINGS/" + name);
    }
    ASSERT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "two loads drew different pictures";
    ASSERT_FALSE(again.empty());
    ASSERT_EQ(SavedTick(again), SavedTick(files[1]));
    ASSERT_EQ(again.size(), files[1].size());
    // Chunk by chunk, but for the title, the date and the dashboard's words.
    for (size_t at = 8; at + 8 <= again.size();) {
        unsigned tag = again[at] | again[at + 1] << 8;
        if (tag == 0xFFFF)
            break;
        size_t size = again[at + 4] | again[at + 5] << 8 | again[at + 6] << 16 |
                      static_cast<size_t>(again[at + 7]) << 24;
        ASSERT_LE(at + 8 + size, again.size());
        if (tag != 0x100 && tag != 0x1D0) {
            std::vector<size_t> differ;
            for (size_t i = 0; i < size; ++i) {
                bool dashboard = tag == 0x110 && ((i >= 83536 && i < 83540) || (i >= 83936 && i < 84624));
                if (!dashboard && again[at + 8 + i] != files[1][at + 8 + i])
                    differ.push_back(i);
            }
            EXPECT_TRUE(differ.empty()) << "chunk " << std::hex << tag << std::dec << ": " << differ.size()
                                        << " bytes differ, the first at " << (differ.empty() ? 0 : differ[0]);
        }
        at += 8 + size;
    }
}
