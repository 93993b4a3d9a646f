// Files, directories and the program's paths.
//
// Paths from the game use backslashes and arbitrary case (data copied from
// an old disc). Every "\" becomes "/", and each component is matched
// case-insensitively when the exact name does not exist.
#pragma once

#include <cstdio>

#include "platform/systypes.h"

// Maps a game path to a host path in out; 0 when it does not fit.
// Components that match nothing are kept as written (a miss stays a miss).
int SysFile_MapPath(const char* path, char* out, size_t outSize);

// fopen over a mapped path (modes as fopen: "r", "rb", "wb", ...).
FILE* SysFile_Open(const char* path, const char* mode);

// Handle-based access with a last-error value.
enum : u32 { SYS_FILE_READ = 1, SYS_FILE_WRITE = 2 };
// CREATE_NEW makes a file only where none is: a taken name fails with
// SYS_ERROR_FILE_EXISTS and the file there stays as it was.
enum : u32 {
    SYS_FILE_CREATE_ALWAYS = 1, SYS_FILE_OPEN_EXISTING = 2, SYS_FILE_OPEN_ALWAYS = 3,
    SYS_FILE_CREATE_NEW = 4,
};
enum : u32 { SYS_SEEK_SET = 0, SYS_SEEK_CUR = 1, SYS_SEEK_END = 2 };
// Last-error numbers (the old system's).
enum : u32 {
    SYS_ERROR_SUCCESS = 0, SYS_ERROR_FILE_NOT_FOUND = 2, SYS_ERROR_PATH_NOT_FOUND = 3,
    SYS_ERROR_TOO_MANY_OPEN = 4, SYS_ERROR_ACCESS_DENIED = 5, SYS_ERROR_INVALID_HANDLE = 6,
    SYS_ERROR_HANDLE_EOF = 38, SYS_ERROR_DISK_FULL = 112, SYS_ERROR_NO_MORE_FILES = 18,
    SYS_ERROR_FILE_EXISTS = 80,
};
typedef i32 SysFileHandle;   // -1 = invalid

SysFileHandle SysFile_CreateHandle(const char* path, u32 access, u32 disposition);
int SysFile_ReadHandle(SysFileHandle file, void* buffer, u32 size, u32* done);    // 1 or 0
int SysFile_WriteHandle(SysFileHandle file, const void* buffer, u32 size, u32* done);
i64 SysFile_SeekHandle(SysFileHandle file, i64 offset, u32 whence);  // new position, -1 on failure
i64 SysFile_SizeOfHandle(SysFileHandle file);
int SysFile_CloseHandle(SysFileHandle file);
u32 SysFile_LastError();
void SysFile_SetLastError(u32 code);

// File search by pattern ("C:\GAME\SAVINGS\*.SAV"): "*" and "?" in the last
// component, matched case-insensitively; directories are not listed.
struct SysFindData {
    char name[260];
    u64 size;
    i64 writeTime;   // last write, seconds since 1970 (UTC)
};
typedef i32 SysFindHandle;   // -1 = nothing found
SysFindHandle SysFile_FindFirst(const char* pattern, SysFindData* out);
int SysFile_FindNext(SysFindHandle find, SysFindData* out);   // 1 or 0
void SysFile_FindClose(SysFindHandle find);

int SysFile_Delete(const char* path);   // 1 or 0
// Moves a file to a new name, replacing a file of that name: 1 or 0.
int SysFile_Rename(const char* from, const char* to);
// Makes a directory; 1 when it exists afterwards.
int SysFile_MakeDir(const char* path);
// Free bytes on the volume holding path; 0 when unknown.
u64 SysFile_FreeSpace(const char* path);
// Tests only: every free-space query answers bytes (-1: ask the volume).
void SysFile_FakeFreeSpace(i64 bytes);

enum SysDriveType : i32 {
    SYS_DRIVE_UNKNOWN = 0, SYS_DRIVE_NO_ROOT = 1, SYS_DRIVE_REMOVABLE = 2,
    SYS_DRIVE_FIXED = 3, SYS_DRIVE_REMOTE = 4, SYS_DRIVE_CDROM = 5, SYS_DRIVE_RAMDISK = 6,
};
// "E:\" style roots name no drive here; host directories are fixed drives.
// No drive is a CD-ROM.
SysDriveType SysFile_DriveType(const char* root);

// The program's own path: an absolute path of a file inside the program
// directory (DIR + "/zizezedo"), DIR from --root or the executable's folder.
int SysFile_ModulePath(char* out, size_t outSize);   // length, 0 on failure
// The executable's own folder, the program directory when no --root is given.
int SysFile_ExecutableDir(char* out, size_t outSize);   // length, 0 on failure
int SysFile_CurrentDir(char* out, size_t outSize);   // length, 0 on failure
