/*
 * Turns the office's panel in or out like a book page, one row at a time on a 5 ms clock.
 * Slide_BuildSpeedTable gives each row a speed in 8.8 fixed point, and Slide_InitPositions gives
 * each row an end position; both must run before a slide, with the panel's width, because Slide_In
 * and Slide_Out read the shared SlideTables. Slide_In moves each row up from position 1024 by its
 * speed for width/4 steps. Slide_Out starts at the end positions and steps back down, so it shows
 * the same frames in reverse. Rows further down move faster, so the page's edge leans as it turns.
 */
#include "interface/slide.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/ourmem.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sound/sndevent.h"

SlideTableSet SlideTables = {};

enum : i32 { BOOK_ROWS = 480 };

// Speed grows with the square of the row: row 0 gives 4.0 pixels a step (1024), row 479 gives
// 4.229 (1082 after truncation).
i32 Slide_RowSpeed(i32 row)
{
    double i = row;
    return static_cast<i32>((i * i * 1e-6 + 4.0) * 256.0);
}

static i32* NewRowTable(i32 rows)
{
    return static_cast<i32*>(OurMem_Alloc(static_cast<u32>(rows) * 4, ERR_MEM_ALLOC));
}

// The width is not used. If any allocation fails, all three tables are freed and rows stays 0, so
// both slides fall back to presenting at once.
void Slide_BuildSpeedTable(i32, i32 rows)
{
    Slide_Free();
    if (rows <= 0)
        return;
    SlideTables.speed = NewRowTable(rows);
    SlideTables.position = NewRowTable(rows);
    SlideTables.end = NewRowTable(rows);
    if (!SlideTables.speed || !SlideTables.position || !SlideTables.end) {
        Slide_Free();
        return;
    }
    SlideTables.rows = rows;
    for (i32 i = 0; i < rows; ++i)
        SlideTables.speed[i] = Slide_RowSpeed(i);
}

// end is where Slide_In leaves a row: 1024 plus width/4 steps of its speed. For width 400, row 0
// ends at 1024 + 100 * 1024 = 103424, which is d = 404.
void Slide_InitPositions(i32 width, i32 rows)
{
    for (i32 i = 0; i < std::min(rows, SlideTables.rows); ++i)
        SlideTables.end[i] = 1024 + (width / 4) * SlideTables.speed[i];
}

// Resetting rows to 0 makes the slides clamp to no rows, so freed tables are never read.
void Slide_Free()
{
    if (SlideTables.speed)
        OurMem_Free(&SlideTables.speed, ERR_MEM_FREE);
    if (SlideTables.position)
        OurMem_Free(&SlideTables.position, ERR_MEM_FREE);
    if (SlideTables.end)
        OurMem_Free(&SlideTables.end, ERR_MEM_FREE);
    SlideTables.rows = 0;
}

// Row r of dst takes book row bookRows - rows + r, so the block is the book's bottom rows. Each
// book row's first SLIDE_EDGE_WIDTH columns are skipped. Rows that fall outside the book leave dst
// as it was.
void Slide_SaveRect(u16* dst, i32 width, i32 rows, const u16* book, i32 bookPitch)
{
    if (!dst || !book || width <= 0 || rows <= 0)
        return;
    i32 bookRows = Draw_BufferRows(book, bookPitch);
    if (bookRows < 0)
        bookRows = BOOK_ROWS;
    i32 columns = std::min(width, bookPitch - SLIDE_EDGE_WIDTH);
    for (i32 r = 0; r < rows; ++r) {
        i32 source = bookRows - rows + r;
        if (source < 0 || source >= bookRows || columns <= 0)
            continue;
        std::copy_n(book + static_cast<ptrdiff_t>(source) * bookPitch + SLIDE_EDGE_WIDTH, columns,
                    dst + static_cast<ptrdiff_t>(r) * width);
    }
}

void Slide_WaitStep()
{
    // The returned time is kept as the start of the next wait.
    SlideTables.lastStep = SysClock_WaitPeriod(SlideTables.lastStep, SLIDE_STEP_MS);
}

// One run of count pixels of a row picture to the locked screen.
static void CopyRun(const u16* row, i32 from, i32 count, i32 x, i32 y)
{
    if (count > 0)
        DisplayAsmDisplayArea(row + from, x, y, count, 1);
}

// The page edge's part left of the turning page, as both slides draw it.
static void DrawEdgeTail(const u16* edgeRow, i32 w, i32 d, i32 e, i32 y)
{
    if (e > 0) {
        CopyRun(edgeRow, 0, std::min(d, w), SLIDE_EDGE_X + e, y);
    } else if (e + d >= 1) {
        if (SLIDE_EDGE_WIDTH - e - d > 0)
            CopyRun(edgeRow, w - SLIDE_EDGE_WIDTH, SLIDE_EDGE_WIDTH, SLIDE_EDGE_X, y);
        else
            CopyRun(edgeRow, -e, std::min(e + d, w + e), SLIDE_EDGE_X, y);
    }
}

