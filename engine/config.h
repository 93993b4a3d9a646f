// Where the settings and data files are, the start-up settings, and the
// difficulty, which is chosen by rewriting one character of the game-play
// file's name.
#pragma once

#include "platform/systypes.h"

enum : u32 { CONFIG_PATH_SIZE = 1024 };

struct ConfigPathSet {
    char* settings;        // the main settings file "ZIZEZEDO.INI" beside the program
    char* customMissions;  // DATA\CRK\MISCUSTO.INI
    char* terrainBanks;    // DATA\CRK\BANKS.CRK
    char* book;            // DATA\CRK\BOOK.CRK
    char* boatTypes;       // DATA\CRK\BOATS.CRK
    char* prices;          // DATA\CRK\PRICE.CRK
    char* gameplay;        // DATA\CRK\GAMEPLAY.CRK, one character set by the difficulty
    char* towns;           // DATA\CRK\TOWNS.CRK
    char* boarding;        // DATA\CRK\ABO.CRK
};

extern ConfigPathSet ConfigPaths;

// Start-up settings of the main settings file.
extern i32 OffsetTrack;          // added to every CD track played
enum : i32 { CONFIG_OFFSET_TRACK_LIMIT = 99 };   // OFFSETTRACK is kept within +-99
extern i32 NationNumber;         // nations the campaign offers
extern i32 BoardingType;         // from 2 on a town's ABOTYPE key is read
extern i32 LastMissionTable[5];  // by nation number - 1 (red, blue, green, yellow, orange)
extern char IntroVideoName[40];  // the main menu's intro video under "INTRO"
extern i32 DifficultyLevel;      // 0 easy, 1 middle, 2 hard

// A setting that names a file or folder is used only when it is a plain
// name; otherwise this is reported (with the value) and the default taken.
enum : u32 { ERR_SETTING_NAME = 0x10000004 };
// Letters, digits, '_' and '-', at least one.
int Config_IsPlainName(const char* name);
// A plain name, or two joined by one '.': "ZIZEZEDO.AVI".
int Config_IsPlainFileName(const char* name);

// The start-up settings take their defaults first, so they hold even when
// the paths cannot be built (0 is returned then).
int Config_Init();
void Config_SetDifficulty(i32 level);
void Config_Free();
