/*
 * Tests the span list that gives each pixel of the 640 by 640 view a value, and the dot list drawn
 * into the view buffer. A reset leaves one span per row, spans 0 to 639, each linked to the next.
 * Painting a run splits spans, taking new ones from a fixed pool whose use SpanLastUsed tracks.
 * Dots are queued by Pixel_Add, drawn by Pixel_DrawAll and then dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/spritefixture.h"

class SpanTest : public SpriteTest {};

TEST_F(SpanTest, PaintsPartitionEachRowAndLaterRunsWin)
{
    // Two distinct values, so each probe tells which run owns a pixel.
    const u32 V = 0x10003, W = 0x20004;
    struct Probe {
        i32 x, y;
        u32 value;
    };
    // Nothing after a reset, anywhere.
    for (i32 y : {0, 5, 639})
        for (i32 x : {0, 320, 639})
            EXPECT_EQ(SsListe_ValueAt(x, y), 0u) << x << "," << y;

    // Row 5 gets 100..149 as V, then 120..199 as W, so W takes 120..149 and V keeps 100..119.
    SsListe_Paint(100, 5, 50, V);
    SsListe_Paint(120, 5, 80, W);
    const Probe probes[] = {
        {99, 5, 0}, {100, 5, V}, {119, 5, V}, {120, 5, W}, {199, 5, W}, {200, 5, 0},
        {639, 5, 0}, {110, 4, 0}, {110, 6, 0},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(SsListe_ValueAt(probe.x, probe.y), probe.value) << probe.x << "," << probe.y;
    // A run left of the last one, and one over the value already there.
    SsListe_Paint(50, 5, 10, W);
    i32 used = SpanLastUsed;
    SsListe_Paint(105, 5, 10, V);
    EXPECT_EQ(SpanLastUsed, used);
    const Probe after[] = {
        {49, 5, 0}, {50, 5, W}, {59, 5, W}, {60, 5, 0}, {100, 5, V}, {120, 5, W},
    };
    for (const Probe& probe : after)
        EXPECT_EQ(SsListe_ValueAt(probe.x, probe.y), probe.value) << probe.x << "," << probe.y;

    // A run over a whole row takes no new span.
    used = SpanLastUsed;
    SsListe_Paint(0, 7, 640, V);
    EXPECT_EQ(SpanLastUsed, used);
    EXPECT_EQ(SsListe_ValueAt(0, 7), V);
    EXPECT_EQ(SsListe_ValueAt(639, 7), V);
    SsListe_Paint(0, 5, 640, W);   // over several spans of one row
    EXPECT_EQ(SsListe_ValueAt(99, 5), W);
    EXPECT_EQ(SsListe_ValueAt(639, 5), W);

    SsListe_Paint(10, 8, 0, V);    // nothing
    EXPECT_EQ(SsListe_ValueAt(10, 8), 0u);
    // A reset returns to one span per row, so the last used index is 639 again and all values are
    // 0.
    SsListe_Reset();
    EXPECT_EQ(SpanLastUsed, 639);
    EXPECT_EQ(SsListe_ValueAt(150, 5), 0u);
}

TEST_F(SpanTest, SplitRefusesPartsOutsideItsSpan)
{
    // Row 5's span after a reset: buffer offsets 3200 .. 3839.
    struct Case {
        const char* what;
        i32 span;
        u32 start, length;
        i32 result;
    };
    // Offsets are row times 640 plus x; span 6 starts at 3840, so the last case covers it exactly.
    const Case cases[] = {
        {"starts before the span", 5, 3199, 10, 0},
        {"empty", 5, 3300, 0, 0},
        {"ends past the span", 5, 3800, 41, 0},
        {"starts at its end", 5, 3840, 1, 0},
        {"length wraps around", 5, 3300, 0xFFFFFFFFu, 0},
        {"no such span", 640, 3300, 10, 0},
        {"the last pixels", 5, 3830, 10, 1},
        {"the whole span", 6, 3840, 640, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SsListe_Reset();
        EXPECT_EQ(SsListe_SplitSpan(test.span, test.start, test.length, 0x10002), test.result);
        // A split inside a span takes one new span; one covering the whole span only changes its
        // value.
        EXPECT_EQ(SpanLastUsed, test.result && test.length < 640 ? 640 : 639);
        // A refused split must leave span 5 as the reset made it: row 5's offsets, value 0, linked
        // to span 6.
        if (!test.result) {
            EXPECT_EQ(SpanPool[5].start, 3200u);
            EXPECT_EQ(SpanPool[5].length, 640u);
            EXPECT_EQ(SpanPool[5].value, 0u);
            EXPECT_EQ(SpanPool[5].next, 6);
        }
    }
    // Each case resets first, so only the last one's paint remains, over all of row 6.
    EXPECT_EQ(SsListe_ValueAt(0, 6), 0x10002u);
    EXPECT_EQ(SsListe_ValueAt(639, 6), 0x10002u);
}

TEST_F(SpanTest, PickLooksUpThePanelThenTheSpansThroughTheSubCellOffset)
{
    // With an offset of 31, Pick(x, y) reads the span value at x + 31, y + 31, so Pick(100, 100)
    // finds the run at 131, 131.
    ViewState.offsetX = 31;
    ViewState.offsetY = 31;
    SsListe_Paint(131, 131, 2, 0x10005 | SPRITE_DRAWN);
    SsListe_Paint(600, 40, 40, 0x20001);
    SsListe_Paint(300, 300, 1, 0xD0007);
    EXPECT_EQ(SsListe_Pick(100, 100), 0x10005u);   // the drawn bit is not part of the id
    EXPECT_EQ(SsListe_Pick(101, 100), 0x10005u);
    EXPECT_EQ(SsListe_Pick(102, 100), 0u);
    EXPECT_EQ(SsListe_Pick(131, 131), 0u);
    EXPECT_EQ(SsListe_Pick(608, 9), 0x20001u);     // 608 is still the map view
    EXPECT_EQ(SsListe_Pick(609, 9), 0xC0000u);     // beyond it, even over a sprite
    EXPECT_EQ(SsListe_Pick(269, 269), 0xD0007u);   // alert icons as painted
}

// Runs of one pixel in the middle of a span take two new spans each.
static void FillPoolTo(i32 spansLeft)
{
    // Each one-pixel run at an odd x from 1 to 637 splits its span in three, using two spans; the
    // loop stops once at most spansLeft + 1 are left.
    for (i32 row = 0, x = 1; SPAN_POOL_SIZE - 1 - SpanLastUsed > spansLeft + 1;) {
        SsListe_Paint(x, row, 1, 0x10001);
        x += 2;
        if (x >= 639) {
            x = 1;
            ++row;
        }
    }
    // With one span too many left, a run ending at column 639 uses exactly that one; for spansLeft
    // 0 with 1 left, this brings it to 0.
    if (SPAN_POOL_SIZE - 1 - SpanLastUsed > spansLeft)
        SsListe_Paint(639, 639, 1, 0x10001);   // a run at a span's end takes one
}

TEST_F(SpanTest, AnExhaustedPoolReportsOncePerFrameAndKeepsTheValues)
{
    struct Case {
        i32 spansLeft;
        const char* report;
    };
    // Failing with no span left and with one left is reported from different places, so the texts
    // differ.
    const Case cases[] = {
        {0, "N\xB0" "10050001 LINE:158 FILE:SSLISTE."},
        {1, "N\xB0" "10050001 LINE:192 FILE:SSLISTE."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.spansLeft);
        SsListe_Reset();
        i32 boxesBefore = SysWin_BoxCount();
        FillPoolTo(test.spansLeft);
        ASSERT_EQ(SPAN_POOL_SIZE - 1 - SpanLastUsed, test.spansLeft);
        ASSERT_EQ(SysWin_BoxCount(), boxesBefore);
        // Three hundred failing paints over rows 600 to 602 must still raise only one box.
        for (i32 i = 0; i < 300; ++i)
            SsListe_Paint(300 + i % 100, 600 + i / 100, 1, 0x20002);   // middle of a row: two spans
        ASSERT_EQ(SysWin_BoxCount(), boxesBefore + 1);
        EXPECT_NE(TestKit_BoxText(boxesBefore).find(test.report), std::string::npos)
            << TestKit_BoxText(boxesBefore);
        EXPECT_EQ(SsListe_ValueAt(300, 600), 0u);   // the part kept what it had
        SsListe_Paint(0, 639, 640, 0x20002);        // a whole span needs no new one
        EXPECT_EQ(SsListe_ValueAt(5, 639), 0x20002u);
        SsListe_Reset();                            // a new frame may report again
        FillPoolTo(0);
        SsListe_Paint(300, 620, 1, 0x20002);
        EXPECT_EQ(SysWin_BoxCount(), boxesBefore + 2);
    }
}

// ---------------------------------------------------------------------------
// Dots

TEST_F(SpanTest, DotsAreTwoPixelsSquareAndLiveOneFrame)
{
    // With this scroll, a dot added at x + 64, y + 32 lands at screen x, y, as the checks below
    // show.
    ViewState.scrollX = 2;
    ViewState.scrollY = 1;
    struct Case {
        i32 x, y;   // screen position
        bool drawn;
    };
    // A dot covers x..x+1 and y..y+1 and is drawn only when all four pixels fit the view, so cases
    // at 639 or -1 leave no pixel at all.
    const Case cases[] = {
        {0, 0, true}, {638, 100, true}, {639, 200, false}, {100, 638, true},
        {200, 639, false}, {-1, 300, false}, {300, -1, false},
    };
    FillView(0);
    for (const Case& test : cases)
        ASSERT_GE(Pixel_Add(test.x + 64, test.y + 32, 0x7FFF), 0);
    Pixel_DrawAll();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
        if (test.x >= 0 && test.y >= 0 && test.x < 640 && test.y < 640) {
            EXPECT_EQ(ViewAt(test.x, test.y), test.drawn ? 0x7FFF : 0);
        }
        if (test.drawn) {
            EXPECT_EQ(ViewAt(test.x + 1, test.y), 0x7FFF);
            EXPECT_EQ(ViewAt(test.x, test.y + 1), 0x7FFF);
            EXPECT_EQ(ViewAt(test.x + 1, test.y + 1), 0x7FFF);
        }
    }
    // Column 2 stays clear, so the dot at 0, 0 is exactly two pixels wide.
    EXPECT_EQ(ViewAt(2, 0), 0);
    EXPECT_EQ(DotLastUsed, -1);
    FillView(0);
    Pixel_DrawAll();
    EXPECT_EQ(ViewAt(0, 0), 0);
}

TEST_F(SpanTest, TheFourHundredAndFirstDotIsDroppedWithAReport)
{
    for (i32 i = 0; i < DOT_CAPACITY; ++i)
        ASSERT_EQ(Pixel_Add(i, 10, 0x001F), i);
    // A full list refuses the dot with -1 and shows one box.
    EXPECT_EQ(Pixel_Add(5, 5, 0x7C00), -1);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("N\xB0" "100D0003 LINE:56 FILE:PIXEL."), std::string::npos)
        << BoxTexts()[0];
    FillView(0);
    Pixel_DrawAll();
    // The refused dot is absent, while the last accepted one, at x 399, is drawn.
    EXPECT_EQ(ViewAt(5, 5), 0);
    EXPECT_EQ(ViewAt(399, 10), 0x001F);
    EXPECT_EQ(Pixel_Add(5, 5, 0x7C00), 0);   // emptied by the drawing
}
