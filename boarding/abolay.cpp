/*
 * Draws the boarding battle's screen into ViewBuffer, with a 608 x 600 view at the left of an
 * 800-pixel pitch. Sprites live in six record pools, one per list, created by AboLay_CreateLists
 * before any sprite is added. Draw_abo composes the background and the scrolling sea; the lists
 * and the men in the cells are then drawn over it in a fixed back-to-front order. A frame is built
 * by AboLay_DrawFrame or by one of the message-box variants and shown by AboLay_Present. The
 * camera (BattleCamX, BattleCamY) is shared with every world-mode sprite draw.
 */
#include "boarding/abolay.h"

#include <algorithm>

#include "boarding/abomark.h"
#include "boarding/abomsgbox.h"
#include "boarding/abopanel.h"
#include "boarding/abosel.h"
#include "engine/blit.h"
#include "engine/draw.h"

namespace {

// The buffer's drawable size in pixels, used for clipping outline runs.
struct Bounds {
    i32 columns, rows;
};

// A row off the buffer draws nothing; the ends are clamped into it, and if they cross after
// clamping the loop draws nothing.
void HorizontalRun(i32 y, i32 left, i32 right, i32 pitch, Bounds b)
{
    if (y < 0 || y >= b.rows)
        return;
    if (left < 0)
        left = 0;
    if (right >= b.columns)
        right = b.columns - 1;
    u16* row = ViewBuffer + static_cast<ptrdiff_t>(y) * pitch;
    for (i32 x = left; x <= right; ++x)
        row[x] = RUBBER_BAND_COLOUR;
}

// The column counterpart of HorizontalRun: a column off the buffer is skipped and the ends are
// clamped to the buffer's rows.
void VerticalRun(i32 x, i32 top, i32 bottom, i32 pitch, Bounds b)
{
    if (x < 0 || x >= b.columns)
        return;
    if (top < 0)
        top = 0;
    if (bottom >= b.rows)
        bottom = b.rows - 1;
    for (i32 y = top; y <= bottom; ++y)
        ViewBuffer[static_cast<ptrdiff_t>(y) * pitch + x] = RUBBER_BAND_COLOUR;
}

}   // namespace

void AboLay_DrawRectFrame(i32 x1, i32 y1, i32 x2, i32 y2, i32 pitch)
{
    // The buffer's width is taken as its pitch, and its height is asked of the draw module; with
    // no known rows nothing is drawn.
    Bounds bounds = {pitch, Draw_BufferRows(ViewBuffer, pitch)};
    if (!ViewBuffer || pitch <= 0 || bounds.rows <= 0)
        return;
    // Corners are ordered first: (10, 20) and (5, 8) give left 5, right 10, top 8, bottom 20.
    i32 left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    i32 top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    HorizontalRun(top, left, right, pitch, bounds);
    HorizontalRun(bottom, left, right, pitch, bounds);
    VerticalRun(left, top, bottom, pitch, bounds);
    VerticalRun(right, top, bottom, pitch, bounds);
}

// ---------------------------------------------------------------------------
// Sprite lists

#include <cstddef>

#include "boarding/abobattle.h"
#include "engine/anm.h"
#include "engine/err.h"
#include "engine/psliste.h"

// Null until AboLay_CreateLists and again after AboLay_FreeLists.
RecordPool* AboLists[ABO_LISTS] = {};

// Capacities follow the list numbers in the header; list 5 holds the single mouse cursor.
static const i32 ListCapacity[ABO_LISTS] = {150, 235, 200, 30, 200, 1};

// A full list is reported once a battle: a big crew would otherwise stack a
// box for every man or puff refused.
static bool ListFullReported = false;

i32 AboLay_CreateLists()
{
    // Earlier pools are destroyed first, and the report flag is reset so each battle may report
    // one full list.
    AboLay_FreeLists();
    ListFullReported = false;
    i32 ok = 1;
    for (i32 list = 0; list < ABO_LISTS; ++list) {
        AboLists[list] = Pool_Create(sizeof(BattleSprite), ListCapacity[list],
                                     offsetof(BattleSprite, link));
        // A failed pool does not stop the rest from being made; the result is 1 only if all six
        // exist.
        ok &= AboLists[list] ? 1 : 0;
    }
    return ok;
}

