// The directories beside the program and the path builders over them.
// Every builder writes its result into the one PathBuffer: use or copy it
// before the next builder call.
#pragma once

#include "platform/systypes.h"

enum : u32 { PATH_BUFFER_SIZE = 256, DATA_DIR_SIZE = 256 };
// A name from a data file that would leave the game's directories.
enum : u32 { ERR_DATA_NAME = 0x10000010 };

struct DataDirSet {
    char* program;   // ends with its separator
    char* data;      // program + "DATA\"
    char* savings;   // program + "SAVINGS\"
    char* book;      // program + "BOOK\"
    char* sound;     // program + "SOUND\"
    char* root;      // a copy of program (the intro videos lie under it)
};

extern DataDirSet DataDirs;
extern char PathBuffer[PATH_BUFFER_SIZE];

// The room the game's own relative paths need after the program directory
// (the longest, a briefing text, takes 40 characters).
enum : u32 { PATH_NAME_ROOM = 44 };
// Set by Path_Init, after its one report, when the program directory leaves
// less than that room: some files cannot be reached, and the reports each
// of them would bring are not shown.
extern i32 InstallPathTooLong;

int Path_Init();
void Path_Free();

const char* Path_InExeDir(const char* name);
const char* Path_InData(const char* name);
const char* Path_InDataLocalised(const char* relativePath);
const char* Path_InRootDir(const char* name);
const char* Path_InBook(const char* name);
const char* Path_InSound(const char* name);
const char* Path_InSoundLocalised(const char* name);

int Path_ProbeDiscDrive(const char* root);

// 1 when a name read from a data file may be placed under a game directory;
// an absolute name, a drive letter or a ".." part is reported (the name as
// detail) and gives 0: the caller treats the value as absent.
int Path_CheckDataName(const char* name);

// Cuts a module path after its last "\" (or its last "/" when it has none)
// into out; 0 when it has neither or the result does not fit.
int Path_DirectoryOf(const char* modulePath, char* out, u32 outSize);
