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