void AboLay_FreeLists()
{
    for (RecordPool*& pool : AboLists) {
        Pool_Destroy(pool);
        // Nulling each entry lets the list-number checks elsewhere find no pool.
        pool = nullptr;
    }
}

i32 AboLay_AddSprite(AnmFrame* frame, i32 list, const u16* palette, i32 x, i32 y)
{
    RecordPool* pool = list >= 0 && list < ABO_LISTS ? AboLists[list] : nullptr;
    i32 index = Pool_Alloc(pool);
    // Only the first refusal after AboLay_CreateLists is reported; later ones just return -1.
    if (index < 0) {
        if (!ListFullReported) {
            ListFullReported = true;
            Err_Report(ERR_ABO_LIST_FULL, ERR_HERE);
        }
        return -1;
    }
    BattleSprite* sprite = static_cast<BattleSprite*>(Pool_Record(pool, index));
    sprite->x = x;
    sprite->y = y;
    sprite->frame = frame;
    sprite->palette = palette;
    return index;
}

void AboLay_RemoveSprite(i32 list, i32 index)
{
    if (list >= 0 && list < ABO_LISTS && index >= 0)
        Pool_Free(AboLists[list], index);
}

BattleSprite* AboLay_Sprite(i32 list, i32 index)
{
    if (list < 0 || list >= ABO_LISTS || index < 0)
        return nullptr;
    return static_cast<BattleSprite*>(Pool_Record(AboLists[list], index));
}

i32 AboLay_DrawSprite(const BattleSprite* entry, i32 world)
{
    if (!entry || !entry->frame || !entry->palette || !ViewBuffer)
        return 0;
    // Positions are taken to 64 bits, so subtracting the hot spot and camera cannot overflow.
    i64 x = static_cast<i64>(entry->x) - entry->frame->hotX;
    i64 y = static_cast<i64>(entry->y) - entry->frame->hotY;
    if (world) {
        x -= BattleCamX;
        y -= BattleCamY;
    }
    // Only a box lying wholly outside is rejected: a frame 40 wide at x -40 is skipped, while at x
    // -39 one column still shows.
    if (x <= -static_cast<i64>(entry->frame->width) || y <= -static_cast<i64>(entry->frame->height) ||
        x >= ABO_VIEW_WIDTH || y >= ABO_VIEW_HEIGHT)
        return 0;
    // Only the rows the buffer has: the sea's smaller buffer is never overrun.
    i32 rows = Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH);
    // The view's height is cut to the rows the buffer really has.
    const RunTarget view = {ViewBuffer, ABO_SCREEN_PITCH, ABO_VIEW_WIDTH,
                            rows < ABO_VIEW_HEIGHT ? rows : ABO_VIEW_HEIGHT, 1};
    return PsListe_DrawFrameTo(entry->frame, entry->palette, static_cast<i32>(x),
                               static_cast<i32>(y), view);
}

#include "boarding/abohex.h"

#include <cstring>

// One row of the view: the background's pixels, the sea where it is keyed
// (or absent), 0 where there is no sea either.
static void ComposeRow(u16* out, const u16* band, const u16* sea)
{
    // With sea and no band, the sea row is copied as it stands. With both, the band's pixels are
    // kept and its key-coloured pixels take the sea's. With no sea, the row is zeroed and the band
    // is keyed over it.
    if (sea && !band) {
        std::memcpy(out, sea, sizeof(u16) * ABO_VIEW_WIDTH);
    } else if (sea) {
        Blit_KeyedRow(band, sea, out, ABO_VIEW_WIDTH, ABO_SEA_KEY);
    } else {
        std::memset(out, 0, sizeof(u16) * ABO_VIEW_WIDTH);
        if (band)
            Blit_KeyedRow(band, out, out, ABO_VIEW_WIDTH, ABO_SEA_KEY);
    }
}

