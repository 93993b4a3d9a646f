/*
 * Loads sprite animation files into linked frames, checks each frame's run-length picture stream,
 * and groups frames into fixed-size sequences. Anm_Load reads the whole file into memory,
 * Anm_LoadImage walks its offset table, and Anm_ReadFrame copies a frame's data only after
 * Anm_CheckRunStream accepts it in place, within a per-file byte budget. All frames of a file
 * share one allocation, linked both ways in index order. Anm_SplitSequences cuts that list without
 * moving frames, so split frames are freed by walking the sequences. Frames filled through
 * Anm_SetFrameData are checked lazily, with the result cached in runCheck.
 */
#include "engine/anm.h"

#include <cstdio>
#include <cstring>

#include "engine/err.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/reader.h"
#include "platform/sysfile.h"

// Reads a little-endian 16-bit value at any alignment.
static u16 Word(const u8* at)
{
    return static_cast<u16>(at[0] | at[1] << 8);
}

// Mixed elements carry their blend level in bits 8-13.
static bool LevelsInRange(const u8* elements, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        if (((Word(elements + 2 * i) >> 8) & 0x3F) > PS_MAX_LEVEL)
            return false;
    return true;
}

// A run's low control bits give the distance from the run's start to the end of its row's data. A
// skip word advances rows by its low bits and is allowed only between rows. Returns 1 on a picture
// end or after height rows, and 0 on anything out of bounds.
int Anm_CheckRunStream(const u8* data, u32 size, u32 width, u32 height)
{
    if (!data)
        return 0;
    // Both are 64-bit so that adding header and run lengths to positions near a u32 size cannot
    // wrap.
    u64 position = 0;
    u64 rowEnd = 0;
    bool rowOpen = false;
    for (u64 row = 0; row < height;) {
        if (position + 2 > size)
            return 0;
        u16 control = Word(data + position);
        if (control & PS_SKIP) {
            if (rowOpen)
                return 0;
            row += control & PS_LOW_BITS;
            position += 2;
            continue;
        }
        if (position + PS_RUN_HEADER_SIZE > size)
            return 0;
        u32 count = data[position + 2];
        u32 column = data[position + 3];
        bool full = (control & PS_FULL) != 0;
        // Full runs store one byte per pixel; mixed runs store two bytes per element.
        u64 length = PS_RUN_HEADER_SIZE + (full ? count : 2 * count);
        if (position + length > size || column + count > width)
            return 0;
        if (!full && !LevelsInRange(data + position + PS_RUN_HEADER_SIZE, count))
            return 0;
        // A row whose first run sits at 100 with low bits 30 ends at 130. A second run of that row
        // at 112 must carry 18, or the stream is rejected.
        u64 target = position + (control & PS_LOW_BITS);
        if (!rowOpen)
            rowEnd = target;
        else if (target != rowEnd)
            return 0;
        rowOpen = true;
        bool endsRow = (control & PS_ROW_END) != 0;
        bool endsPicture = (control & PS_PICTURE_END) != 0;
        if (endsPicture && !endsRow)
            return 0;
        position += length;
        if (!endsRow) {
            // A run that does not end its row must stop before rowEnd, so every run moves forward
            // and the row closes exactly at rowEnd.
            if (position >= rowEnd)
                return 0;
            continue;
        }
        if (position != rowEnd)
            return 0;
        rowOpen = false;
        row += 1;
        if (endsPicture)
            return 1;
    }
    // Running out of rows without a picture-end flag still counts as valid.
    return 1;
}

// A frame set this way is checked only on first use by Anm_FrameRunsValid.
void Anm_SetFrameData(AnmFrame* frame, u8* data, u32 size, u32 width, u32 height)
{
    frame->data = data;
    frame->dataSize = size;
    frame->width = width;
    frame->height = height;
    frame->runCheck = ANM_RUNS_UNCHECKED;
}

