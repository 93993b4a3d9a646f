/*
 * Builds the paths of the settings file and the data files in fixed-size blocks, reads the
 * start-up settings from the settings file with defaults, and chooses the gameplay file by
 * difficulty. Config_Init fills in defaults and allocates the blocks first, then writes the
 * settings path beside the program. After Path_Init it writes the data paths under DataDirs.data
 * and then reads the settings. Config_Free releases the blocks.
 */
#include "engine/config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/err.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "platform/sysfile.h"
#include "platform/sysprofile.h"

ConfigPathSet ConfigPaths = {};
i32 OffsetTrack = 0;
i32 NationNumber = 2;
i32 BoardingType = 1;
i32 LastMissionTable[5] = {};
char IntroVideoName[40] = "";
i32 DifficultyLevel = 1;

// These are the nine path blocks that Config_Init allocates and Config_Free releases. Settings is
// the only one not listed in DataFileNames, because its path is written beside the program.
static char** const ConfigBlocks[] = {
    &ConfigPaths.settings, &ConfigPaths.customMissions, &ConfigPaths.terrainBanks,
    &ConfigPaths.book,     &ConfigPaths.boatTypes,      &ConfigPaths.prices,
    &ConfigPaths.gameplay, &ConfigPaths.towns,          &ConfigPaths.boarding,
};

struct DataFileName {
    char** path;
    const char* name;
};

// In the order they are written.
static const DataFileName DataFileNames[] = {
    {&ConfigPaths.customMissions, "CRK\\MISCUSTO.INI"},
    {&ConfigPaths.terrainBanks, "CRK\\BANKS.CRK"},
    {&ConfigPaths.book, "CRK\\BOOK.CRK"},
    {&ConfigPaths.boatTypes, "CRK\\BOATS.CRK"},
    {&ConfigPaths.prices, "CRK\\PRICE.CRK"},
    {&ConfigPaths.gameplay, "CRK\\GAMEPLAY.CRK"},
    {&ConfigPaths.towns, "CRK\\TOWNS.CRK"},
    {&ConfigPaths.boarding, "CRK\\ABO.CRK"},
};

static void WritePath(char* block, const char* dir, const char* separator, const char* name)
{
    if (!block)
        return;
    int length = std::snprintf(block, CONFIG_PATH_SIZE, "%s%s%s", dir, separator, name);
    if (length < 0 || length >= static_cast<int>(CONFIG_PATH_SIZE))
        block[0] = 0;   // a cut path would name another file
}

int Config_IsPlainName(const char* name)
{
    if (!name || !*name)
        return 0;
    for (const char* c = name; *c; ++c) {
        bool plain = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') ||
                     (*c >= '0' && *c <= '9') || *c == '_' || *c == '-';
        if (!plain)
            return 0;
    }
    return 1;
}

// Splits at the first dot, and each side must be plain: "ZIZEZEDO.AVI" passes, while ".AVI",
// "A.B.AVI" and "..\X.AVI" fail. A base too long for the 40-byte buffer also fails.
int Config_IsPlainFileName(const char* name)
{
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    if (!dot)
        return Config_IsPlainName(name);
    char base[sizeof IntroVideoName];
    size_t length = static_cast<size_t>(dot - name);
    if (length >= sizeof base)
        return 0;
    std::memcpy(base, name, length);
    base[length] = 0;
    return Config_IsPlainName(base) && Config_IsPlainName(dot + 1);
}

static const char DefaultIntroVideo[] = "ZIZEZEDO.AVI";

static void SetStartupDefaults()
{
    OffsetTrack = 0;
    NationNumber = 2;
    BoardingType = 1;
    const i32 lastMissions[5] = {12, 12, 0, 8, 8};
    std::memcpy(LastMissionTable, lastMissions, sizeof LastMissionTable);
    std::snprintf(IntroVideoName, sizeof IntroVideoName, "%s", DefaultIntroVideo);
    DifficultyLevel = 1;
}