void Draw_abo(i32 x, i32 y, const u16* ptr_graph, u16* ptr_dest, const u16* ptr_bitmap,
              i32 wat_curs)
{
    if (!ptr_dest)
        return;
    // The origin is held so the 608 x 600 view stays inside the world.
    constexpr i32 maxX = i32{ABO_WORLD_WIDTH} - i32{ABO_VIEW_WIDTH};
    constexpr i32 maxY = i32{ABO_WORLD_HEIGHT} - i32{ABO_VIEW_HEIGHT};
    x = x < 0 ? 0 : x > maxX ? maxX : x;
    y = y < 0 ? 0 : y > maxY ? maxY : y;
    for (i32 k = 0; k < ABO_VIEW_HEIGHT; ++k) {
        i32 w = y + k;
        u16* out = ptr_dest + static_cast<size_t>(k) * ABO_SCREEN_PITCH;
        const u16* sea = nullptr;
        if (ptr_graph) {
            // Each 32-row band of world rows starts 32 × 1924 = 61568 pixels further on, which is
            // 128 pixels modulo 1024. World row 70 with drift 0 and x 0 thus reads stored row 6
            // from column 123136 % 1024 = 256. A negative drift can make % negative, hence the
            // wrap-back.
            i64 start = (static_cast<i64>(w - w % 32) * 1924 + wat_curs + x) % 1024;
            if (start < 0)
                start += 1024;
            sea = ptr_graph + (w % 32) * 1024 + start;   // runs on into the next stored row
        }
        // World rows inside the background band read the background at the same x; the bitmap's
        // rows are a whole world width long.
        bool inBand = ptr_bitmap && w >= Draw_abo_y && w < Draw_abo_y + Draw_abo_h;
        const u16* band = inBand ? ptr_bitmap + static_cast<size_t>(w - Draw_abo_y) * ABO_WORLD_WIDTH + x
                                 : nullptr;
        ComposeRow(out, band, sea);
    }
}

#include "boarding/abofighter.h"

void AboLay_CentreOn(const Fighter* fighter)
{
    if (!fighter)
        return;
    i32 x, y;
    // The offset (304, 300) is half the view, so the cell lands in its middle.
    AboHex_CellToPixel(fighter->column, fighter->row, &x, &y);
    constexpr i32 maxX = i32{ABO_WORLD_WIDTH} - i32{ABO_VIEW_WIDTH} - 1;
    constexpr i32 maxY = i32{ABO_WORLD_HEIGHT} - i32{ABO_VIEW_HEIGHT} - 1;
    x -= 304;
    y -= 300;
    // A fighter at pixel (200, 900) gives (-104, 600), which is held to (0, 599).
    BattleCamX = x < 0 ? 0 : x > maxX ? maxX : x;
    BattleCamY = y < 0 ? 0 : y > maxY ? maxY : y;
}

// ---------------------------------------------------------------------------
// The battle's frame

#include "boarding/abomsg.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/util.h"
#include "platform/syswin.h"
#include "sea/seatex.h"

void AboLay_LoadSeaTexture()
{
    SeaTex_Load("Abordage\\Terrains\\BitMap\\WaterAb.TGA", 1);
}

void AboLay_DrawList(i32 list)
{
    RecordPool* pool = list >= 0 && list < ABO_LISTS ? AboLists[list] : nullptr;
    if (!pool)
        return;
    // The step count caps the walk at capacity + 1 entries, so a looping chain cannot hang the
    // frame. The cursor list alone is drawn in screen coordinates.
    i32 steps = 0;
    for (i32 at = pool->usedHead; at >= 0 && steps <= pool->capacity;
         at = Pool_GetLink(pool, at).next, ++steps)
        AboLay_DrawSprite(AboLay_Sprite(list, at), list != ABO_LIST_CURSOR);
}

void AboLay_DisplayMen()
{
    if (!HexCells)
        return;
    i32 column, row;
    // The cell under the camera's corner, moved back four columns and rows, so that men standing
    // just above or left of the view still draw their parts that reach into it.
    AboHex_PixelToCell(BattleCamX, BattleCamY, &column, &row);
    column -= 4;
    row -= 4;
    i32 width = 34, height = 27;
    // A 34 x 27 cell window is clipped to the grid; if nothing is left, a message box is shown and
    // no men are drawn.
    if (!Util_ClipRect(&column, &row, &width, &height, 0, 0, HEX_COLUMNS - 1, HEX_ROWS - 1)) {
        SysWin_MessageBox(MainWindow, "Screen total overtaking", "AboLay_DisplayMen",
                          SYS_MB_SYSTEMMODAL);
        return;
    }
    // Rows go from the top down, so a man lower on the screen is drawn over the one behind him.
    for (i32 r = row; r < row + height - 1; ++r)
        for (i32 c = column; c < column + width - 1; ++c)
            if (const BattleSprite* sprite = HexCells[r * HEX_COLUMNS + c].sprite)
                AboLay_DrawSprite(sprite, 1);
}

