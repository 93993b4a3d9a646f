// Animations: ANM files of numbered frames, each a run-length sprite picture
// (PsRunStream) with its size and hot spot, loaded into one block of frame
// records chained in file order. The handle is the first frame.
#pragma once

#include "platform/systypes.h"

struct ByteReader;

enum : u32 {
    // Frame level ("TAV-SPR FILE").
    ERR_SPR_READ = 0x10020003,
    ERR_SPR_SHORT_READ = 0x10020004,
    ERR_SPR_CLOSE = 0x10020007,
    ERR_SPR_BAD_FRAME = 0x10020008,
    ERR_SPR_DATA_ALLOC = 0x1002000A,
    ERR_SPR_DATA_FREE = 0x10020011,
    // File level ("TAV-ANM FILE").
    ERR_ANM_NO_FRAMES = 0x10030000,
    ERR_ANM_OPEN = 0x10030004,
    ERR_ANM_HEADER = 0x10030007,
    ERR_ANM_NULL_HANDLE = 0x10030008,
};

enum : u32 { ANM_FILE_HEADER_SIZE = 6, ANM_FRAME_HEADER_SIZE = 32 };

// PsRunStream control word: a skip record (bit 15, low 12 bits = empty rows)
// or a run record (u16 control, u8 count, u8 column, then count elements:
// bytes for a full run, u16 index | level << 8 for a mixed one). The low 12
// bits of a run give the bytes from the record to the next row's first one.
enum : u16 {
    PS_SKIP = 0x8000,
    PS_ROW_END = 0x4000,
    PS_PICTURE_END = 0x2000,   // only together with PS_ROW_END
    PS_FULL = 0x1000,
    PS_LOW_BITS = 0x0FFF,
};
enum : u32 { PS_RUN_HEADER_SIZE = 4, PS_MAX_LEVEL = 32 };

struct AnmFrame {
    u8* data;         // PsRunStream of dataSize bytes; null for an empty picture
    u32 width;
    u32 height;
    i32 hotX;
    i32 hotY;
    u32 dataSize;
    AnmFrame* next;
    AnmFrame* previous;
};

struct AnmSequence {
    AnmFrame* first;
    AnmSequence* next;
    AnmSequence* previous;
};

// Null after a report when the file cannot be opened or its header or
// offsets read; a bad frame is reported and loads as an empty picture.
AnmFrame* Anm_Load(const char* path);
// The same over a file image already in memory; path names it in reports.
AnmFrame* Anm_LoadImage(const u8* file, u32 size, const char* path);
void Anm_ReadFrame(AnmFrame* frame, ByteReader* file);
AnmFrame* Anm_AllocFrames(u32 count);
void Anm_Free(AnmFrame** handle);
// Equal sequences of framesPerSequence frames, or null when that does not
// divide the frame count (the frames then stay linked as loaded).
AnmSequence* Anm_SplitSequences(AnmFrame* first, i32 framesPerSequence);
void Anm_FreeSequences(AnmSequence** handle);

// 1 when every record of the stream lies inside size, every run inside
// width x height, and the row distances agree: the unclipped sprite
// blitters read what this accepts without any check of their own.
int Anm_CheckRunStream(const u8* data, u32 size, u32 width, u32 height);
