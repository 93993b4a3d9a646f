#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/engine/spritefixture.h"

// A 40 x 24 sprite of full and mixed runs: four empty rows on top (a skip
// record), an empty row inside, and two empty rows at the bottom that the
// stream does not hold (its last run ends the picture before them).
static AnmPicture MixedPicture()
{
    AnmPicture picture;
    picture.width = 40;
    picture.height = 24;
    picture.index.assign(40 * 24, 0);
    picture.level.assign(40 * 24, ANM_PIXEL_CLEAR);
    for (int y = 4; y < 22; ++y) {
        if (y == 10)
            continue;
        for (int x = 0; x < 40; ++x) {
            // Blocks of four columns of one kind, so runs of both kinds are
            // several pixels long and the edges cut through them.
            int kind = ((x >> 2) * 5 + y * 3) % 8;
            size_t at = static_cast<size_t>(y) * 40 + x;
            picture.index[at] = static_cast<u8>(1 + (x * 5 + y) % 250);
            if (kind >= 1 && kind <= 4)
                picture.level[at] = ANM_PIXEL_FULL;
            else if (kind >= 5)
                picture.level[at] = static_cast<u8>(1 + (x * 3 + y) % 31);
        }
    }
    return picture;
}

static u16 BlendReference(u16 background, u16 sprite, u32 level)
{
    auto channel = [&](int shift) {
        u32 b = background >> shift & 31, s = sprite >> shift & 31;
        return (b * (32 - level) + s * level) / 32 << shift;
    };
    return static_cast<u16>(channel(10) | channel(5) | channel(0));
}

// The naive renderer: the whole picture decoded to full size, then each
// pixel composited where it falls inside the buffer.
static void RenderReference(const TestSprite& sprite, i32 left, i32 top, std::vector<u16>* view,
                            std::vector<bool>* covered)
{
    const AnmPicture& picture = sprite.picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            size_t at = static_cast<size_t>(y) * picture.width + x;
            u8 level = picture.level[at];
            i32 bx = left + x, by = top + y;
            if (level == ANM_PIXEL_CLEAR || bx < 0 || bx >= 640 || by < 0 || by >= 640)
                continue;
            u16& pixel = (*view)[static_cast<size_t>(by) * 640 + bx];
            u16 colour = sprite.palette[picture.index[at]];
            pixel = level == ANM_PIXEL_FULL ? colour : BlendReference(pixel, colour, level);
            (*covered)[static_cast<size_t>(by) * 640 + bx] = true;
        }
}

static void FillPattern(std::vector<u16>* view)
{
    for (size_t i = 0; i < view->size(); ++i)
        (*view)[i] = static_cast<u16>((i * 37 + i / 640 * 11) & 0x7FFF);
}

class PsListeTest : public SpriteTest {};

TEST_F(PsListeTest, ClippedDrawingMatchesTheReferenceAtEveryPlacement)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, MixedPicture(), 5, 7);
    struct Placement {
        const char* name;
        i32 left, top;
        bool drawn;
    };
    const Placement placements[] = {
        {"inside", 100, 100, true},
        {"across the left edge", -15, 50, true},
        {"across the right edge", 622, 50, true},
        {"across the top edge", 200, -10, true},
        {"across the bottom edge", 300, 630, true},
        {"top-left corner", -20, -12, true},
        {"bottom-right corner", 630, 625, true},
        {"1 pixel inside the left edge", -39, 300, true},
        {"1 pixel inside the right edge", 639, 300, true},
        {"1 pixel inside the top edge", 300, -23, true},   // the last row is empty
        {"1 pixel inside the bottom edge", 300, 639, true},   // the first row is empty
        {"last drawn row on buffer row 0", 300, -21, true},
        {"first drawn row on buffer row 639", 300, 635, true},
        {"clipped at top inside the empty rows", 250, -2, true},
        {"clipped at top past the empty rows", 250, -6, true},
        {"left of the buffer", -40, 300, false},
        {"right of the buffer", 640, 300, false},
        {"above the buffer", 300, -24, false},
        {"below the buffer", 300, 640, false},
    };
    ViewState.scrollX = 3;
    ViewState.scrollY = 2;
    SpritePos pos = {};
    DisplayEntry* entry = Insert(2, sprite, &pos, 0, 0);
    ASSERT_NE(entry, nullptr);
    pos.pick = 0x10009;
    std::vector<u16> expected(640 * 640);
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        FillPattern(&expected);
        std::memcpy(ViewBuffer, expected.data(), VIEW_BUFFER_BYTES);
        std::vector<bool> covered(640 * 640, false);
        RenderReference(sprite, placement.left, placement.top, &expected, &covered);
        SsListe_Reset();
        pos.x = placement.left + 5 + 3 * 32;
        pos.y = placement.top + 7 + 2 * 32;
        pos.pick = placement.drawn ? 0x10009 : 0x10009 | SPRITE_DRAWN;
        EXPECT_EQ(PsListe_Draw(entry, 1, 1), placement.drawn ? 1 : 0);
        EXPECT_EQ((pos.pick & SPRITE_DRAWN) != 0, placement.drawn);
        i32 wrongPixels = 0, wrongSpans = 0;
        for (i32 i = 0; i < 640 * 640; ++i) {
            wrongPixels += ViewBuffer[i] != expected[i];
            u32 span = SsListe_ValueAt(i % 640, i / 640);
            wrongSpans += span != (covered[i] ? (0x10009 | SPRITE_DRAWN) : 0u);
        }
        EXPECT_EQ(wrongPixels, 0);
        EXPECT_EQ(wrongSpans, 0);
    }
}

