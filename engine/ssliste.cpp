#include "engine/ssliste.h"

#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/err.h"
#include "engine/ourmem.h"
#include "engine/view.h"

PickSpan* SpanPool = nullptr;
i32 SpanLastUsed = -1;

// A frame with a full pool would otherwise raise one box per run.
static bool PoolReportedThisFrame = false;
// Per row, a span of that row to start painting from.
static i32 RowHint[SPAN_ROWS];

void SsListe_Create()
{
    if (!SpanPool)
        SpanPool = static_cast<PickSpan*>(
            OurMem_Alloc(SPAN_POOL_SIZE * static_cast<u32>(sizeof(PickSpan)), ERR_MEM_ALLOC));
    SsListe_Reset();
}

void SsListe_Free()
{
    if (SpanPool)
        OurMem_Free(&SpanPool, ERR_MEM_FREE);
    SpanLastUsed = -1;
}

void SsListe_Reset()
{
    PoolReportedThisFrame = false;
    if (!SpanPool)
        return;
    for (i32 row = 0; row < SPAN_ROWS; ++row) {
        SpanPool[row] = {static_cast<u32>(row * SPAN_ROW_WIDTH), SPAN_ROW_WIDTH, 0, row + 1};
        RowHint[row] = row;
    }
    SpanPool[SPAN_ROWS - 1].next = -1;
    SpanLastUsed = SPAN_ROWS - 1;
}

// 1 when the pool has wanted spans left; otherwise reported (line 158 when
// not even the first is there, 192 when the second is missing).
static i32 TakeSpans(i32 wanted)
{
    i32 left = SPAN_POOL_SIZE - 1 - SpanLastUsed;
    if (left >= wanted)
        return 1;
    if (!PoolReportedThisFrame) {
        PoolReportedThisFrame = true;
        Err_Report(ERR_SSLISTE_POOL, left == 0 ? 158 : 192, "SSLISTE");
    }
    return 0;
}

static i32 NewSpan(u32 start, u32 length, u32 value, i32 next)
{
    i32 index = ++SpanLastUsed;
    SpanPool[index] = {start, length, value, next};
    return index;
}

i32 SsListe_SplitSpan(i32 span, u32 start, u32 length, u32 value)
{
    if (!SpanPool || span < 0 || span > SpanLastUsed)
        return 0;
    PickSpan& whole = SpanPool[span];
    // Only a part of the span itself can be split off; anything else would
    // break the row's partition.
    u64 end = u64{start} + length;
    u64 wholeEnd = u64{whole.start} + whole.length;
    if (length == 0 || start < whole.start || end > wholeEnd)
        return 0;
    if (start == whole.start && end == wholeEnd) {
        whole.value = value;
        return 1;
    }
    if (start == whole.start) {
        if (!TakeSpans(1))
            return 0;
        whole.next = NewSpan(static_cast<u32>(end), static_cast<u32>(wholeEnd - end), whole.value,
                             whole.next);
        whole.length = length;
        whole.value = value;
        return 1;
    }
    if (end == wholeEnd) {
        if (!TakeSpans(1))
            return 0;
        whole.next = NewSpan(start, length, value, whole.next);
        whole.length = start - whole.start;
        return 1;
    }
    if (!TakeSpans(2))
        return 0;
    i32 rest = NewSpan(static_cast<u32>(end), static_cast<u32>(wholeEnd - end), whole.value,
                       whole.next);
    whole.next = NewSpan(start, length, value, rest);
    whole.length = start - whole.start;
    return 1;
}

void SsListe_Paint(i32 x, i32 y, i32 length, u32 value)
{
    if (!SpanPool || length <= 0 || y < 0 || y >= SPAN_ROWS || x < 0 ||
        x + length > SPAN_ROW_WIDTH)
        return;
    u32 start = static_cast<u32>(y * SPAN_ROW_WIDTH + x);
    u32 end = start + static_cast<u32>(length);
    // Spans are only ever split, so a span once at or before this run's start
    // still is: the walk may begin at the last span the row's previous run
    // reached instead of at the row's first (runs of a sprite row go left
    // to right).
    i32 span = SpanPool[RowHint[y]].start <= start ? RowHint[y] : y;
    while (span != -1 && start < end) {
        const PickSpan& current = SpanPool[span];
        i32 next = current.next;
        u32 spanEnd = current.start + current.length;
        if (spanEnd > start) {
            u32 partEnd = spanEnd < end ? spanEnd : end;
            // A part that already holds the value is left whole: the lookup
            // reads the same and the pool keeps its spans.
            if (current.value != value)
                SsListe_SplitSpan(span, start, partEnd - start, value);
            RowHint[y] = span;
            start = partEnd;
        }
        span = next;
    }
}

u32 SsListe_ValueAt(i32 x, i32 y)
{
    if (!SpanPool || x < 0 || x >= SPAN_ROW_WIDTH || y < 0 || y >= SPAN_ROWS)
        return 0;
    u32 offset = static_cast<u32>(y * SPAN_ROW_WIDTH + x);
    for (i32 span = y; span >= 0 && span <= SpanLastUsed; span = SpanPool[span].next)
        if (SpanPool[span].start + SpanPool[span].length > offset)
            return SpanPool[span].value;
    return 0;
}

PickId SsListe_Pick(i32 x, i32 y)
{
    if (CallUps.miniMapHitTest() == 1)
        return PICK_MINIMAP << PICK_KIND_SHIFT;
    if (x > VIEW_SHOWN_WIDTH)
        return PICK_PANEL << PICK_KIND_SHIFT;
    PickId value = SsListe_ValueAt(x + ViewState.offsetX, y + ViewState.offsetY) & PICK_VALUE_MASK;
    if (value >> PICK_KIND_SHIFT == PICK_ALERT)
        return value;
    i32 panel = CallUps.engagementPanelAtMouse();
    if (panel >= 0)
        return static_cast<u32>(panel) | PICK_ENGAGEMENT << PICK_KIND_SHIFT;
    i32 window = CallUps.msgWinHitTest();
    if (window >= 0)
        return static_cast<u32>(window) | PICK_MESSAGE_WINDOW << PICK_KIND_SHIFT;
    return value;
}
