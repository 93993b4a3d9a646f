#include "engine/config.h"

#include <cstdio>
#include <cstring>

#include "engine/ourmem.h"
#include "engine/path.h"
#include "platform/sysfile.h"
#include "platform/sysprofile.h"

ConfigPathSet ConfigPaths = {};
i32 OffsetTrack = 0;
i32 NationNumber = 2;
i32 BoardingType = 1;
i32 LastMission[5] = {};
char IntroVideoName[40] = "";
i32 DifficultyLevel = 1;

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

static void ReadStartupSettings()
{
    const char* file = ConfigPaths.settings ? ConfigPaths.settings : "";
    OffsetTrack = SysProfile_GetInt("AUDIOTRACK", "OFFSETTRACK", 0, file);
    NationNumber = SysProfile_GetInt("FILE", "NATIONNUMBER", 2, file);
    BoardingType = SysProfile_GetInt("FILE", "BOARDINGTYPE", 1, file);
    LastMission[0] = SysProfile_GetInt("FILE", "LASTMISSIONRED", 12, file);
    LastMission[1] = SysProfile_GetInt("FILE", "LASTMISSIONBLUE", 12, file);
    LastMission[3] = SysProfile_GetInt("FILE", "LASTMISSIONYELLOW", 8, file);
    LastMission[4] = SysProfile_GetInt("FILE", "LASTMISSIONORANGE", 8, file);
    SysProfile_GetString("TEST", "INTRO", "ZIZEZEDO.AVI", IntroVideoName, sizeof IntroVideoName,
                         file);
}

int Config_Init()
{
    for (char** block : ConfigBlocks)
        *block = static_cast<char*>(OurMem_Alloc(CONFIG_PATH_SIZE, ERR_MEM_ALLOC));
    char modulePath[1024];
    char programDir[1024];
    if (!SysFile_ModulePath(modulePath, sizeof modulePath) ||
        !Path_DirectoryOf(modulePath, programDir, sizeof programDir))
        return 0;
    programDir[std::strlen(programDir) - 1] = 0;   // without its final separator
    WritePath(ConfigPaths.settings, programDir, "\\", "ZIZEZEDO.INI");
    if (!Path_Init())
        return 0;   // reported; data files are never looked for beside the working directory
    for (const DataFileName& entry : DataFileNames)
        WritePath(*entry.path, DataDirs.data, "", entry.name);
    ReadStartupSettings();
    Config_SetDifficulty(1);
    return 1;
}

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