TEST_F(PsListeTest, ScreenPlacementUsesTheSubCellOffset)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(2, 2), 1, 1);
    SpritePos pos = {};
    DisplayEntry* entry = Insert(13, sprite, &pos, 10, 20);
    ViewState.scrollX = 5;   // not used by screen placement
    ViewState.offsetX = 31;
    ViewState.offsetY = 31;
    FillView(0);
    EXPECT_EQ(PsListe_Draw(entry, 0, 0), 1);
    EXPECT_EQ(ViewAt(40, 50), sprite.palette[1]);
    EXPECT_EQ(ViewAt(39, 50), 0);
    EXPECT_EQ(SsListe_ValueAt(40, 50), 0u);   // pick 0: no spans painted
}

TEST_F(PsListeTest, UnusableFramesDrawNothing)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, MixedPicture());
    ASSERT_EQ(sprite.data[1], 0x80);   // the stream opens with its skip record
    Bytes pastWidth = sprite.data;
    pastWidth[5] = 40;                 // the first run's column
    Bytes wrongDistance = sprite.data;
    wrongDistance[2] ^= 0x02;   // the first run's distance to the next row
    Bytes badLevel = sprite.data;   // the first mixed element at level 33
    for (size_t at = 0; at + 4 <= badLevel.size();) {
        u16 control = static_cast<u16>(badLevel[at] | badLevel[at + 1] << 8);
        if (control & PS_SKIP) {
            at += 2;
        } else if (control & PS_FULL) {
            at += 4 + badLevel[at + 2];
        } else {
            badLevel[at + 5] = 33;
            break;
        }
    }
    struct Case {
        const char* name;
        const u8* data;
        u32 size;
        bool palette;
        bool drawnBitKept;   // also: the draw returns 0 (else 1, the sprite lies inside)
    };
    const Case cases[] = {
        {"no palette", sprite.data.data(), static_cast<u32>(sprite.data.size()), false, true},
        {"null data", nullptr, static_cast<u32>(sprite.data.size()), true, false},
        {"size 0", sprite.data.data(), 0, true, false},
        {"truncated", sprite.data.data(), static_cast<u32>(sprite.data.size()) - 1, true, false},
        {"row distance", wrongDistance.data(), static_cast<u32>(wrongDistance.size()), true, false},
        {"past the width", pastWidth.data(), static_cast<u32>(pastWidth.size()), true, false},
        {"blend level 33", badLevel.data(), static_cast<u32>(badLevel.size()), true, false},
    };
    SpritePos pos = {};
    DisplayEntry* entry = Insert(2, sprite, &pos, 0, 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FillView(0x1234);
        SsListe_Reset();
        AnmFrame frame = sprite.frame;
        Anm_SetFrameData(&frame, const_cast<u8*>(test.data), test.size, frame.width,
                         frame.height);
        entry->frame = &frame;
        entry->palette = test.palette ? sprite.palette : nullptr;
        pos = {100, 100, 0x10001, 0, 0};
        i32 placed = test.drawnBitKept ? 0 : 1;
        EXPECT_EQ(PsListe_Draw(entry, 1, 1), placed);
        EXPECT_EQ(PsListe_DrawFaded(entry, 5, 1), placed);
        for (i32 i = 0; i < 640 * 640; ++i)
            ASSERT_EQ(ViewBuffer[i], 0x1234) << i;
        EXPECT_EQ(SpanLastUsed, 639);
        EXPECT_EQ((pos.pick & SPRITE_DRAWN) == 0, test.drawnBitKept);
    }
    entry->frame = nullptr;
    entry->palette = sprite.palette;
    pos.pick = 0x10001;
    EXPECT_EQ(PsListe_Draw(entry, 1, 1), 0);
    EXPECT_EQ(pos.pick, 0x10001u);   // a missing frame leaves the drawn bit alone
}