void AboLay_DrawRubberBand(i32 mouseX, i32 mouseY, i32 startX, i32 startY)
{
    const i32 right = ABO_VIEW_WIDTH - 1, bottom = ABO_VIEW_HEIGHT - 1;
    // Both corners are held inside the battle view, so the outline never reaches into the side
    // panel.
    AboLay_DrawRectFrame(std::clamp<i32>(mouseX, 0, right), std::clamp<i32>(mouseY, 0, bottom),
                         std::clamp<i32>(startX, 0, right), std::clamp<i32>(startY, 0, bottom),
                         ABO_SCREEN_PITCH);
}

// The battle itself: background and sea, planks and ropes, the men through
// the cells, smoke and men in the air.
static bool DrawBattle()
{
    // Only into the battle's 800 x 600 buffer, never the sea's smaller one.
    if (!ViewBuffer || Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH) < ABO_VIEW_HEIGHT)
        return false;
    // The back-to-front order: the background and sea, then list 0 (planks and ropes), then the
    // men from the cells, then smoke (list 2) and men in the air (list 3).
    Draw_abo(BattleCamX, BattleCamY, SeaPhase.current, ViewBuffer, BitMapBackground, SeaDrift);
    AboLay_DrawList(0);
    AboLay_DisplayMen();
    AboLay_DrawList(2);
    AboLay_DrawList(3);
    return true;
}

void AboLay_DrawFrame()
{
    if (!DrawBattle())
        return;
    // After the battle come the markers and health bars, then the message, the rubber band, the
    // cursor and the panel edge. The cursor comes near the end so that nothing but the panel edge
    // covers it.
    AboLay_DrawOverlays();
    AboMsg_Draw();
    if (DragActive)
        AboLay_DrawRubberBand(InputState.cursorX, InputState.cursorY, DragStartX - BattleCamX,
                              DragStartY - BattleCamY);
    AboLay_DrawList(ABO_LIST_CURSOR);
    AboLay_DrawPanelEdge();
}

static void DrawFrameWithBox(i32 buttons)
{
    // With a box up, neither the overlays nor the rubber band are drawn; the box lies over the
    // message and under the cursor.
    if (!DrawBattle())
        return;
    AboMsg_Draw();
    AboLay_DrawMessageBox(buttons);
    AboLay_DrawList(ABO_LIST_CURSOR);
    AboLay_DrawPanelEdge();
}

void AboLay_DrawFrameWithEndBox()
{
    DrawFrameWithBox(1);
}

void AboLay_DrawFrameWithChoiceBox()
{
    DrawFrameWithBox(2);
}

void AboLay_Present()
{
    // Only the battle's full-height buffer is sent to the screen.
    if (ViewBuffer && Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH) >= ABO_VIEW_HEIGHT)
        Blit_PresentFullScreen(ViewBuffer);
}

void AboLay_CentreOnLeader()
{
    // A leader of -1 means the local side has none, and the camera stays where it is.
    if (SideLocal.leader >= 0)
        AboLay_CentreOn(AboFighter_Get(SideLocal.leader));
}

void AboLay_DrawOverlays()
{
    AboMark_DrawOverlays();
    AboSel_DrawOverlays();
}

void AboLay_DrawMessageBox(i32 buttons)
{
    // Only 2 chooses the two-button record; any other value draws the one-button box.
    if (buttons == 2)
        AboMsgBox_DrawTwo(&AboMsgTwo);
    else
        AboMsgBox_DrawOne(&AboMsgOne);
}

// The view's edge picture, keyed, its right edge on x 608 where the side
// panel begins.
void AboLay_DrawPanelEdge()
{
    AboPanel_DrawPictureKeyed(BATTLE_PICTURE_FRAME,
                              ABO_VIEW_WIDTH - BattlePictureSlots[BATTLE_PICTURE_FRAME].width, 0);
}
