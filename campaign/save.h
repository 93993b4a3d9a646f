// Saved games: the chunked files under SAVINGS\.
//
// A file is "V1.0", four zero bytes, then tagged chunks (u16 id, "CK", u32
// size, the bytes) in one fixed order, and the size-less end tag. Every file
// is checked whole before anything of it is applied.
#pragma once

#include <vector>

#include "platform/systypes.h"

enum : u32 { ERR_SAVE_FILE = 0x10000020 };
enum : i32 {
    SAVE_CHUNKS = 45,
    SAVE_TITLE_BYTES = 128,
    SAVE_DATE_BYTES = 16,
    SAVE_HEADER_BYTES = 8,
    SAVE_QUICK_SLOT = 127,
    SAVE_FREE_KB_NEEDED = 4000,
    SAVE_NAME_TRIES = 64,
};
enum : u32 { SAVE_FILE_LIMIT = 16u << 20, SAVE_CHUNK_TAG = 0x4B430000, SAVE_END_ID = 0xFFFF };

// A file read whole and checked: where each chunk of the table lies.
struct SaveImage {
    std::vector<u8> bytes;
    u32 at[SAVE_CHUNKS];      // offset of the chunk's data
    u32 size[SAVE_CHUNKS];
    i32 formatWarning;        // 0x101 held another snapshot size
    i32 hasScroll;            // a 0x300 chunk gave the view's scroll cells
    i32 scroll[2];
};

// The id of chunk i of the table, in the order written.
u16 Save_ChunkId(i32 i);

// The title the next write puts in the file (127 characters at most).
void Save_SetTitle(i32 slot, const char* title);
// 1 saved, 0 not (the writer reports the failure itself).
i32 Save_Write(i32 slot, i32 isNew);
// The current file replaced by a new one, the old deleted only once the new
// is written: 1 saved, 0 not.
i32 Save_Replace(i32 slot, i32 isNew);

// Checks and applies the saved game of the slot (mission start): 1 applied,
// 0 refused after a report, nothing touched.
i32 Save_Load(i32 slot);
// The generator as the loaded file left it (the sea game's enter, last).
void Save_ResumeDraws();
// 1 when the loaded game's explored bits were waiting and are now on the map.
i32 Save_ApplyExploredBits();

// The title (128 bytes) and date (16 bytes) of a file, and its first 8
// bytes; 1 when the date was found.
i32 Save_ReadHeader(const char* path, char* title, char* date, u8* header);

// 1 when the file is whole and ours; otherwise one report (ERR_SAVE_FILE,
// the path as detail). A snapshot of another size warns and is accepted.
i32 Save_Check(const char* path, SaveImage* image);
// The same over bytes in memory, silent: 1 good.
i32 Save_CheckBytes(const u8* data, u32 size, SaveImage* image);
// The field whose range the last check refused ("boat heading", ...), or
// null when it refused for another damage or accepted.
const char* Save_LastBadField();
// What the last check refused, named: the field as above, or the part that
// failed ("layout", "boat lists", "mission", ...); null when it accepted.
const char* Save_LastRefusal();
// The running game as a file's bytes.
void Save_BuildImage(std::vector<u8>* out);
// A checked image into the tables.
void Save_ApplyImage(const SaveImage& image);

// "XXXX" from the title (ASCII letters kept, the rest and the places past its
// end "_"), the number in lower-case hex and ".SAV".
void Save_NameFromTitle(const char* title, u32 number, char* out, u32 size);
// The path of the file last written or loaded.
const char* Save_CurrentPath();