// The stream check runs once per frame, so data changed behind a frame found
// valid is drawn unchecked; the per-record tests must still hold the decoder
// inside the data and every run inside the frame. An 8 x 8 solid sprite in
// the buffer's bottom-right corner: its last run, moved right or cut short,
// would reach past the buffer or the data block.
TEST_F(PsListeTest, AStaleCheckCannotTakeTheDecoderPastItsDataOrItsFrame)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(8, 8));
    ASSERT_EQ(sprite.data.size(), 8u * 12);   // one full run of 8 per row
    Bytes moved = sprite.data;
    moved[7 * 12 + 3] = 4;                    // the last run's column: 4 + 8 > 8
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"last run past the width", moved},
        {"cut inside the last run", Bytes(sprite.data.begin(), sprite.data.end() - 3)},
        {"cut inside the last header", Bytes(sprite.data.begin(), sprite.data.end() - 10)},
    };
    SpritePos pos = {};
    DisplayEntry* entry = Insert(2, sprite, &pos, 632, 632);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A block of exactly the data's size, so a read past it is caught.
        std::vector<u8> block(test.data.begin(), test.data.end());
        AnmFrame frame = sprite.frame;
        frame.data = block.data();
        frame.dataSize = static_cast<u32>(block.size());
        frame.runCheck = ANM_RUNS_VALID;
        entry->frame = &frame;
        FillView(0);
        for (i32 world : {1, 0}) {   // wholly inside, then clipped by the sub-cell offset
            ViewState.offsetX = world ? 0 : 4;
            EXPECT_EQ(PsListe_Draw(entry, world, 1), 1);
        }
        EXPECT_EQ(ViewAt(632, 638), sprite.palette[1]);   // the rows before it
        EXPECT_EQ(ViewAt(632, 639), 0);                   // decoding stopped there
    }
}

// ---------------------------------------------------------------------------
// Blitter arithmetic

struct Share {
    i32 opacity;
    u32 k, m;
};

static u16 ShareReference(u16 sprite, u16 background, const Share& share)
{
    sprite |= 0x0421;
    background |= 0x0421;
    auto channel = [&](int shift) {
        u32 s = sprite >> shift & 31, b = background >> shift & 31;
        return (share.k * s + (share.m - share.k) * b) / share.m << shift;
    };
    return static_cast<u16>(channel(10) | channel(5) | channel(0));
}

TEST_F(PsListeTest, FadedFullRunsTakeTheShareOfTheirOpacityBand)
{
    const Share shares[] = {
        {0, 15, 16}, {3, 15, 16}, {4, 7, 8},  {7, 7, 8},   {8, 3, 4},   {13, 3, 4},
        {14, 1, 2},  {19, 1, 2},  {20, 1, 4}, {24, 1, 4}, {25, 1, 8}, {31, 1, 8},
    };
    u16 palette[256] = {};
    palette[1] = 0x7C00;
    palette[2] = 0x7FFF;
    const u8 indexes[] = {1, 2};
    for (const Share& share : shares) {
        SCOPED_TRACE(share.opacity);
        ViewBuffer[0] = 0x001F;
        ViewBuffer[1] = 0x0000;
        PSFullOpacDisplay(0, 0, 2, palette, indexes, share.opacity);
        EXPECT_EQ(ViewBuffer[0], ShareReference(0x7C00, 0x001F, share));
        EXPECT_EQ(ViewBuffer[1], ShareReference(0x7FFF, 0x0000, share));
    }
    // White over black: 15/16 is not a plain copy, and 1/8 still shows.
    ViewBuffer[1] = 0;
    PSFullOpacDisplay(0, 0, 2, palette, indexes, 0);
    EXPECT_EQ(ViewBuffer[1], 0x77BD);
    ViewBuffer[1] = 0;
    PSFullOpacDisplay(0, 0, 2, palette, indexes, 31);
    EXPECT_EQ(ViewBuffer[1], 0x1084);
    ViewBuffer[1] = 0x1234;
    PSFullOpacDisplay(0, 0, 2, palette, indexes, 32);
    EXPECT_EQ(ViewBuffer[1], 0x1234);
}

