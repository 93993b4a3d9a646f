/*
 * Turns indexed sprite pictures into a run-length stream and packs encoded frames into an
 * animation file. AnmWriter_EncodeRuns checks the picture, then splits and measures every row
 * before it writes any byte, and then emits skip words and runs. AnmWriter_Frame adds the
 * picture's size and hot spot to that stream. AnmWriter_File places frames after an offset table,
 * and AnmWriter_PicturesFile chains the two for a list of pictures.
 */
#include "tools/anmwriter.h"

#include <algorithm>

// The count and start column are single bytes, and the low 12 bits of a control word hold either a
// skip count or a run's distance to its row's end.
enum : int { MAX_RUN = 255, MAX_RUN_START = 255, MAX_ROW_BYTES = 4095, MAX_SKIP = 4095 };
enum : uint16_t {
    RUN_SKIP = 0x8000, RUN_ROW_END = 0x4000, RUN_PICTURE_END = 0x2000, RUN_FULL = 0x1000,
};

struct Run {
    int column;
    int count;
    bool full;
};

static bool IsFull(uint8_t level)
{
    return level == ANM_PIXEL_FULL;
}

// Maximal runs of one kind over columns [from, to), split at 255 pixels.
static void PlainRuns(const uint8_t* levels, int from, int to, std::vector<Run>* runs)
{
    // A run ends at a clear pixel, at a switch between full and mixed, at the range's end or at
    // its 255th pixel, so 300 full pixels give runs of 255 and then 45.
    for (int x = from; x < to;) {
        if (levels[x] == ANM_PIXEL_CLEAR) {
            ++x;
            continue;
        }
        bool full = IsFull(levels[x]);
        int start = x;
        while (x < to && levels[x] != ANM_PIXEL_CLEAR && IsFull(levels[x]) == full &&
               x - start < MAX_RUN)
            ++x;
        runs->push_back({start, x - start, full});
    }
}

// Runs must start below column 256; when a plain run would not, the row's
// last 255 columns or fewer become one mixed run that starts in time.
static bool RowRuns(const uint8_t* levels, int width, std::vector<Run>* runs)
{
    int last = width - 1;
    while (last >= 0 && levels[last] == ANM_PIXEL_CLEAR)
        --last;
    if (last < 0)
        return true;
    // A run that starts by column 255 and holds 255 pixels ends by column 509, so a drawn pixel at
    // 510 or beyond cannot be reached.
    if (last >= MAX_RUN_START + MAX_RUN)
        return false;
    PlainRuns(levels, 0, last + 1, runs);
    bool reachable = std::all_of(runs->begin(), runs->end(),
                                 [](const Run& run) { return run.column <= MAX_RUN_START; });
    if (reachable)
        return true;
    // Fallback: one mixed run covers the tail. For last = 400, tailFrom is 146, so columns 0-145
    // get plain runs. The mixed run starts at the first drawn pixel from 146 on, pulled back to
    // 255 if it is later, so it ends at 400 within 255 pixels. The scan stops by last, which is
    // drawn.
    runs->clear();
    int tailFrom = last - (MAX_RUN - 1);
    PlainRuns(levels, 0, tailFrom, runs);
    int start = tailFrom;
    while (levels[start] == ANM_PIXEL_CLEAR)
        ++start;
    start = std::min(start, static_cast<int>(MAX_RUN_START));
    runs->push_back({start, last - start + 1, false});
    return true;
}

// Four header bytes plus one byte per full pixel or two per mixed pixel, so 10 mixed pixels take
// 24 bytes.
static int RunBytes(const Run& run)
{
    return 4 + (run.full ? run.count : 2 * run.count);
}

static void PutRun(Bytes& out, const Run& run, uint16_t control, const uint8_t* indexes,
                   const uint8_t* levels)
{
    Bytes_Put16(out, control);
    Bytes_Put8(out, static_cast<uint32_t>(run.count));
    Bytes_Put8(out, static_cast<uint32_t>(run.column));
    for (int x = run.column; x < run.column + run.count; ++x) {
        if (run.full) {
            Bytes_Put8(out, indexes[x]);
            continue;
        }
        // In a mixed run a full pixel is written at level 32 and a clear pixel keeps level 0; the
        // index goes in the low byte and the level in the high byte.
        uint32_t level = IsFull(levels[x]) ? 32 : levels[x];
        Bytes_Put16(out, indexes[x] | level << 8);
    }
}

// Each skip word holds at most 4095 rows, so 5000 rows give 4095 then 905, and zero rows write
// nothing.
static void PutSkips(Bytes& out, int rows)
{
    for (; rows > 0; rows -= MAX_SKIP)
        Bytes_Put16(out, RUN_SKIP | static_cast<uint32_t>(std::min(rows, static_cast<int>(MAX_SKIP))));
}

static bool LevelsValid(const AnmPicture& picture)
{
    size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    if (picture.width <= 0 || picture.height <= 0 || picture.index.size() != pixels ||
        picture.level.size() != pixels)
        return false;
    return std::all_of(picture.level.begin(), picture.level.end(), [](uint8_t level) {
        return level == ANM_PIXEL_CLEAR || level == ANM_PIXEL_FULL || level <= 32;
    });
}

