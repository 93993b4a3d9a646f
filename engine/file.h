// Whole-file and part-file reading into blocks of the allocator.
#pragma once

#include <cstdio>

#include "platform/systypes.h"

enum : u32 {
    ERR_FILE_OPEN = 0x10000001,
    ERR_FILE_READ = 0x10000002,
    ERR_FILE_BAD_PATH = 0x10000003,   // a path that does not fit or has no directory
};

// Size of the last file opened by File_ReadAll or File_ReadPart (the whole
// file's size, also for a part read).
extern u32 LastFileSize;

int File_Exists(const char* path);
// Size of an open file, which is left at its start; -1 when unknown.
i64 File_SizeOfOpen(FILE* file);
// The largest file read whole.
enum : i64 { FILE_READ_LIMIT = 0x7FFFFFFF };
// The whole of an open file, from its start, in a new block one zero byte
// larger than the file, so text readers always find a terminator. *size is
// the file's size, or -1 when it cannot be sized or passes FILE_READ_LIMIT.
// Null when the file cannot be sized or read, and when no block could be
// had (*noMemory is then 1; the allocator has reported it). Each loader
// reports the rest in its own terms and closes the file itself.
u8* File_ReadOpen(FILE* file, i64* size, int* noMemory);
// The whole file in a new block (one zero byte more than LastFileSize, so
// text readers always find a terminator); null after a report.
u8* File_ReadAll(const char* path);
// size bytes from offset; bytes past the end of the file stay zero.
u8* File_ReadPart(const char* path, u32 offset, u32 size);
// Pixels of the TGA picture at path, with its size; null when it cannot be
// loaded. The block holds 16-bit pixels, or bytes for 8-bit and 24-bit
// pictures: each caller knows what depth its pictures have.
u16* File_LoadPicture(const char* path, i32* width, i32* height);
// The same, also giving the depth (8, 15 or 24) for callers that must check.
u16* File_LoadPictureWithDepth(const char* path, i32* width, i32* height, i32* depth);