TEST_F(PsListeTest, MixedRunsBlendByLevelLoweredByTheOpacity)
{
    u16 palette[256] = {};
    palette[3] = 0x7FFF;
    const u8 elements[] = {3, 10, 3, 16, 3, 32};   // index, level
    ViewBuffer[640 + 0] = ViewBuffer[640 + 1] = ViewBuffer[640 + 2] = 0;
    PSMixDisplay(0, 1, 3, palette, elements);
    EXPECT_EQ(ViewBuffer[640 + 0], BlendReference(0, 0x7FFF, 10));
    EXPECT_EQ(ViewBuffer[640 + 1], 0x3DEF);   // half of 31 each, truncated
    EXPECT_EQ(ViewBuffer[640 + 2], 0x7FFF);

    // A negative opacity counts as 0: the levels stay inside the blend table.
    for (i32 opacity : {10, 12, 4, 0, -40}) {
        SCOPED_TRACE(opacity);
        ViewBuffer[640 + 0] = ViewBuffer[640 + 1] = ViewBuffer[640 + 2] = 0x0842;
        PSMixOpacDisplay(0, 1, 3, palette, elements, opacity);
        for (i32 i = 0; i < 3; ++i) {
            i32 level = elements[2 * i + 1] - (opacity < 0 ? 0 : opacity);
            u16 expected = level <= 0 ? u16{0x0842} : BlendReference(0x0842, 0x7FFF, level);
            EXPECT_EQ(ViewBuffer[640 + i], expected) << i;
        }
    }
}

// What the blitters must give, channel by channel as the blend table does:
// a mixed element at level 32 copies its colour and one at level 0 keeps
// the background, top bit and all; every other blend clears the top bit.
static u16 MixReference(u16 background, u16 sprite, i32 level)
{
    return level == 32 ? sprite : level == 0 ? background : BlendReference(background, sprite, level);
}

static u16 MixOpacReference(u16 background, u16 sprite, i32 level, i32 opacity)
{
    level -= opacity < 0 ? 0 : opacity;
    return level > 0 ? BlendReference(background, sprite, static_cast<u32>(level)) : background;
}

static const Share& ShareFor(i32 opacity)
{
    static const Share shares[] = {{3, 15, 16}, {7, 7, 8}, {13, 3, 4}, {19, 1, 2}, {24, 1, 4}, {31, 1, 8}};
    const Share* share = shares;
    while (opacity > share->opacity)
        ++share;
    return *share;
}

struct Lcg {
    u32 state;
    u32 Next() { return (state = state * 1103515245u + 12345u) >> 8; }
};

// Every run length up to a few groups of eight, at a column inside the row
// and at the row's right end, over colours and backgrounds with the top
// bit set or not: each blitter against its reference, and the pixels past
// the run untouched.
TEST_F(PsListeTest, BlittersMatchTheirReferenceAtEveryLevelAndRunLength)
{
    Lcg random = {99};
    u16 palette[256];
    for (u16& colour : palette)
        colour = static_cast<u16>(random.Next());   // top bit random too
    enum Kind { FULL, MIX, FULL_FADED, MIX_FADED };
    for (Kind kind : {FULL, MIX, FULL_FADED, MIX_FADED})
        for (i32 opacity : {0, 3, 12, 20, 31, 32, -5}) {
            if ((kind == FULL || kind == MIX) && opacity != 0)
                continue;
            for (i32 count = 1; count <= 27; ++count)
                for (i32 column : {17, 640 - count}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " opacity " << opacity
                                                    << " count " << count << " column " << column);
                    const i32 row = 3;
                    std::vector<u8> elements(2 * count);
                    for (i32 i = 0; i < count; ++i) {
                        elements[2 * i] = static_cast<u8>(random.Next());
                        elements[2 * i + 1] = static_cast<u8>(random.Next() % 33);
                    }
                    u16* out = ViewBuffer + row * 640;
                    std::vector<u16> before(640);
                    for (u16& pixel : before)
                        pixel = static_cast<u16>(random.Next());
                    std::copy(before.begin(), before.end(), out);
                    std::vector<u16> expected = before;
                    for (i32 i = 0; i < count; ++i) {
                        u16& pixel = expected[column + i];
                        u8 full = elements[i];
                        u16 sprite = palette[kind == FULL || kind == FULL_FADED ? full : elements[2 * i]];
                        i32 level = elements[2 * i + 1];
                        if (kind == FULL)
                            pixel = sprite;
                        else if (kind == MIX)
                            pixel = MixReference(pixel, sprite, level);
                        else if (kind == MIX_FADED)
                            pixel = MixOpacReference(pixel, sprite, level, opacity);
                        else if (opacity < 32)
                            pixel = ShareReference(sprite, pixel, ShareFor(opacity < 0 ? 0 : opacity));
                    }
                    if (kind == FULL)
                        PSFullDisplay(column, row, count, palette, elements.data());
                    else if (kind == MIX)
                        PSMixDisplay(column, row, count, palette, elements.data());
                    else if (kind == FULL_FADED)
                        PSFullOpacDisplay(column, row, count, palette, elements.data(), opacity);
                    else
                        PSMixOpacDisplay(column, row, count, palette, elements.data(), opacity);
                    i32 wrong = 0;
                    for (i32 x = 0; x < 640; ++x)
                        wrong += out[x] != expected[x];
                    EXPECT_EQ(wrong, 0);
                }
        }
}

