/*
 * Creates the program's base tree under root: the folders in Folders, the main settings file, the
 * program icon and the arrow cursor, each passed to a writer that turns a plain structure into
 * bytes. ShellSet_Generate runs every step even after one fails and folds the results into one
 * flag, so any failure is reported while the rest still gets written.
 */
#include "tools/shellset.h"

#include "tools/campaignset.h"
#include "tools/dataset.h"
#include "tools/iconwriter.h"
#include "tools/iniwriter.h"

// Folder names as the game writes them; where the game spells one folder in
// two ways the files are found through the case-insensitive lookup.
static const char* const Folders[] = {
    "DATA\\CRK", "DATA\\Cursors", "PRM\\MISSIONS", "SOUND", "INTRO", "SAVINGS", "BOOK",
};

// Only the four last-mission values are computed, each asked of the campaign set by its
// three-letter nation code when the document is built; every other value is fixed text.
static IniDocument MainSettings()
{
    return {
        {"FILE",
         {{"NATIONNUMBER", "4"},
          {"BOARDINGTYPE", "1"},
          {"LASTMISSIONRED", std::to_string(CampaignSet_LastMission("RED"))},
          {"LASTMISSIONBLUE", std::to_string(CampaignSet_LastMission("BLU"))},
          {"LASTMISSIONYELLOW", std::to_string(CampaignSet_LastMission("YEL"))},
          {"LASTMISSIONORANGE", std::to_string(CampaignSet_LastMission("ORA"))}}},
        {"AUDIOTRACK", {{"OFFSETTRACK", "0"}}},
        {"TEST",
         {{"INTRO", "ZIZEZEDO.AVI"},
          {"WINDDIR", "4"},
          {"WINDFORCE", "200"},
          {"LENGTHBETWEENBOATS", "40"},
          {"GAMEOVER", "YES"}}},
        {"GENERAL", {{"LANGUAGE", "ENGLISH"}}},
        {"SOUND", {{"CD_VOLUME", "32767"}, {"SFX_VOLUME", "200"}, {"VOICE_VOLUME", "200"}}},
    };
}

// A small ship under sail on a blue square.
static IconImage ShipIcon()
{
    // The hull rows 22 to 26 lose one pixel at each end per row: row 22 spans columns 6 to 25, row
    // 26 columns 10 to 21.
    IconImage image = {32, 32, std::vector<uint32_t>(32 * 32, 0xFF2060C0)};
    auto set = [&](int x, int y, uint32_t colour) { image.pixels[y * 32 + x] = colour; };
    for (int y = 22; y < 27; ++y)
        for (int x = 6 + (y - 22); x < 26 - (y - 22); ++x)
            set(x, y, 0xFF704010);
    for (int y = 4; y < 22; ++y)
        set(16, y, 0xFF503010);
    // The sail widens by one column every two rows from the mast's right side: row 6 covers
    // columns 17 to 19, row 19 covers columns 17 to 26.
    for (int y = 6; y < 20; ++y)
        for (int x = 17; x < 17 + (y - 5) / 2 + 3; ++x)
            set(x, y, 0xFFF0F0E0);
    return image;
}

// The classic arrow: black outline, white inside, hot spot at the tip.
static IconImage ArrowImage()
{
    IconImage image = {32, 32, std::vector<uint32_t>(32 * 32, 0)};
    for (int y = 0; y < 17; ++y) {
        // Rows 0 to 11 widen by one, so row 11 is 12 wide. Rows 12 to 16 then narrow by two, so
        // row 12 is 10 wide and row 16 is 2. The tip is the single pixel of row 0 at column 0.
        int width = y < 12 ? y + 1 : 12 - (y - 11) * 2;
        for (int x = 0; x < width && x < 12; ++x) {
            // Each row's first and last pixel and all of row 16 are black, which outlines the
            // shape; everything outside the shape stays 0.
            bool edge = x == 0 || x == width - 1 || y == 16;
            image.pixels[y * 32 + x] = edge ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return image;
}

bool ShellSet_Generate(const std::string& root)
{
    bool ok = true;
    for (const char* folder : Folders)
        ok &= DataSet_MakeDir(root, folder);
    ok &= IniWriter_Write(root, "ZIZEZEDO.INI", MainSettings());
    ok &= DataSet_WriteFile(root, "ZIZEZEDO.ICO", IconWriter_Icon(ShipIcon(), ICON_DEPTH_32));
    ok &= DataSet_WriteFile(root, "DATA\\Cursors\\ARROW.CUR",
                            IconWriter_Cursor(ArrowImage(), ICON_DEPTH_1, 0, 0));
    return ok;
}
