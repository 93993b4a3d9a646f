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

// Frame offsets may all point at the same bytes, and every frame checks and
// keeps its own copy of its data, so a small file could ask for copies
// without end. The data of all frames of one file comes to at most this
// many times the file's size; the first frame that would pass it is
// reported, and it and every later frame load as empty pictures.
enum : u32 { ANM_KEPT_DATA_PER_FILE_BYTE = 16 };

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

// What the run-stream check found for a frame. Drawing needs the answer
// before it draws a pixel (a stream that turns out bad half-way must show
// nothing), and walking the whole stream every frame is too dear, so it is
// found once and kept. The loader checks every frame it reads; a frame made
// any other way starts unchecked (zero) and is checked when first drawn.
// Code that gives a frame other data, size or dimensions does so through
// Anm_SetFrameData, which sets it back to ANM_RUNS_UNCHECKED.
enum : u32 { ANM_RUNS_UNCHECKED = 0, ANM_RUNS_VALID = 1, ANM_RUNS_INVALID = 2 };

// In memory only: it holds pointers, and no saved game stores it.
struct AnmFrame {
    u8* data;         // PsRunStream of dataSize bytes; null for an empty picture
    u32 width;
    u32 height;
    i32 hotX;
    i32 hotY;
    u32 dataSize;
    AnmFrame* next;
    AnmFrame* previous;
    u32 runCheck;     // ANM_RUNS_*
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
// What the frames of a file still to be read may keep. Once a frame has
// been refused, every later one is too.
struct AnmDataBudget {
    u64 bytes;
    u32 refused;
};
// budget, when given, pays for the frame's data, or refuses it.
void Anm_ReadFrame(AnmFrame* frame, ByteReader* file, AnmDataBudget* budget = nullptr);
AnmFrame* Anm_AllocFrames(u32 count);
void Anm_Free(AnmFrame** handle);
// Equal sequences of framesPerSequence frames, or null when that does not
// divide the frame count (the frames then stay linked as loaded).
AnmSequence* Anm_SplitSequences(AnmFrame* first, i32 framesPerSequence);
void Anm_FreeSequences(AnmSequence** handle);
// A file split in sequences of framesPerSequence frames, with their count;
// null and 0 when it cannot be read or does not divide (its frames freed).
AnmSequence* Anm_LoadSequences(const char* path, i32 framesPerSequence, i32* count);
// The first frame of sequence k, or null outside the count.
AnmFrame* Anm_SequenceFirst(AnmSequence* table, i32 count, i32 k);
// Frame n (from 0) along the next links from first; past the last, the last.
AnmFrame* Anm_FrameAt(AnmFrame* first, i32 n);

// 1 when every record of the stream lies inside size, every run inside
// width x height, every blend level within 0..32, and the row distances
// agree: what the sprite decoder may draw. The one walk of a whole stream,
// used by the loader and, through Anm_FrameRunsValid, by the drawing.
int Anm_CheckRunStream(const u8* data, u32 size, u32 width, u32 height);
// Gives the frame a new picture (a PsRunStream of size bytes, or null for an
// empty one) and its dimensions; the stream is checked again when next drawn.
void Anm_SetFrameData(AnmFrame* frame, u8* data, u32 size, u32 width, u32 height);
// 1 when the frame has data whose stream passes the check; the check runs
// only while the frame's runCheck is ANM_RUNS_UNCHECKED.
int Anm_FrameRunsValid(AnmFrame* frame);