// The decoder takes faster paths than the blitters' callers can (short
// runs read with their run header); a sprite of mixed runs of every length
// from 1 to 20, levels up to 32 and colours with the top bit set must still
// come out as element-by-element blending gives, opaque and faded, whole and
// cut by the right edge.
TEST_F(PsListeTest, SpritesOfEveryRunLengthDrawAsTheirElementsBlend)
{
    AnmPicture picture;
    picture.width = 60;
    picture.height = 20;
    picture.index.assign(60 * 20, 0);
    picture.level.assign(60 * 20, ANM_PIXEL_CLEAR);
    Lcg random = {7};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            // Row y: runs of y + 1 pixels, mixed and full in turn, one
            // clear pixel between them.
            int place = x % (y + 2);
            if (place == y + 1)
                continue;
            size_t at = static_cast<size_t>(y) * 60 + x;
            picture.index[at] = static_cast<u8>(random.Next());
            bool mixed = x / (y + 2) % 2 == 0;
            picture.level[at] = mixed ? static_cast<u8>(1 + random.Next() % 32) : u8{ANM_PIXEL_FULL};
        }
    TestSprite sprite;
    TestSprite_Build(&sprite, picture);
    for (u16& colour : sprite.palette)
        colour = static_cast<u16>(random.Next());
    SpritePos pos = {};
    DisplayEntry* entry = Insert(2, sprite, &pos, 0, 0);
    ASSERT_NE(entry, nullptr);
    for (i32 left : {100, 590, 625})
        for (i32 opacity : {-1, 0, 5, 17, 31}) {
            SCOPED_TRACE(testing::Message() << "left " << left << " opacity " << opacity);
            std::vector<u16> expected(640 * 640);
            for (u16& pixel : expected)
                pixel = static_cast<u16>(random.Next());
            std::memcpy(ViewBuffer, expected.data(), VIEW_BUFFER_BYTES);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 60 && left + x < 640; ++x) {
                    size_t at = static_cast<size_t>(y) * 60 + x;
                    u8 level = picture.level[at];
                    if (level == ANM_PIXEL_CLEAR)
                        continue;
                    u16& pixel = expected[static_cast<size_t>(200 + y) * 640 + left + x];
                    u16 colour = sprite.palette[picture.index[at]];
                    if (opacity < 0 && level == ANM_PIXEL_FULL)
                        pixel = colour;
                    else if (opacity < 0)
                        pixel = MixReference(pixel, colour, level);
                    else if (level == ANM_PIXEL_FULL)
                        pixel = ShareReference(colour, pixel, ShareFor(opacity));
                    else
                        pixel = MixOpacReference(pixel, colour, level, opacity);
                }
            pos.x = left;
            pos.y = 200;
            if (opacity < 0)
                PsListe_Draw(entry, 1, 0);
            else
                PsListe_DrawFaded(entry, opacity, 1);
            i32 wrong = 0;
            for (i32 i = 0; i < 640 * 640; ++i)
                wrong += ViewBuffer[i] != expected[i];
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(PsListeTest, WithinAPlaneTheNewestIsDrawnFirstAndLiesBeneath)
{
    TestSprite a, b;
    TestSprite_Build(&a, SolidPicture(8, 8), 0, 0, 0x0101);
    TestSprite_Build(&b, SolidPicture(8, 8), 0, 0, 0x0202);
    ASSERT_NE(a.palette[1], b.palette[1]);
    SpritePos posA = {}, posB = {};
    Insert(7, a, &posA, 100, 100);
    Insert(7, b, &posB, 104, 100);
    FillView(0);
    Layer_Draw(7);
    EXPECT_EQ(ViewAt(102, 102), a.palette[1]);
    EXPECT_EQ(ViewAt(106, 102), a.palette[1]);   // A over B where they overlap
    EXPECT_EQ(ViewAt(110, 102), b.palette[1]);
}

