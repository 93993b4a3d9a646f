/*
 * Gtest cases check the engine's utility routines against worked numbers. They cover a record pool
 * with links stored inside each record, rectangular regions, precomputed blend, row and heading
 * tables, the random draw, block copies, rectangle blits and fonts cut from TGA images. The
 * fixture-based cases read the error codes reported so far through Codes() and the allocations
 * still alive through LeakedBlocks(). They write their input files with Write() under root. Most
 * of these cases end by checking that the expected codes were logged and that nothing leaked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/pool.h"
#include "engine/region.h"
#include "engine/util.h"
#include "platform/sysrand.h"
#include "sea/heading.h"
#include "tests/engine/loaderfixture.h"
#include "tools/pictureset.h"
#include "tools/tgawriter.h"

// UtilTest adds nothing to LoaderTest; it exists so these cases share that fixture's error-code
// log, leak count and file helpers.
class UtilTest : public LoaderTest {};

// The link sits after the payload, so the pool is only correct if it places links at the offset it
// is given rather than at the record's start.
struct TestRecord {
    i32 payload;
    PoolLink link;
};

// Walks the used list from usedHead through each record's link.next until a negative index, so the
// result is in list order, newest first; an empty list (usedHead -1) gives an empty vector.
static std::vector<i32> UsedIndices(const RecordPool* pool)
{
    std::vector<i32> indices;
    for (i32 at = pool->usedHead; at >= 0; at = Pool_GetLink(pool, at).next)
        indices.push_back(at);
    return indices;
}

TEST_F(UtilTest, PoolTakesGivesBackAndRefusesWhatIsNotInUse)
{
    // Three records with the link at its offsetof position; freeHead 0 and usedHead -1 mean every
    // record starts free and none is in use.
    RecordPool* pool = Pool_Create(sizeof(TestRecord), 3, offsetof(TestRecord, link));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->freeHead, 0);
    EXPECT_EQ(pool->usedHead, -1);
    // One scripted operation and the pool state expected right after it; the same table drives
    // every check in the loop.
    struct Step {
        char op;        // 'a' alloc, 'f' free, 'r' reset
        i32 index;      // freed index, or the index alloc must give
        i32 ordinal;    // after alloc
        i32 usedCount;  // after the step
        std::vector<i32> used;
    };
    // Allocations hand out 0, 1, 2 and push each at the head of the used list, giving {2,1,0}. The
    // ordinal always equals usedCount after the allocation. That is why index 1, taken again after
    // a free, gets 3, and why index 0 after the reset also gets 3: the reset keeps usedCount at 2.
    const Step steps[] = {
        {'a', 0, 1, 1, {0}},
        {'a', 1, 2, 2, {1, 0}},
        {'a', 2, 3, 3, {2, 1, 0}},
        {'a', -1, 0, 3, {2, 1, 0}},   // exhausted
        {'f', 1, 0, 2, {2, 0}},
        {'a', 1, 3, 3, {1, 2, 0}},
        {'f', 0, 0, 2, {1, 2}},       // the tail of the used list
        {'f', 0, 0, 2, {1, 2}},       // not in use: reported, ignored
        {'f', 7, 0, 2, {1, 2}},       // outside the pool: ignored
        {'f', -1, 0, 2, {1, 2}},
        {'r', 0, 0, 2, {}},           // the used count keeps its value
        {'a', 0, 3, 3, {0}},
    };
    for (const Step& step : steps) {
        // The trace tags any failure with the step's op and index, since all twelve steps share
        // these checks.
        SCOPED_TRACE(testing::Message() << step.op << " " << step.index);
        if (step.op == 'a') {
            i32 index = Pool_Alloc(pool);
            EXPECT_EQ(index, step.index);
            // Only a successful allocation has a link whose ordinal can be read; -1 means the pool
            // was exhausted.
            if (index >= 0) {
                EXPECT_EQ(Pool_GetLink(pool, index).ordinal, step.ordinal);
            }
        } else if (step.op == 'f') {
            Pool_Free(pool, step.index);
        } else {
            Pool_Reset(pool);
        }
        EXPECT_EQ(pool->usedCount, step.usedCount);
        EXPECT_EQ(UsedIndices(pool), step.used);
    }
    // Only the second free of index 0 reports anything; indices 7 and -1 fall outside the pool and
    // are dropped without a code.
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_MEM_FREE});
    // The refused free left the free chain whole: the other two come back once each.
    EXPECT_EQ(Pool_Alloc(pool), 1);
    EXPECT_EQ(Pool_Alloc(pool), 2);
    EXPECT_EQ(Pool_Alloc(pool), -1);
    Pool_Destroy(pool);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(UtilTest, PoolLinksLieWhereTheRecordSaysEvenUnaligned)
{
    // Records of 15 bytes with the link at offset 3 place every link at an unaligned address
    // inside pool->data, where records lie back to back.
    RecordPool* pool = Pool_Create(15, 2, 3);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(Pool_Alloc(pool), 0);
    ASSERT_EQ(Pool_Alloc(pool), 1);
    i32 next;
    // Record 1 starts at byte 15, so its link starts at byte 18. Its first four bytes, read as
    // next, hold 0 because record 1 was pushed ahead of record 0. memcpy reads them without an
    // unaligned access.
    std::memcpy(&next, pool->data + 15 + 3, 4);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(Pool_Create(8, 4, 0), nullptr);   // the link does not fit the record
    Pool_Destroy(pool);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(UtilTest, RegionsSortTheirBoundsAndRefuseEmptyOnes)
{
    Region region = {};
    // Corners may come in any order: (10,5) and (2,9) are sorted into xmin 2, xmax 10, ymin 5,
    // ymax 9.
    EXPECT_EQ(Region_Make(&region, 10, 5, 2, 9), 1);
    EXPECT_EQ(region.xmin, 2);
    EXPECT_EQ(region.xmax, 10);
    EXPECT_EQ(region.ymin, 5);
    EXPECT_EQ(region.ymax, 9);
    struct Probe {
        i32 x, y, inside;
    };
    // Both corners are inside, so the bounds are inclusive; a point one step past any edge, such
    // as (11,9) or (5,4), is outside.
    for (const Probe& probe : {Probe{10, 9, 1}, Probe{2, 5, 1}, Probe{11, 9, 0}, Probe{5, 4, 0},
                               Probe{1, 6, 0}, Probe{6, 10, 0}})
        EXPECT_EQ(Region_Contains(probe.x, probe.y, &region), probe.inside)
            << probe.x << "," << probe.y;
    EXPECT_TRUE(Codes().empty());
    // Equal x bounds (4 and 4) or equal y bounds (3 and 3) make an empty region and are refused,
    // as are null pointers; each of these four refusals logs one ERR_REGION.
    EXPECT_EQ(Region_Make(&region, 4, 1, 4, 9), 0);
    EXPECT_EQ(Region_Make(&region, 1, 3, 9, 3), 0);
    EXPECT_EQ(Region_Make(nullptr, 1, 1, 2, 2), 0);
    EXPECT_EQ(Region_Contains(0, 0, nullptr), 0);
    EXPECT_EQ(Codes(), std::vector<u32>(4, ERR_REGION));
    EXPECT_EQ(region.xmin, 2);   // a refused make leaves the region as it was
}

TEST_F(UtilTest, TablesHoldTheirFormulas)
{
    // The pitch must be set before the build because ScreenRowTable takes it from DisplaySurface:
    // row y starts at y * 1664 bytes.
    DisplaySurface.pitchBytes = 1664;
    ASSERT_EQ(Util_BuildTables(), 1);
    // Entries are indexed by level * 1024 + a * 32 + b for 5-bit channels. The result is (a * (32
    // - level) + b * level) / 32, truncated. For example, level 16 with a = 31 and b = 0 gives 496
    // / 32, which truncates to 15.
    auto blend = [](u32 level, u32 a, u32 b) { return BlendTable[level * 1024 + a * 32 + b]; };
    for (u32 a = 0; a < 32; ++a)
        for (u32 b = 0; b < 32; ++b) {
            ASSERT_EQ(blend(0, a, b), a);
            ASSERT_EQ(blend(32, a, b), b);
            ASSERT_EQ(blend(11, a, b), (a * 21 + b * 11) / 32);
        }
    EXPECT_EQ(blend(16, 31, 0), 15);
    EXPECT_EQ(BlendTable[BLEND_TABLE_BYTES - 1], 0);   // levels beyond 32 read as zeros
    // View rows are always 1280 bytes apart, whatever the display pitch: row 639 starts at 817920.
    EXPECT_EQ(ViewRowTable[639], 639 * 1280);
    EXPECT_EQ(ScreenRowTable[599], 599 * 1664);
    // Only the first 32 entries carry distinct vectors: entries 32-47 repeat 0-15, and entries
    // 48-63 are zero.
    for (int h = 0; h < 16; ++h) {
        EXPECT_EQ(HeadingTable[h + 32].x, HeadingTable[h].x);
        EXPECT_EQ(HeadingTable[h + 32].y, HeadingTable[h].y);
        EXPECT_EQ(HeadingTable[h + 48].x, 0.0f);
        EXPECT_EQ(HeadingTable[h + 48].y, 0.0f);
    }
    EXPECT_EQ(HeadingTable[36].x, 1.0f);   // east
    EXPECT_EQ(HeadingTable[46].y, -0.7071f);
    // Freeing clears the pointer as well, so LeakedBlocks shows no block left from the build.
    Util_FreeBlendTable();
    EXPECT_EQ(BlendTable, nullptr);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(UtilTest, RandomDrawIsTheGeneratorModuloN)
{
    // Reseeding with 77 replays the same sequence, so each Util_Random(n) must equal the raw draw
    // modulo n. With n = 1 it is always 0, and n = 0 also returns 0.
    SysRand_Seed(77);
    std::vector<i32> draws;
    for (int i = 0; i < 50; ++i)
        draws.push_back(SysRand_Next());
    SysRand_Seed(77);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Util_Random(1000), draws[i] % 1000);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Util_Random(1), 0);
    EXPECT_EQ(Util_Random(0), 0);
    EXPECT_EQ(Util_Abs(-7), 7);
    EXPECT_EQ(Util_Abs(7), 7);
}

// A plain TEST with no fixture. Each case gives a routine, its count in that routine's units and
// the bytes it must touch: three dwords are 12 bytes and five words are 10. Arguments run source
// first, destination second.
TEST(BlockRoutines, CopyExactlyTheirCount)
{
    struct Case {
        void (*copy)(const void*, void*, i32);
        i32 count, bytes;
    };
    const Case cases[] = {{MoveDWords, 3, 12}, {MoveWords, 5, 10}, {MoveWords, 4, 8},
                          {LowMoveBytes, 7, 7}, {MoveWords, 0, 0}};
    for (const Case& c : cases) {
        u8 source[32], destination[32];
        for (int i = 0; i < 32; ++i)
            source[i] = static_cast<u8>(i + 1);
        // Prefilling with 0xEE makes any byte written past the count visible.
        std::memset(destination, 0xEE, sizeof destination);
        c.copy(source, destination, c.count);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(destination[i], i < c.bytes ? source[i] : 0xEE) << c.count << " at " << i;
    }
    u32 words[4] = {1, 2, 3, 4};
    // Only the first three dwords are cleared; the fourth keeps its 4.
    ZeroSetDWords(words, 3);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(words[3], 4u);
    // LogBase2 gives the index of the highest set bit: in 0x1234 that is the 0x1000 bit, 12.
    EXPECT_EQ(LogBase2(1), 0);
    EXPECT_EQ(LogBase2(0x1234), 12);
    EXPECT_EQ(LogBase2(0x80000000u), 31);
}

TEST(RectCopies, OpaqueAndKeyedKeepToTheRectangle)
{
    // 19 wide: two blocks of eight pixels and a tail of three.
    const i32 sourcePitch = 21, pitch = 20;
    // The two pitches differ (21 and 20 pixels), so rows land in the wrong place unless each side
    // steps by its own pitch. Only two of the three rows are copied, so row 2 must stay 0x1111.
    for (i32 width : {4, 3, 19}) {
        std::vector<u16> source(sourcePitch * 3), destination(pitch * 3, 0x1111);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<u16>(i % 4 == 1 ? 0x7C1F : 100 + i);
        Blit_CopyRect(source.data(), destination.data(), width, 2, sourcePitch, pitch);
        for (i32 y = 0; y < 3; ++y)
            for (i32 x = 0; x < pitch; ++x)
                ASSERT_EQ(destination[y * pitch + x], x < width && y < 2 ? source[y * sourcePitch + x] : 0x1111)
                    << width << ": " << x << "," << y;
        std::fill(destination.begin(), destination.end(), 0x1111);
        // The keyed copy skips key pixels, leaving the destination's 0x1111 there.
        Blit_CopyRectKeyed(source.data(), destination.data(), width, 2, sourcePitch, pitch, 0x7C1F);
        for (i32 y = 0; y < 3; ++y)
            for (i32 x = 0; x < pitch; ++x) {
                bool copied = x < width && y < 2 && source[y * sourcePitch + x] != 0x7C1F;
                ASSERT_EQ(destination[y * pitch + x], copied ? source[y * sourcePitch + x] : 0x1111)
                    << width << ": " << x << "," << y;
            }
    }
}


// Cells of width 9 separated by one margin pixel: pixel value = glyph number
// + 1 inside each cell, 0xEE on the margins.
static TgaPicture NumberedCells(int width, int height, int bits = 8)
{
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = bits;
    // Every pixel starts as the 0xEE margin value; a 16-bit picture keeps only that, since the
    // cells are filled in for 8-bit pictures alone.
    picture.pixels.assign(static_cast<size_t>(width) * height * (bits / 8), 0xEE);
    if (bits == 8) {
        picture.colourMap.assign(256, 0x808080);
        // Rows 1 to height - 2 and columns that are not multiples of 10 get x / 10 + 1. Column 15,
        // for example, gets 2. Rows 0 and height - 1 and columns 0, 10, 20 and so on stay margin.
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width; ++x)
                if (x % 10 != 0)
                    picture.pixels[y * width + x] = static_cast<u8>(x / 10 + 1);
    }
    return picture;
}

TEST_F(UtilTest, ImageFontCutsEqualCells)
{
    std::string path =
        Write("cells.tga", TgaWriter_Write(NumberedCells(107, 6), TGA_WRITE_COLOUR_MAPPED));
    // Cells map to character codes 48 to 57 and are cut in order, so glyph c holds cell c - 48.
    ImageFont* font = Font_CutFromImage(path.c_str(), 48, 57, 7, 1);
    ASSERT_NE(font, nullptr);
    // Worked example: (107 - 1) / 10 - 1 = 9 pixels wide, from the 10 codes 57 - 48 + 1; the
    // height 4 is the 6 rows less the top and bottom margins.
    EXPECT_EQ(font->glyphWidth, (107 - 1) / 10 - 1);
    EXPECT_EQ(font->glyphHeight, 4);
    EXPECT_EQ(font->count, 10);
    EXPECT_EQ(font->flag, 7);
    EXPECT_EQ(font->glyphs[47], nullptr);
    EXPECT_EQ(font->glyphs[58], nullptr);
    for (int c = 48; c <= 57; ++c) {
        ASSERT_NE(font->glyphs[c], nullptr);
        // Every one of the 9 x 4 pixels equals the cell's number, so the margins were cut away.
        for (int i = 0; i < 9 * 4; ++i)
            ASSERT_EQ(font->glyphs[c][i], c - 48 + 1) << "glyph " << c;
    }
    Font_FreeImageFont(font);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(UtilTest, ImageFontRefusesWhatItCannotCut)
{
    std::string cells =
        Write("cells.tga", TgaWriter_Write(NumberedCells(107, 6), TGA_WRITE_COLOUR_MAPPED));
    std::string flat =
        Write("flat.tga", TgaWriter_Write(NumberedCells(107, 2), TGA_WRITE_COLOUR_MAPPED));
    std::string deep =
        Write("deep.tga", TgaWriter_Write(NumberedCells(107, 6, 16), TGA_WRITE_TRUE_COLOUR));
    struct Case {
        std::string path;
        i32 first, last;
    };
    // Each refusal logs one ERR_IMAGE_FONT. Codes 0 to 100 make 101 cells, giving (107 - 1) / 101
    // - 1 = 0 for the width. The flat picture of 2 rows leaves 0 rows after the margins. A first
    // code above the last leaves no cells.
    const Case cases[] = {
        {root + "/missing.tga", 48, 57},
        {deep, 48, 57},    // not 8-bit
        {flat, 48, 57},    // glyph height 0
        {cells, 0, 100},   // glyph width 0
        {cells, 57, 48},   // no cells
    };
    for (const Case& c : cases)
        EXPECT_EQ(Font_CutFromImage(c.path.c_str(), c.first, c.last, 1, 1), nullptr) << c.path;
    EXPECT_EQ(Codes(), std::vector<u32>(5, ERR_IMAGE_FONT));
    // The message box for the missing file names that file.
    EXPECT_NE(TestKit_BoxText(0).find("missing.tga"), std::string::npos);
    EXPECT_EQ(LeakedBlocks(), 0);
    // Freeing null comes last, after the leak check, and must return quietly.
    Font_FreeImageFont(nullptr);
}

TEST_F(UtilTest, GeneratedFontsCutAsStartUpAsks)
{
    // Generating the picture set writes the data files under root; DataSet_HostPath turns the
    // backslash data paths into host paths.
    ASSERT_TRUE(PictureSet_Generate(root));
    std::string caps = DataSet_HostPath(root, "DATA\\FONT.TGA");
    std::string big = DataSet_HostPath(root, "DATA\\FONTBIGB.TGA");
    ImageFont* capsFont = Font_CutFromImage(caps.c_str(), 48, 90, 1, 1);
    ImageFont* bigFont = Font_CutFromImage(big.c_str(), 32, 224, 241, 1);
    ASSERT_NE(capsFont, nullptr);
    ASSERT_NE(bigFont, nullptr);
    // 90 - 48 + 1 = 43 and 224 - 32 + 1 = 193 glyphs; the flag is kept as given.
    EXPECT_EQ(capsFont->count, 43);
    EXPECT_EQ(bigFont->count, 193);
    EXPECT_EQ(bigFont->flag, 241);
    // ink counts the pixels equal to 1 in a glyph; a space has none, and the accented 0xC9 has
    // more than plain 'E'.
    auto ink = [](const ImageFont* font, int c) {
        int dots = 0;
        for (int i = 0; i < font->glyphWidth * font->glyphHeight; ++i)
            dots += font->glyphs[c][i] == 1;
        return dots;
    };
    EXPECT_EQ(ink(bigFont, ' '), 0);
    EXPECT_GT(ink(capsFont, 'A'), 20);
    EXPECT_GT(ink(bigFont, 0xC9), ink(bigFont, 'E'));   // the accent adds dots
    EXPECT_GT(ink(bigFont, 0xB0), 0);
    // 'I' and 'O' differ: the glyphs are shapes, not filled cells.
    EXPECT_NE(std::memcmp(capsFont->glyphs[u8{'I'}], capsFont->glyphs[u8{'O'}], 140), 0);
    Font_FreeImageFont(capsFont);
    Font_FreeImageFont(bigFont);
    EXPECT_TRUE(Codes().empty());
}