// The intro's name is put after "INTRO\" to make a path.
static void ReadIntroVideoName(const char* file)
{
    SysProfile_GetString("TEST", "INTRO", DefaultIntroVideo, IntroVideoName,
                         sizeof IntroVideoName, file);
    // A rejected name is reported and replaced by the default, so the text put after "INTRO\" is
    // always a plain file name.
    if (Config_IsPlainFileName(IntroVideoName))
        return;
    Err_ReportDetail(ERR_SETTING_NAME, IntroVideoName, ERR_HERE);
    std::snprintf(IntroVideoName, sizeof IntroVideoName, "%s", DefaultIntroVideo);
}

static void ReadStartupSettings()
{
    const char* file = ConfigPaths.settings ? ConfigPaths.settings : "";
    // A disc holds at most 99 tracks: a larger shift names none of them, and
    // the sums with a track number stay far from overflowing.
    OffsetTrack = std::clamp(SysProfile_GetInt("AUDIOTRACK", "OFFSETTRACK", 0, file),
                             i32{-CONFIG_OFFSET_TRACK_LIMIT}, i32{CONFIG_OFFSET_TRACK_LIMIT});
    // LastMissionTable[2] is not read here and keeps the 0 set by SetStartupDefaults.
    NationNumber = SysProfile_GetInt("FILE", "NATIONNUMBER", 2, file);
    BoardingType = SysProfile_GetInt("FILE", "BOARDINGTYPE", 1, file);
    LastMissionTable[0] = SysProfile_GetInt("FILE", "LASTMISSIONRED", 12, file);
    LastMissionTable[1] = SysProfile_GetInt("FILE", "LASTMISSIONBLUE", 12, file);
    LastMissionTable[3] = SysProfile_GetInt("FILE", "LASTMISSIONYELLOW", 8, file);
    LastMissionTable[4] = SysProfile_GetInt("FILE", "LASTMISSIONORANGE", 8, file);
    ReadIntroVideoName(file);
}

int Config_Init()
{
    SetStartupDefaults();
    // The blocks are allocated before any step can return 0, and Config_Free checks each one for
    // null.
    for (char** block : ConfigBlocks)
        *block = static_cast<char*>(OurMem_Alloc(CONFIG_PATH_SIZE, ERR_MEM_ALLOC));
    char modulePath[1024];
    char programDir[1024];
    if (!SysFile_ModulePath(modulePath, sizeof modulePath) ||
        !Path_DirectoryOf(modulePath, programDir, sizeof programDir))
        return 0;
    // Drops the directory's final separator, because WritePath adds "\\" itself.
    programDir[std::strlen(programDir) - 1] = 0;   // without its final separator
    WritePath(ConfigPaths.settings, programDir, "\\", "ZIZEZEDO.INI");
    // Path_Init must come before the data paths, which start with DataDirs.data; the settings path
    // needs only the program directory.
    if (!Path_Init())
        return 0;   // reported; data files are never looked for beside the working directory
    for (const DataFileName& entry : DataFileNames)
        WritePath(*entry.path, DataDirs.data, "", entry.name);
    ReadStartupSettings();
    Config_SetDifficulty(1);
    return 1;
}

// Levels outside 0..2 change nothing. Otherwise the character five from the end of the gameplay
// path is replaced. With CRK\GAMEPLAY.CRK, level 0 keeps 'Y', level 1 gives GAMEPLA2.CRK and level
// 2 gives GAMEPLA3.CRK, so Config_Init's call leaves GAMEPLA2.CRK.
void Config_SetDifficulty(i32 level)
{
    static const char LevelChars[] = {'Y', '2', '3'};
    if (level < 0 || level > 2)
        return;
    DifficultyLevel = level;
    char* path = ConfigPaths.gameplay;
    size_t length = path ? std::strlen(path) : 0;
    if (length >= 5)
        path[length - 5] = LevelChars[level];
}

void Config_Free()
{
    Path_Free();
    for (char** block : ConfigBlocks)
        if (*block)
            OurMem_Free(block, ERR_MEM_FREE);
}