// ---------------------------------------------------------------------------
// The lists

TEST_F(PsListeTest, AFullPlaneReportsAndARemovalFreesItsIndex)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(2, 2));
    SpritePos pos[5] = {};
    for (i32 i = 0; i < 4; ++i)
        EXPECT_EQ(PsListe_Insert(Plane(13), &sprite.frame, 13, sprite.palette, &pos[i], i, i), i);
    EXPECT_EQ(PsListe_Insert(Plane(13), &sprite.frame, 13, sprite.palette, &pos[4], 0, 0), -1);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("N\xB0" "100B0001 LINE:244 FILE:Psliste."), std::string::npos)
        << BoxTexts()[0];
    EXPECT_EQ(pos[2].x, 2);

    PsListe_Remove(Plane(13), 13, &Plane(13)[2]);
    EXPECT_EQ(PsListe_Insert(Plane(13), &sprite.frame, 13, sprite.palette, &pos[4], 7, 8), 2);
    EXPECT_EQ(pos[4].x, 7);
    EXPECT_EQ(pos[4].y, 8);
    EXPECT_EQ(BoxTexts().size(), 1u);

    // The used list, newest first: 2 (reinserted), 3, 1, 0.
    i32 order[4], n = 0;
    for (i32 at = PsListeHeads[13].used; at != -1 && n < 4; at = Plane(13)[at].next)
        order[n++] = at;
    ASSERT_EQ(n, 4);
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(order[3], 0);
    EXPECT_EQ(Plane(13)[3].prev, 2);
}

TEST_F(PsListeTest, RemovalsThatNameNoUsedEntryChangeNothing)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(2, 2));
    SpritePos pos = {};
    DisplayEntry* entry = Insert(8, sprite, &pos, 0, 0);
    PsListe_Remove(Plane(8), 8, entry);
    PsListeHeadPair before = PsListeHeads[8];
    DisplayEntry outside = {};
    PsListe_Remove(Plane(8), 8, entry);              // already free
    PsListe_Remove(Plane(8), 8, &outside);           // not in the array
    PsListe_Remove(Plane(8), 8, nullptr);
    PsListe_Remove(Plane(8), 9, &Plane(8)[1]);       // another plane's array
    EXPECT_EQ(PsListeHeads[8].used, before.used);
    EXPECT_EQ(PsListeHeads[8].free, before.free);
    EXPECT_EQ(PsListeHeads[8].used, -1);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PsListeTest, PlanesWithoutAnArrayTakeNothingAndDrawNothing)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(2, 2));
    SpritePos pos = {};
    EXPECT_EQ(PsListe_Insert(nullptr, &sprite.frame, 5, sprite.palette, &pos, 1, 1), -1);
    EXPECT_EQ(PsListe_Insert(Plane(7), &sprite.frame, 6, sprite.palette, &pos, 1, 1), -1);
    Layer_Init(5);
    Layer_Init(14);
    ASSERT_EQ(BoxTexts().size(), 2u);
    for (const std::string& text : BoxTexts())
        EXPECT_NE(text.find("N\xB0" "00000010 LINE:282 FILE:Layer."), std::string::npos) << text;

    Layer_FreeAll();
    for (const PsListeHeadPair& heads : PsListeHeads) {
        EXPECT_EQ(heads.used, -1);
        EXPECT_EQ(heads.free, -1);
    }
    EXPECT_EQ(PsListe_Insert(Plane(2), &sprite.frame, 2, sprite.palette, &pos, 1, 1), -1);
    for (i32 plane = 0; plane < LAYER_PLANES; ++plane)
        Layer_Draw(plane);
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(OurMem_LiveBlocks(), liveAtStart + 3);   // view buffer, blend table, span pool
}

TEST_F(PsListeTest, FrameSteppingStopsAtTheEnds)
{
    AnmFrame frames[2] = {};
    frames[0].next = &frames[1];
    frames[1].previous = &frames[0];
    DisplayEntry entry = {&frames[0], nullptr, nullptr, -1, -1};
    EXPECT_EQ(PsListe_PrevFrame(&entry), 0);
    EXPECT_EQ(entry.frame, &frames[0]);
    EXPECT_EQ(PsListe_NextFrame(&entry), 1);
    EXPECT_EQ(entry.frame, &frames[1]);
    EXPECT_EQ(PsListe_NextFrame(&entry), 0);
    EXPECT_EQ(entry.frame, &frames[1]);
    EXPECT_EQ(PsListe_PrevFrame(&entry), 1);
    PsListe_SetFrame(&entry, nullptr);
    EXPECT_EQ(PsListe_NextFrame(&entry), 0);
}