int Anm_FrameRunsValid(AnmFrame* frame)
{
    // Null or empty data counts as invalid. The stream is walked at most once until
    // Anm_SetFrameData resets the state.
    if (frame->runCheck == ANM_RUNS_UNCHECKED) {
        bool valid = frame->data && frame->dataSize != 0 &&
                     Anm_CheckRunStream(frame->data, frame->dataSize, frame->width, frame->height);
        frame->runCheck = valid ? ANM_RUNS_VALID : ANM_RUNS_INVALID;
    }
    return frame->runCheck == ANM_RUNS_VALID;
}

// Only the links are set here. Freeing the first frame's pointer releases the whole block.
AnmFrame* Anm_AllocFrames(u32 count)
{
    if (count == 0) {
        Err_Report(ERR_ANM_NO_FRAMES, ERR_HERE);
        return nullptr;
    }
    AnmFrame* frames =
        static_cast<AnmFrame*>(OurMem_Alloc(count * static_cast<u32>(sizeof(AnmFrame)), ERR_MEM_ALLOC));
    if (!frames)
        return nullptr;
    for (u32 i = 0; i < count; ++i) {
        frames[i].next = i + 1 < count ? &frames[i + 1] : nullptr;
        frames[i].previous = i > 0 ? &frames[i - 1] : nullptr;
    }
    return frames;
}

struct FrameHeader {
    i16 hotX, hotY;
    u16 width, height;
    u16 word24, word26;
    u32 dataSize;
};

// Consumes 32 bytes; gaps of 12, 2 and 2 bytes are skipped between the fields.
static FrameHeader ReadFrameHeader(ByteReader* file)
{
    FrameHeader header;
    Reader_Skip(file, 12);
    header.hotX = Reader_I16(file);
    header.hotY = Reader_I16(file);
    Reader_Skip(file, 2);
    header.width = Reader_U16(file);
    header.height = Reader_U16(file);
    Reader_Skip(file, 2);
    header.word24 = Reader_U16(file);
    header.word26 = Reader_U16(file);
    header.dataSize = Reader_U32(file);
    return header;
}

// The first frame of a file that passes the file's budget is reported; the
// others past it load empty without a box each.
static bool TakeFromBudget(AnmDataBudget* budget, u32 size, bool reported)
{
    if (!budget)
        return true;
    // Once one frame is refused, every later frame is refused too, even a small one, so the budget
    // never resumes.
    if (!budget->refused && size <= budget->bytes) {
        budget->bytes -= size;
        return true;
    }
    if (!reported && !budget->refused)
        Err_Report(ERR_SPR_BAD_FRAME, ERR_HERE);
    budget->refused = 1;
    return false;
}

// The picture data, checked where it lies in the file before anything is
// allocated; a frame that cannot be read or drawn safely, or whose data
// would pass the file's budget, keeps no data.
static void ReadFrameData(AnmFrame* frame, ByteReader* file, const FrameHeader& header,
                          bool reported, AnmDataBudget* budget)
{
    frame->data = nullptr;
    frame->dataSize = 0;
    if (header.dataSize == 0)
        return;
    // The stored bytes are checked in the file image, so a rejected frame costs no allocation.
    const u8* stored = Reader_Peek(file, header.dataSize);
    if (!stored) {
        Err_Report(ERR_SPR_READ, ERR_HERE);
        return;
    }
    // Paid before the check, so aliased frames cannot make it walk without end either.
    if (!TakeFromBudget(budget, header.dataSize, reported))
        return;
    if (!Anm_CheckRunStream(stored, header.dataSize, header.width, header.height)) {
        // A header already reported as bad is not reported a second time.
        if (!reported)
            Err_Report(ERR_SPR_BAD_FRAME, ERR_HERE);
        return;
    }
    frame->data = static_cast<u8*>(OurMem_Alloc(header.dataSize, ERR_SPR_DATA_ALLOC));
    if (!frame->data)
        return;
    Reader_Copy(file, frame->data, header.dataSize);
    frame->dataSize = header.dataSize;
}