// Also shows the cursor again, which both slides hide first.
static void PresentAtOnce(const u16* panel, i32 w, i32 rows)
{
    Office_PresentBlock(panel, w, w, rows, PANEL_LEFT, PANEL_BOTTOM - rows);
    SysWin_ShowCursor(1);
}

static bool Lock()
{
    // A step whose lock fails, or that runs while the window is inactive, draws nothing but still
    // counts, so a slide always takes w/4 steps.
    return WindowActive && Dxddraw_Lock();
}

void Slide_In(const u16* panel, const u16* edge, i32 w, i32 rows)
{
    SysWin_ShowCursor(0);
    rows = std::min(rows, SlideTables.rows);
    // Without tables, with sliding turned off, or with a panel narrower than the edge, the panel
    // is presented at once.
    if (!PanelSliding || !panel || !edge || w < SLIDE_EDGE_WIDTH || rows <= 0) {
        PresentAtOnce(panel, w, rows);
        return;
    }
    SndEvent_PlaySlideNow();
    // d = position >> 8 is how many panel columns show, so 1024 means 4 pixels before the first
    // step.
    std::fill_n(SlideTables.position, rows, 1024);
    i32 top = PANEL_BOTTOM - rows;
    // For w = 400 there are 100 steps; row 0 ends at position 1024 * 101, so d = 404 is past w and
    // the whole row shows.
    for (i32 step = 0; step < w / 4; ++step) {
        Slide_WaitStep();
        if (!Lock())
            continue;
        for (i32 i = 0; i < rows; ++i) {
            SlideTables.position[i] += SlideTables.speed[i];
            i32 d = SlideTables.position[i] >> 8;
            // The edge moves at twice the panel's speed: with w = 400, d = 4 gives e = 416, and d
            // = 212 gives e = 0.
            i32 e = w + SLIDE_EDGE_WIDTH - 2 * d;
            const u16* edgeRow = edge + static_cast<ptrdiff_t>(i) * w;
            const u16* panelRow = panel + static_cast<ptrdiff_t>(i) * w;
            DrawEdgeTail(edgeRow, w, d, e, top + i);
            // Until d reaches w, only the panel's last d columns show, at the right end of its
            // place.
            if (d < w)
                CopyRun(panelRow, w - d, d, PANEL_LEFT + w - d, top + i);
            else
                CopyRun(panelRow, 0, w, PANEL_LEFT, top + i);
        }
        Dxddraw_Unlock();
    }
    SysWin_ShowCursor(1);
}

void Slide_Out(const u16* panel, const u16* edge, i32 w, i32 rows)
{
    SysWin_ShowCursor(0);
    rows = std::min(rows, SlideTables.rows);
    if (!PanelSliding || !panel || !edge || w < SLIDE_EDGE_WIDTH || rows <= 0) {
        PresentAtOnce(panel, w, rows);
        return;
    }
    SndEvent_PlaySlideNow();
    // Step k here shows the positions of Slide_In's step w/4 - k, provided Slide_InitPositions got
    // the same width.
    std::copy_n(SlideTables.end, rows, SlideTables.position);
    i32 top = PANEL_BOTTOM - rows;
    for (i32 step = 0; step < w / 4; ++step) {
        Slide_WaitStep();
        if (!Lock())
            continue;
        for (i32 i = 0; i < rows; ++i) {
            SlideTables.position[i] -= SlideTables.speed[i];
            i32 d = SlideTables.position[i] >> 8;
            i32 e = w - 2 * d + SLIDE_EDGE_WIDTH;
            const u16* edgeRow = edge + static_cast<ptrdiff_t>(i) * w;
            const u16* panelRow = panel + static_cast<ptrdiff_t>(i) * w;
            if (2 * d < w) {
                CopyRun(edgeRow, w - SLIDE_EDGE_WIDTH, SLIDE_EDGE_WIDTH, SLIDE_EDGE_X, top + i);
                CopyRun(panelRow, 0, std::min(e, w), PANEL_LEFT, top + i);
            }
            DrawEdgeTail(edgeRow, w, d, e, top + i);
        }
        Dxddraw_Unlock();
    }
    // Presenting the whole panel at the end leaves no rows half drawn from skipped steps.
    Office_PresentBlock(panel, w, w, rows, PANEL_LEFT, top);
    SysWin_ShowCursor(1);
}
