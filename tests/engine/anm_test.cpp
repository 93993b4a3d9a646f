/*
 * Builds small palette pictures in memory, encodes them with the anm writer into run streams and
 * whole files, and checks them against the engine's run checker, loader and sequence splitter.
 * Decode is a reference walker of a stream: the round-trip test uses it to show that what the
 * checker accepts draws back to the source picture. File tests write the bytes to disk through the
 * LoaderTest fixture, load them, then read back the reported error codes. Each such test ends by
 * freeing everything and asserting that no memory block is left allocated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anm.h"
#include "engine/ourmem.h"
#include "platform/sysrand.h"
#include "tests/engine/loaderfixture.h"
#include "tools/anmwriter.h"

// The fixture supplies Write, Codes, LeakedBlocks and root.
class AnmTest : public LoaderTest {};

// A picture of width x height with one full pixel of index 9 at (x, y).
static AnmPicture Dot(int width, int height, int x, int y, u8 level = ANM_PIXEL_FULL)
{
    AnmPicture picture;
    picture.width = width;
    picture.height = height;
    picture.index.assign(static_cast<size_t>(width) * height, 0);
    picture.level.assign(static_cast<size_t>(width) * height, ANM_PIXEL_CLEAR);
    // Every other pixel stays clear with index 0, so a stream of this picture holds one pixel and
    // skips.
    picture.index[static_cast<size_t>(y) * width + x] = 9;
    picture.level[static_cast<size_t>(y) * width + x] = level;
    return picture;
}

static AnmWriterFrame Frame(const AnmPicture& picture, int hotX = 0, int hotY = 0)
{
    AnmWriterFrame frame;
    // The EXPECT records a failed encode but still returns the empty frame, so the calling test
    // goes on with it.
    EXPECT_TRUE(AnmWriter_Frame(picture, hotX, hotY, &frame));
    return frame;
}

// Draws a checked stream the way the unclipped blitters walk it: the level
// per pixel (255 full, 0 untouched) and the index.
static AnmPicture Decode(const u8* data, u32 width, u32 height)
{
    AnmPicture out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.index.assign(width * height, 0);
    out.level.assign(width * height, ANM_PIXEL_CLEAR);
    u32 row = 0;
    const u8* at = data;
    while (row < height) {
        // The control word is little-endian; for a run its low bits hold the byte distance to the
        // next row's start, which this walker never needs, while for a skip they hold a row count.
        u16 control = static_cast<u16>(at[0] | at[1] << 8);
        if (control & PS_SKIP) {
            row += control & PS_LOW_BITS;
            at += 2;
            continue;
        }
        // A run record is the control word, a pixel count byte, then a start column byte, then its
        // elements.
        u32 count = at[2], column = at[3];
        bool full = control & PS_FULL;
        for (u32 i = 0; i < count; ++i) {
            size_t pixel = row * width + column + i;
            if (full) {
                out.index[pixel] = at[4 + i];
                out.level[pixel] = ANM_PIXEL_FULL;
            } else {
                out.index[pixel] = at[4 + 2 * i];
                // Only the low six bits of a mixed element's level byte carry the level, so an
                // opaque mixed pixel decodes as 32, not as the 255 of a full one.
                out.level[pixel] = at[5 + 2 * i] & 0x3F;
            }
        }
        // Full runs store one index byte per pixel; mixed runs store index and level pairs.
        at += 4 + (full ? count : 2 * count);
        if (control & PS_ROW_END) {
            ++row;
            // The picture-end bit only counts on a record that also ends the row.
            if (control & PS_PICTURE_END)
                break;
        }
    }
    return out;
}

TEST(AnmEncoder, RoundTripsThroughTheChecker)
{
    // A fixed seed makes the 200 random pictures the same on every run.
    SysRand_Seed(5);
    for (int trial = 0; trial < 200; ++trial) {
        AnmPicture picture;
        // Widths stay at most 256, so every column lies within reach of a run starting at column
        // 255 or earlier.
        picture.width = 1 + SysRand_Next() % 256;
        picture.height = 1 + SysRand_Next() % 12;
        for (int i = 0; i < picture.width * picture.height; ++i) {
            // Kinds 0 to 3 give clear, full and, twice as often, mixed pixels with levels 1 to 32.
            int kind = SysRand_Next() % 4;
            picture.index.push_back(static_cast<u8>(kind ? SysRand_Next() : 0));
            u8 mixed = static_cast<u8>(1 + SysRand_Next() % 32);
            picture.level.push_back(kind == 0 ? u8{ANM_PIXEL_CLEAR} : kind == 1 ? u8{ANM_PIXEL_FULL} : mixed);
        }
        Bytes stream;
        ASSERT_EQ(AnmWriter_EncodeRuns(picture, &stream), ANM_ENCODED);
        ASSERT_EQ(Anm_CheckRunStream(stream.data(), static_cast<u32>(stream.size()),
                                     picture.width, picture.height), 1);
        AnmPicture decoded = Decode(stream.data(), picture.width, picture.height);
        ASSERT_EQ(decoded.level, picture.level) << "trial " << trial;
        // Clear pixels keep no index in the stream, so indexes are compared only where something
        // was drawn.
        for (size_t i = 0; i < picture.index.size(); ++i)
            if (picture.level[i] != ANM_PIXEL_CLEAR) {
                ASSERT_EQ(decoded.index[i], picture.index[i]);
            }
    }
}

TEST(AnmEncoder, KeepsToTheFieldWidths)
{
    // 300 full pixels in a row: two runs, 255 from column 0 and 45 from 255.
    AnmPicture wide = Dot(300, 1, 0, 0);
    std::fill(wide.level.begin(), wide.level.end(), ANM_PIXEL_FULL);
    Bytes stream;
    ASSERT_EQ(AnmWriter_EncodeRuns(wide, &stream), ANM_ENCODED);
    ASSERT_EQ(stream.size(), 4u + 255 + 4 + 45);
    EXPECT_EQ(stream[2], 255);
    EXPECT_EQ(stream[3], 0);
    EXPECT_EQ(stream[4 + 255 + 2], 45);
    EXPECT_EQ(stream[4 + 255 + 3], 255);
    // The first record's distance spans both runs of the row: 4 + 255 + 4 + 45 = 308 bytes.
    EXPECT_EQ(stream[0] | stream[1] << 8, PS_FULL | (4 + 255 + 4 + 45));

    // A lone pixel at column 509 is reached by a mixed run from column 255.
    AnmPicture far = Dot(600, 1, 509, 0);
    ASSERT_EQ(AnmWriter_EncodeRuns(far, &stream), ANM_ENCODED);
    // Column is one byte, so 255 is the furthest start; 255 + 255 pixels reach column 509 and no
    // further.
    EXPECT_EQ(stream[3], 255);
    EXPECT_EQ(stream[2], 255);
    AnmPicture decoded = Decode(stream.data(), 600, 1);
    // The full pixel travels inside a mixed run, so it decodes at level 32 while the padding
    // pixels before it carry level 0.
    EXPECT_EQ(decoded.level[509], 32);
    EXPECT_EQ(decoded.index[509], 9);
    EXPECT_EQ(decoded.level[508], 0);
    // Column 510 is out of reach of any run, and the failed encode leaves the output stream empty.
    EXPECT_EQ(AnmWriter_EncodeRuns(Dot(600, 1, 510, 0), &stream), ANM_TOO_WIDE);
    EXPECT_TRUE(stream.empty());

    // 5000 rows with one pixel in row 4500: empty rows in skips of at most 4095.
    ASSERT_EQ(AnmWriter_EncodeRuns(Dot(4, 5000, 1, 4500), &stream), ANM_ENCODED);
    EXPECT_EQ(stream[0] | stream[1] << 8, PS_SKIP | 4095);
    // 4095 + 405 skipped rows land on row 4500.
    EXPECT_EQ(stream[2] | stream[3] << 8, PS_SKIP | 405);
    EXPECT_EQ(Anm_CheckRunStream(stream.data(), static_cast<u32>(stream.size()), 4, 5000), 1);

    // Level 40 is neither full nor within the mixed range of 1 to 32.
    AnmPicture badLevel = Dot(4, 1, 0, 0, 40);
    EXPECT_EQ(AnmWriter_EncodeRuns(badLevel, &stream), ANM_BAD_PICTURE);
}

// Streams for a 4 x 2 frame; each broken one fails one rule of the checker.
TEST(AnmChecker, RefusesStreamsTheBlittersCouldOverrun)
{
    // Builds one record: control word low byte first, count, column, then the raw element bytes.
    auto run = [](u16 control, u8 count, u8 column, Bytes elements) {
        Bytes record = {static_cast<u8>(control), static_cast<u8>(control >> 8), count, column};
        for (u8 element : elements)
            record.push_back(element);
        return record;
    };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Each run's low bits give the byte distance to the next row: for example, a full run of 2 is
    // 4 + 2 = 6 bytes, and two 5-byte runs in one row give 10 on the first.
    const u16 F = PS_FULL, E = PS_ROW_END, P = PS_PICTURE_END;
    struct Case {
        const char* what;
        Bytes stream;
        int valid;
    };
    const Case cases[] = {
        {"two full rows", join({run(F | E | 6, 2, 0, {1, 2}), run(F | E | P | 8, 4, 0, {1, 2, 3, 4})}), 1},
        {"skip then a mixed run", join({{0x01, 0x80}, run(E | P | 8, 2, 2, {1, 32, 2, 0})}), 1},
        {"two runs in one row", join({run(F | 10, 1, 0, {1}), run(F | E | P | 5, 1, 3, {2})}), 1},
        {"ends at the frame height without an end bit",
         join({run(F | E | 5, 1, 0, {1}), run(F | E | 5, 1, 0, {1}), {0xFF, 0xFF}}), 1},
        {"run past the width", run(F | E | P | 7, 3, 2, {1, 2, 3}), 0},
        {"record cut by the data size", run(F | E | P | 8, 4, 0, {1, 2, 3}), 0},
        {"stream ends before the picture", run(F | E | 5, 1, 0, {1}), 0},
        {"half a control word", Bytes{0x01}, 0},
        {"row distance too short", join({run(F | 4, 1, 0, {1}), run(F | E | P | 5, 1, 3, {2})}), 0},
        {"row distance disagrees", join({run(F | 10, 1, 0, {1}), run(F | E | P | 4, 1, 3, {2})}), 0},
        {"picture end without row end", run(F | P | 5, 1, 0, {1}), 0},
        {"skip inside a row", join({run(F | 7, 1, 0, {1}), {0x01, 0x80}, run(F | E | P | 5, 1, 1, {1})}), 0},
        {"blend level above 32", run(E | P | 6, 1, 0, {1, 33}), 0},
    };
    // Every stream is checked against a 4 by 2 frame: the "ends at the frame height" case passes
    // because the trailing bytes after the second row are never read.
    for (const Case& c : cases)
        EXPECT_EQ(Anm_CheckRunStream(c.stream.data(), static_cast<u32>(c.stream.size()), 4, 2), c.valid)
            << c.what;
}

// A frame found valid that is given new data is checked again: the bad
// stream is refused, and a good one after it is accepted.
TEST(AnmFrameData, NewDataIsCheckedAgain)
{
    Bytes good = Frame(Dot(4, 2, 3, 1)).data;
    Bytes wide = Frame(Dot(8, 2, 7, 1)).data;   // runs past a width of 4
    AnmFrame frame = {};
    // Each set of data takes the width and height it is checked against, so the same bytes pass at
    // width 8 and fail at width 4.
    Anm_SetFrameData(&frame, good.data(), static_cast<u32>(good.size()), 4, 2);
    EXPECT_EQ(Anm_FrameRunsValid(&frame), 1);
    Anm_SetFrameData(&frame, wide.data(), static_cast<u32>(wide.size()), 4, 2);
    EXPECT_EQ(Anm_FrameRunsValid(&frame), 0);
    Anm_SetFrameData(&frame, wide.data(), static_cast<u32>(wide.size()), 8, 2);
    EXPECT_EQ(Anm_FrameRunsValid(&frame), 1);
    // No data counts as invalid runs, not as an empty valid frame.
    Anm_SetFrameData(&frame, nullptr, 0, 8, 2);
    EXPECT_EQ(Anm_FrameRunsValid(&frame), 0);
}

TEST_F(AnmTest, OffsetsCountFromTheEndOfTheOffsetTable)
{
    // Hotspots may be negative and are kept as signed values.
    std::vector<AnmWriterFrame> frames = {Frame(Dot(3, 2, 1, 1), 5, -6), Frame(Dot(7, 4, 6, 3), -1, 2)};
    // Offsets 0 and 100 count from the end of the offset table, which for two frames is byte 26,
    // so frame 1's header starts at 126 with its width 18 bytes in.
    Bytes file = AnmWriter_File(frames, {0, 100});
    ASSERT_GE(file.size(), 126u + 32);
    EXPECT_EQ(file[26 + 18], 3);    // frame 0's width
    EXPECT_EQ(file[126 + 18], 7);   // frame 1's width
    AnmFrame* first = Anm_Load(Write("two.anm", file).c_str());
    ASSERT_NE(first, nullptr);
    AnmFrame* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(second->previous, first);
    EXPECT_EQ(first->width, 3u);
    EXPECT_EQ(first->hotX, 5);
    EXPECT_EQ(first->hotY, -6);
    EXPECT_EQ(second->width, 7u);
    EXPECT_EQ(second->height, 4u);
    EXPECT_EQ(second->hotX, -1);
    ASSERT_EQ(second->dataSize, frames[1].data.size());
    EXPECT_EQ(Bytes(second->data, second->data + second->dataSize), frames[1].data);
    // A clean file produces no error reports.
    EXPECT_TRUE(Codes().empty());
    Anm_Free(&first);
    // Anm_Free takes the list head's address and sets it to null.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(AnmTest, BadHeadersAndStreamsAreReportedButLoadingGoesOn)
{
    // Every frame starts as a copy of one good 4 by 2 frame whose data is a 2-byte skip and a
    // 5-byte run of one.
    std::vector<AnmWriterFrame> frames(4, Frame(Dot(4, 2, 3, 1)));
    frames[1].word26 = 2;                                    // reported, still loaded
    frames[2].data = Frame(Dot(8, 2, 7, 1)).data;            // its runs pass the width of 4
    frames[3].data.resize(frames[3].data.size() + 64, 0);    // data size past the file's end
    Bytes file = AnmWriter_File(frames);
    // Cutting 40 bytes leaves the last frame's enlarged data running past the file's end.
    file.resize(file.size() - 40);
    AnmFrame* first = Anm_Load(Write("bad.anm", file).c_str());
    ASSERT_NE(first, nullptr);
    // The word26 frame and the over-wide frame each give a bad-frame report; the short data gives
    // a read report, and the loader still builds all four frames.
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_SPR_BAD_FRAME, ERR_SPR_BAD_FRAME, ERR_SPR_READ}));
    AnmFrame* frame = first;
    // The frame with word26 keeps its data; the wide one and the cut one keep their headers but no
    // data.
    for (u32 size : {7u, 7u, 0u, 0u}) {   // a skip record and a run of one
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->dataSize, size);
        EXPECT_EQ(frame->data == nullptr, size == 0);
        // The load's stream check is kept, so drawing need not walk it again.
        EXPECT_EQ(frame->runCheck, size ? u32{ANM_RUNS_VALID} : u32{ANM_RUNS_INVALID});
        EXPECT_EQ(frame->width, 4u);
        frame = frame->next;
    }
    Anm_Free(&first);
    EXPECT_EQ(LeakedBlocks(), 0);
}

// Every offset names the same frame: the copies stop at the file's budget,
// with one report for the lot.
TEST_F(AnmTest, AliasedFramesKeepNoMoreThanTheFileBudget)
{
    // An all-full 250 by 8 picture gives large frame data, so the budget runs out well before 300
    // copies.
    AnmPicture full = Dot(250, 8, 0, 0);
    std::fill(full.level.begin(), full.level.end(), ANM_PIXEL_FULL);
    AnmWriterFrame frame = Frame(full, 3, 4);
    const u32 count = 300;
    Bytes file = AnmWriter_File(std::vector<AnmWriterFrame>(count, frame), std::vector<u32>(count, 0));
    // The expected cutoff copies the loader's rule: the file size times the per-byte allowance,
    // divided by one frame's data size.
    u64 budget = file.size() * u64{ANM_KEPT_DATA_PER_FILE_BYTE};
    u32 kept = static_cast<u32>(budget / frame.data.size());
    // These bounds make sure both kept and dropped copies are tested.
    ASSERT_GT(kept, 1u);
    ASSERT_LT(kept, count);
    AnmFrame* first = Anm_Load(Write("alias.anm", file).c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_SPR_BAD_FRAME});
    u32 index = 0;
    for (AnmFrame* f = first; f; f = f->next, ++index) {
        bool inBudget = index < kept;
        ASSERT_EQ(f->data != nullptr, inBudget) << index;
        EXPECT_EQ(f->dataSize, inBudget ? frame.data.size() : 0u) << index;
        EXPECT_EQ(f->runCheck, inBudget ? u32{ANM_RUNS_VALID} : u32{ANM_RUNS_INVALID}) << index;
        // Header fields are still filled in for the frames whose data was dropped.
        EXPECT_EQ(f->width, 250u);
        EXPECT_EQ(f->hotY, 4);
    }
    EXPECT_EQ(index, count);
    Anm_Free(&first);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(AnmTest, FileLevelFailuresLoadNothingAndLeakNothing)
{
    Bytes good = AnmWriter_File({Frame(Dot(2, 2, 0, 0)), Frame(Dot(2, 2, 1, 1))});
    struct Case {
        const char* what;
        Bytes file;
        std::vector<u32> codes;
    };
    const Case cases[] = {
        {"no frames", AnmWriter_File({}), {ERR_ANM_NO_FRAMES}},
        {"short header", Bytes(good.begin(), good.begin() + 5), {ERR_ANM_HEADER}},
        {"short offset table", Bytes(good.begin(), good.begin() + 6 + 12 + 2), {ERR_ANM_OPEN}},
        {"frame header past the end", Bytes(good.begin(), good.begin() + 6 + 20 + 32 + 6 + 10),
         {ERR_SPR_SHORT_READ}},
    };
    for (const Case& c : cases) {
        // Clears the message boxes so that Codes shows only this case's reports.
        SysWin_ClearBoxes();
        AnmFrame* frames = Anm_Load(Write("case.anm", c.file).c_str());
        EXPECT_EQ(Codes(), c.codes) << c.what;
        // Some cases may still return frames, which are freed so the leak check holds.
        if (frames)
            Anm_Free(&frames);
        EXPECT_EQ(LeakedBlocks(), 0) << c.what;
    }
    SysWin_ClearBoxes();
    std::string missing = root + "/GONE.ANM";
    EXPECT_EQ(Anm_Load(missing.c_str()), nullptr);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_ANM_OPEN});
    // The open failure's message names the file that could not be opened.
    EXPECT_NE(TestKit_BoxText(0).find("GONE.ANM"), std::string::npos);
    AnmFrame* none = nullptr;
    Anm_Free(&none);
    // Reports build up since the last clear: the open failure, then two null-handle reports from
    // the one Anm_Free call.
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_ANM_OPEN, ERR_ANM_NULL_HANDLE, ERR_ANM_NULL_HANDLE}));
}

TEST_F(AnmTest, SequencesCutOnlyWhenTheCountDivides)
{
    std::vector<AnmWriterFrame> frames;
    for (int i = 0; i < 32; ++i)
        frames.push_back(Frame(Dot(4, 4, i % 4, i / 8), i, 0));
    AnmFrame* first = Anm_Load(Write("32.anm", AnmWriter_File(frames)).c_str());
    ASSERT_NE(first, nullptr);
    // A count of 0, one that does not divide 32, or no list all yield no sequences.
    EXPECT_EQ(Anm_SplitSequences(first, 0), nullptr);
    EXPECT_EQ(Anm_SplitSequences(first, 5), nullptr);
    EXPECT_EQ(Anm_SplitSequences(nullptr, 2), nullptr);
    // 32 frames in pieces of 2 give 16 sequences, each an unlinked two-frame chain.
    AnmSequence* sequences = Anm_SplitSequences(first, 2);
    ASSERT_NE(sequences, nullptr);
    int count = 0;
    for (AnmSequence* s = sequences; s; s = s->next, ++count) {
        EXPECT_EQ(s->first->hotX, 2 * count);
        EXPECT_EQ(s->first->previous, nullptr);
        ASSERT_NE(s->first->next, nullptr);
        EXPECT_EQ(s->first->next->next, nullptr);
        // The sequences sit in one array, each previous pointer naming the entry before it.
        EXPECT_EQ(s->previous, count ? &sequences[count - 1] : nullptr);
    }
    EXPECT_EQ(count, 16);
    // The frames now belong to the sequences, so only this free is needed.
    Anm_FreeSequences(&sequences);
    EXPECT_EQ(sequences, nullptr);
    EXPECT_EQ(LeakedBlocks(), 0);

    frames.resize(30);
    first = Anm_Load(Write("30.anm", AnmWriter_File(frames)).c_str());
    ASSERT_NE(first, nullptr);
    // 30 is not a multiple of 4, so the split refuses and leaves the 30-frame chain unbroken, as
    // the count below checks.
    EXPECT_EQ(Anm_SplitSequences(first, 4), nullptr);
    count = 0;
    for (AnmFrame* frame = first; frame; frame = frame->next)
        ++count;
    EXPECT_EQ(count, 30);
    Anm_Free(&first);
    AnmSequence* none = nullptr;
    Anm_FreeSequences(&none);
    // The failed splits gave no report; only freeing an empty sequence list did.
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_ANM_NULL_HANDLE});
    EXPECT_EQ(LeakedBlocks(), 0);
}