void Anm_ReadFrame(AnmFrame* frame, ByteReader* file, AnmDataBudget* budget)
{
    // Too few bytes for a header leaves the frame empty and invalid, with its size and hot spot
    // untouched.
    if (Reader_Remaining(file) < ANM_FRAME_HEADER_SIZE) {
        Err_Report(ERR_SPR_SHORT_READ, ERR_HERE);
        frame->data = nullptr;
        frame->dataSize = 0;
        frame->runCheck = ANM_RUNS_INVALID;
        return;
    }
    FrameHeader header = ReadFrameHeader(file);
    bool bad = header.width == 0 || header.height == 0 || header.word24 != 0 || header.word26 != 3;
    if (bad)
        Err_Report(ERR_SPR_BAD_FRAME, ERR_HERE);
    // Passing bad as reported keeps a bad header to a single error. The size and hot spot below
    // are stored even when the data was dropped.
    ReadFrameData(frame, file, header, bad, budget);
    frame->width = header.width;
    frame->height = header.height;
    frame->hotX = header.hotX;
    frame->hotY = header.hotY;
    // Data is kept only when its stream passed the check above.
    frame->runCheck = frame->data ? ANM_RUNS_VALID : ANM_RUNS_INVALID;
}

// Follows next links, so after a split it reaches only one sequence.
static void FreeFrameData(AnmFrame* first)
{
    for (AnmFrame* frame = first; frame; frame = frame->next)
        if (frame->data)
            OurMem_Free(&frame->data, ERR_SPR_DATA_FREE);
}

// Offsets count from the end of the offset table (6 + 10 n).
AnmFrame* Anm_LoadImage(const u8* image, u32 size, const char* path)
{
    ByteReader file;
    Reader_Init(&file, image, size);
    // The first and third header words are read and ignored; only the frame count is used.
    Reader_U16(&file);
    u32 count = Reader_U16(&file);
    Reader_U16(&file);
    if (file.overflow) {
        Err_ReportDetail(ERR_ANM_HEADER, path, ERR_HERE);
        return nullptr;
    }
    AnmFrame* frames = Anm_AllocFrames(count);
    if (!frames)
        return nullptr;
    // With 3 frames, the offsets lie at header plus 18, 22 and 26, and they count from header plus
    // 30.
    u64 tableEnd = ANM_FILE_HEADER_SIZE + 10ull * count;
    // The kept data of all frames may total at most ANM_KEPT_DATA_PER_FILE_BYTE times the file
    // size.
    AnmDataBudget budget = {static_cast<u64>(size) * ANM_KEPT_DATA_PER_FILE_BYTE, 0};
    for (u32 i = 0; i < count; ++i) {
        Reader_Seek(&file, ANM_FILE_HEADER_SIZE + 6ull * count + 4ull * i);
        u32 offset = Reader_U32(&file);
        if (file.overflow) {
            Err_ReportDetail(ERR_ANM_OPEN, path, ERR_HERE);
            FreeFrameData(frames);
            OurMem_Free(&frames, ERR_MEM_FREE);
            return nullptr;
        }
        Reader_Seek(&file, tableEnd + offset);
        Anm_ReadFrame(&frames[i], &file, &budget);
        // Clearing overflow keeps a frame that ran past the end from failing the next offset read.
        file.overflow = 0;
    }
    return frames;
}

AnmFrame* Anm_Load(const char* path)
{
    FILE* file = SysFile_Open(path, "rb");
    if (!file) {
        Err_ReportDetail(ERR_ANM_OPEN, path, ERR_HERE);
        return nullptr;
    }
    i64 size = -1;
    int noMemory = 0;
    u8* image = File_ReadOpen(file, &size, &noMemory);
    if (!image) {
        Err_ReportDetail(ERR_ANM_HEADER, path, ERR_HERE);
        std::fclose(file);
        return nullptr;
    }
    AnmFrame* frames = Anm_LoadImage(image, static_cast<u32>(size), path);
    // Each frame holds its own copy of its data, so the file image can be freed at once.
    OurMem_Free(&image, ERR_MEM_FREE);
    // A close failure is reported, but the loaded frames are still returned.
    if (std::fclose(file) != 0)
        Err_Report(ERR_SPR_CLOSE, ERR_HERE);
    return frames;
}