// ---------------------------------------------------------------------------
// Plane rules

struct FadeCase {
    u32 fade;
    enum { HIDDEN, OPAQUE, FADED } look;
    i32 opacity;
};

// A 4 x 8 sprite: four rows of full pixels over four rows of mixed pixels
// at level 32. Faded full runs take the share of an opacity band, but a
// mixed element's level drops by the opacity itself, so the lower half pins
// the exact opacity a plane rule gives.
static AnmPicture FadePicture()
{
    AnmPicture picture = SolidPicture(4, 8);
    std::fill(picture.level.begin() + 16, picture.level.end(), u8{32});
    return picture;
}

// Draws the fade sprite with the fade word on the plane and checks its
// pixels and pick span against the rule.
static void CheckFadeRule(i32 plane, const FadeCase& test, TestSprite& sprite, SpritePos& pos)
{
    const u16 background = 0x0421 * 3;
    for (i32 i = 0; i < 640 * 640; ++i)
        ViewBuffer[i] = background;
    SsListe_Reset();
    pos.fade = test.fade;
    pos.pick = 0xF0000;
    Layer_Draw(plane);
    u16 pixel = ViewBuffer[52 * 640 + 52];
    u16 mixedPixel = ViewBuffer[56 * 640 + 52];
    u32 span = SsListe_ValueAt(52, 52);
    if (test.look == FadeCase::HIDDEN) {
        EXPECT_EQ(pixel, background);
        EXPECT_EQ(mixedPixel, background);
        EXPECT_EQ(span, 0u);
    } else if (test.look == FadeCase::OPAQUE) {
        EXPECT_EQ(pixel, sprite.palette[1]);
        EXPECT_EQ(mixedPixel, sprite.palette[1]);
        EXPECT_EQ(span, 0u);   // the opaque draws of planes 0 and 1 paint no pick
    } else {
        // The blitter itself is checked above; here only that it gets the opacity.
        PSFullOpacDisplay(0, 639, 1, sprite.palette, sprite.frame.data + 4, test.opacity);
        EXPECT_EQ(pixel, ViewBuffer[639 * 640]);
        EXPECT_EQ(mixedPixel, BlendReference(background, sprite.palette[1], 32 - test.opacity));
        EXPECT_EQ(span, 0xF0000u | SPRITE_DRAWN);
    }
}

TEST_F(PsListeTest, WakeLevelsOnPlaneOne)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, FadePicture());
    SpritePos pos = {};
    Insert(1, sprite, &pos, 50, 50);
    const FadeCase cases[] = {
        {0, FadeCase::HIDDEN, 0},   {12, FadeCase::FADED, 20},  {1, FadeCase::FADED, 31},
        {29, FadeCase::FADED, 3},   {30, FadeCase::OPAQUE, 0},  {45, FadeCase::OPAQUE, 0},
        {63, FadeCase::OPAQUE, 0},  {64, FadeCase::HIDDEN, 0},  {64 + 30, FadeCase::OPAQUE, 0},
    };
    for (const FadeCase& test : cases) {
        SCOPED_TRACE(test.fade);
        CheckFadeRule(1, test, sprite, pos);
    }
}

TEST_F(PsListeTest, AnimalFadeWordsOnPlaneZeroAreHeldToTheirRange)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, FadePicture());
    SpritePos pos = {};
    Insert(0, sprite, &pos, 50, 50);
    const FadeCase cases[] = {
        {32, FadeCase::OPAQUE, 0},  {16, FadeCase::FADED, 16}, {1, FadeCase::FADED, 31},
        {0, FadeCase::HIDDEN, 0},   {40, FadeCase::OPAQUE, 0}, {0xFFFFFFFFu, FadeCase::HIDDEN, 0},
    };
    for (const FadeCase& test : cases) {
        SCOPED_TRACE(test.fade);
        CheckFadeRule(0, test, sprite, pos);
    }
}