AnmEncodeResult AnmWriter_EncodeRuns(const AnmPicture& picture, Bytes* out)
{
    out->clear();
    if (!LevelsValid(picture))
        return ANM_BAD_PICTURE;
    // Every row is split and size-checked first, so a failure returns with the cleared output
    // still empty.
    std::vector<std::vector<Run>> rows(picture.height);
    int lastRow = -1;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* levels = &picture.level[static_cast<size_t>(y) * picture.width];
        if (!RowRuns(levels, picture.width, &rows[y]))
            return ANM_TOO_WIDE;
        int bytes = 0;
        for (const Run& run : rows[y])
            bytes += RunBytes(run);
        if (bytes > MAX_ROW_BYTES)
            return ANM_ROW_TOO_LONG;
        if (!rows[y].empty())
            lastRow = y;
    }
    // An all-clear picture is only skip words for its height, without the picture-end flag.
    if (lastRow < 0) {
        PutSkips(*out, picture.height);
        return ANM_ENCODED;
    }
    int emptyRows = 0;
    // Rows after the last drawn one are omitted, and empty rows before a drawn row become skips in
    // front of it.
    for (int y = 0; y <= lastRow; ++y) {
        if (rows[y].empty()) {
            ++emptyRows;
            continue;
        }
        PutSkips(*out, emptyRows);
        emptyRows = 0;
        int rowBytes = 0;
        for (const Run& run : rows[y])
            rowBytes += RunBytes(run);
        size_t offset = static_cast<size_t>(y) * picture.width;
        int before = 0;
        for (size_t i = 0; i < rows[y].size(); ++i) {
            const Run& run = rows[y][i];
            // The low bits count the bytes from this run's control word to the row's end. A
            // 3-pixel full run (7 bytes) followed by a 2-pixel mixed run (8 bytes) gives
            // RUN_FULL|15 and then 8, and the second also carries the row-end flag.
            uint16_t control = static_cast<uint16_t>((run.full ? RUN_FULL : 0) | (rowBytes - before));
            if (i + 1 == rows[y].size())
                control |= RUN_ROW_END | (y == lastRow ? RUN_PICTURE_END : 0);
            PutRun(*out, run, control, &picture.index[offset], &picture.level[offset]);
            before += RunBytes(run);
        }
    }
    return ANM_ENCODED;
}

bool AnmWriter_Frame(const AnmPicture& picture, int hotX, int hotY, AnmWriterFrame* out)
{
    if (picture.width > 65535 || picture.height > 65535 ||
        AnmWriter_EncodeRuns(picture, &out->data) != ANM_ENCODED)
        return false;
    out->width = static_cast<uint16_t>(picture.width);
    out->height = static_cast<uint16_t>(picture.height);
    out->hotX = static_cast<int16_t>(hotX);
    out->hotY = static_cast<int16_t>(hotY);
    out->word24 = 0;
    out->word26 = 3;
    return true;
}

static Bytes FrameBytes(const AnmWriterFrame& frame)
{
    // Record layout: 12 zero bytes, the hot spot, a zero word, width, height, a zero word, the two
    // fixed words and the 32-bit stream length, so the stream starts at byte 32.
    Bytes out(12, 0);
    Bytes_Put16(out, static_cast<uint16_t>(frame.hotX));
    Bytes_Put16(out, static_cast<uint16_t>(frame.hotY));
    Bytes_Put16(out, 0);
    Bytes_Put16(out, frame.width);
    Bytes_Put16(out, frame.height);
    Bytes_Put16(out, 0);
    Bytes_Put16(out, frame.word24);
    Bytes_Put16(out, frame.word26);
    Bytes_Put32(out, static_cast<uint32_t>(frame.data.size()));
    out.insert(out.end(), frame.data.begin(), frame.data.end());
    return out;
}

Bytes AnmWriter_File(const std::vector<AnmWriterFrame>& frames, const std::vector<uint32_t>& offsets)
{
    // Given offsets are used as they are, and each later frame follows the one before it: offsets
    // {0, 100} with frames of 40, 50 and 60 bytes put the third frame at 150.
    std::vector<Bytes> stored;
    std::vector<uint32_t> placed;
    uint32_t next = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        stored.push_back(FrameBytes(frames[i]));
        placed.push_back(i < offsets.size() ? offsets[i] : next);
        next = placed.back() + static_cast<uint32_t>(stored.back().size());
    }
    Bytes out;
    Bytes_Put16(out, 0);
    Bytes_Put16(out, static_cast<uint32_t>(frames.size()));
    Bytes_Put16(out, 0);
    // Six zero bytes per frame come before the 32-bit offsets, and those offsets count from the
    // table's end.
    out.resize(out.size() + 6 * frames.size(), 0);
    for (uint32_t offset : placed)
        Bytes_Put32(out, offset);
    size_t tableEnd = out.size();
    for (size_t i = 0; i < stored.size(); ++i) {
        size_t at = tableEnd + placed[i];
        if (out.size() < at + stored[i].size())
            out.resize(at + stored[i].size(), 0);
        std::copy(stored[i].begin(), stored[i].end(), out.begin() + at);
    }
    return out;
}

Bytes AnmWriter_PicturesFile(const std::vector<AnmPicture>& pictures, int hotX, int hotY)
{
    std::vector<AnmWriterFrame> frames;
    for (const AnmPicture& picture : pictures) {
        AnmWriterFrame frame;
        if (!AnmWriter_Frame(picture, hotX, hotY, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}