void Anm_Free(AnmFrame** handle)
{
    if (!*handle)
        Err_Report(ERR_ANM_NULL_HANDLE, ERR_HERE);
    else
        FreeFrameData(*handle);
    OurMem_Free(handle, ERR_ANM_NULL_HANDLE);
}

// With 6 frames and 3 per sequence, this gives two sequences: frames 0 to 2 and 3 to 5. Frame 2
// loses its next link and frame 3 its previous link. A count that does not divide evenly, or a
// failed allocation, returns null with the links untouched.
AnmSequence* Anm_SplitSequences(AnmFrame* first, i32 framesPerSequence)
{
    if (!first || framesPerSequence <= 0)
        return nullptr;
    u32 count = 0;
    for (AnmFrame* frame = first; frame; frame = frame->next)
        ++count;
    u32 per = static_cast<u32>(framesPerSequence);
    if (count % per != 0)
        return nullptr;
    u32 sequences = count / per;
    AnmSequence* table = static_cast<AnmSequence*>(
        OurMem_Alloc(sequences * static_cast<u32>(sizeof(AnmSequence)), ERR_MEM_ALLOC));
    if (!table)
        return nullptr;
    AnmFrame* frame = first;
    for (u32 s = 0; s < sequences; ++s) {
        table[s].first = frame;
        table[s].next = s + 1 < sequences ? &table[s + 1] : nullptr;
        table[s].previous = s > 0 ? &table[s - 1] : nullptr;
        frame->previous = nullptr;
        for (u32 i = 1; i < per; ++i)
            frame = frame->next;
        AnmFrame* following = frame->next;
        frame->next = nullptr;
        frame = following;
    }
    return table;
}

void Anm_FreeSequences(AnmSequence** handle)
{
    if (!*handle) {
        Err_Report(ERR_ANM_NULL_HANDLE, ERR_HERE);
        return;
    }
    // The list is cut at each sequence, so each one is walked separately to reach all frame data.
    for (AnmSequence* sequence = *handle; sequence; sequence = sequence->next)
        FreeFrameData(sequence->first);
    // For a table from Anm_LoadSequences, the first sequence's first frame is the start of the
    // frame block, so this frees every frame.
    AnmFrame* frames = (*handle)->first;
    OurMem_Free(&frames, ERR_ANM_NULL_HANDLE);
    OurMem_Free(handle, ERR_ANM_NULL_HANDLE);
}

AnmSequence* Anm_LoadSequences(const char* path, i32 framesPerSequence, i32* count)
{
    *count = 0;
    AnmFrame* frames = Anm_Load(path);
    if (!frames)
        return nullptr;
    AnmSequence* table = Anm_SplitSequences(frames, framesPerSequence);
    if (!table) {
        // The split failed before changing any link, so Anm_Free still reaches every frame's data.
        Anm_Free(&frames);
        return nullptr;
    }
    // The count is taken from the table's links and equals the number of frames divided by
    // framesPerSequence.
    for (AnmSequence* sequence = table; sequence; sequence = sequence->next)
        ++*count;
    return table;
}

// A null table or a k outside 0 to count-1 gives null.
AnmFrame* Anm_SequenceFirst(AnmSequence* table, i32 count, i32 k)
{
    return table && k >= 0 && k < count ? table[k].first : nullptr;
}

// An n past the end stops at the last frame, and n of zero or less gives the first. For example, a
// 4-frame sequence with n 7 gives its fourth frame.
AnmFrame* Anm_FrameAt(AnmFrame* first, i32 n)
{
    AnmFrame* f = first;
    for (i32 i = 0; f && i < n && f->next; ++i)
        f = f->next;
    return f;
}