TEST_F(PsListeTest, PlanesElevenAndTwelveAreLeftToTheirOwners)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, SolidPicture(4, 4));
    SpritePos alert = {}, marker = {};
    Insert(11, sprite, &alert, 50, 50);
    Insert(12, sprite, &marker, 60, 60);
    FillView(0);
    Layer_Draw(11);
    Layer_Draw(12);
    EXPECT_EQ(ViewAt(51, 51), 0);
    EXPECT_EQ(ViewAt(61, 61), 0);
    EXPECT_EQ(alert.pick & SPRITE_DRAWN, 0u);
}

// The naive renderer into a box of width x height inside rows of pitch
// pixels, mixed levels lowered by shift bits.
static void RenderReferenceTo(const TestSprite& sprite, i32 left, i32 top, std::vector<u16>* pixels,
                              i32 pitch, i32 width, i32 height, i32 shift)
{
    const AnmPicture& picture = sprite.picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            size_t at = static_cast<size_t>(y) * picture.width + x;
            u8 level = picture.level[at];
            i32 bx = left + x, by = top + y;
            if (level == ANM_PIXEL_CLEAR || bx < 0 || bx >= width || by < 0 || by >= height)
                continue;
            u16& pixel = (*pixels)[static_cast<size_t>(by) * pitch + bx];
            u16 colour = sprite.palette[picture.index[at]];
            u32 mixed = static_cast<u32>(level) >> shift;
            pixel = level == ANM_PIXEL_FULL ? colour
                    : mixed == 0            ? pixel
                                            : BlendReference(pixel, colour, mixed);
        }
}

TEST_F(PsListeTest, ATargetClipsToItsBoxInsideItsRowsAndLowersMixedLevels)
{
    TestSprite sprite;
    TestSprite_Build(&sprite, MixedPicture(), 5, 7);
    // The battle's view: 608 x 600 of rows of 800 pixels, one guard row below.
    const i32 pitch = 800, width = 608, height = 600;
    std::vector<u16> pixels(static_cast<size_t>(pitch) * (height + 1));
    std::vector<u16> expected(pixels.size());
    const struct { i32 left, top, drawn; } placements[] = {
        {100, 100, 1}, {-15, 50, 1}, {590, 50, 1}, {600, 590, 1}, {200, -10, 1},
        {300, 590, 1}, {-20, -12, 1}, {607, 599, 1}, {-39, 300, 1}, {608, 300, 0},
        {-40, 300, 0}, {300, 600, 0}, {300, -24, 0},
    };
    for (i32 shift : {1, 0})
        for (const auto& p : placements) {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = expected[i] = static_cast<u16>((i * 41 + i / 800 * 7) & 0x7FFF);
            RenderReferenceTo(sprite, p.left, p.top, &expected, pitch, width, height, shift);
            RunTarget target = {pixels.data(), pitch, width, height, shift};
            EXPECT_EQ(PsListe_DrawFrameTo(&sprite.frame, sprite.palette, p.left, p.top, target), p.drawn)
                << p.left << "," << p.top;
            i32 wrong = 0;
            for (size_t i = 0; i < pixels.size(); ++i)
                wrong += pixels[i] != expected[i];
            EXPECT_EQ(wrong, 0) << p.left << "," << p.top << " shift " << shift;
        }
    // One run through each blitter, clipped the same way.
    const u8 indexes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    u8 elements[24];
    for (int k = 0; k < 12; ++k) {
        elements[2 * k] = indexes[k];
        elements[2 * k + 1] = 32;   // drawn at 16 here
    }
    std::fill(pixels.begin(), pixels.end(), u16{0x1234});
    RunTarget target = {pixels.data(), pitch, width, height, 1};
    PSFullDisplayTo(target, 600, 3, 12, sprite.palette, indexes);
    PSMixDisplayTo(target, -4, 4, 12, sprite.palette, elements);
    PSFullDisplayTo(target, 10, 600, 12, sprite.palette, indexes);
    for (i32 x = 596; x < 612; ++x)
        EXPECT_EQ(pixels[3 * pitch + x], x >= 600 && x < 608 ? sprite.palette[x - 599] : 0x1234) << x;
    EXPECT_EQ(pixels[4 * pitch + 0], BlendReference(0x1234, sprite.palette[5], 16));
    EXPECT_EQ(pixels[4 * pitch + 7], BlendReference(0x1234, sprite.palette[12], 16));
    EXPECT_EQ(pixels[4 * pitch + 8], 0x1234);
    EXPECT_EQ(pixels[4 * pitch + pitch - 1], 0x1234);
    EXPECT_EQ(pixels[static_cast<size_t>(600) * pitch + 10], 0x1234);
}
