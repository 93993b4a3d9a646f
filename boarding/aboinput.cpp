/*
 * Handles the battle's mouse. It loads the cursor and marker animations and keeps a cursor sprite
 * that follows the mouse, its kind chosen by what a left click would hit. Presses, releases and
 * double clicks become selections, attack and move orders, or a rubber band, and a move order
 * drops a cross that plays once. Drag state lives in DragPending, DragActive and DragStartX/Y,
 * with the start kept in world pixels so a border scroll during the drag is counted. Sprite
 * indices are kept here but the sprite lists belong to each battle, so the cursors must be loaded
 * before CreateCursorSprite, and sprites are created anew for each battle.
 */
#include "boarding/aboinput.h"

#include <algorithm>

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abofighterstate.h"
#include "boarding/abohex.h"
#include "boarding/abolay.h"
#include "boarding/abomark.h"
#include "boarding/abomsgbox.h"
#include "boarding/abopal.h"
#include "boarding/abosel.h"
#include "engine/anm.h"
#include "engine/input.h"
#include "engine/path.h"
#include "engine/util.h"
#include "sound/sndevent.h"

#include <utility>

i32 CursorKind = CURSOR_SELECT;
AnmFrame* CursorAnims[CURSOR_KINDS] = {};
AnmFrame* SelectionMarkerAnim = nullptr;
AnmFrame* EnemyMarkerAnim = nullptr;
const u16* MarkerPalette = nullptr;

// Indexed by the CURSOR_* values, so the order must match the enum.
static const char* const CursorFiles[CURSOR_KINDS] = {
    "Abordage\\Cursors\\Cura_sel.ANM", "Abordage\\Cursors\\Cura_des.ANM",
    "Abordage\\Cursors\\Cura_sab.ANM", "Abordage\\Cursors\\Cura_pis.ANM",
    "Abordage\\Cursors\\Cura_int.ANM", "Abordage\\Cursors\\Cura_grp.ANM",
};

// Index into ABO_LIST_CURSOR, -1 for none; the move marker's index below follows the same rule.
static i32 CursorSprite = -1;
static AnmFrame* MoveMarkerAnim = nullptr;
static const u16* MoveMarkerPalette = nullptr;
static i32 MoveMarkerSprite = -1;

// DRAG_OPENS is the offset in pixels, on either axis, at which a press becomes a drag;
// ACK_EFFECT_CHANCE is out of Util_Random(100).
enum : i32 { DRAG_OPENS = 11, VIEW_RIGHT = ABO_VIEW_WIDTH - 1, VIEW_BOTTOM = ABO_VIEW_HEIGHT - 1,
             ORDER_ATTACK_BLINK = 10, ACK_EFFECT_CHANCE = 90 };

// ---------------------------------------------------------------------------
// Loading

static void FreeAnim(AnmFrame** anim)
{
    // Leaves the pointer null, so freeing the same animation twice does nothing the second time.
    if (*anim)
        Anm_Free(anim);
    *anim = nullptr;
}

void AboInput_LoadCursors()
{
    // Freeing first lets a second load replace the earlier animations.
    AboInput_FreeCursors();
    for (i32 k = 0; k < CURSOR_KINDS; ++k)
        CursorAnims[k] = Anm_Load(Path_InData(CursorFiles[k]));
    SelectionMarkerAnim = Anm_Load(Path_InData("Abordage\\Interf\\Selec_AB.ANM"));
    EnemyMarkerAnim = Anm_Load(Path_InData("Abordage\\Interf\\Selec_A2.ANM"));
    MarkerPalette = AboPal_Get("Curs_AB.555");
}

void AboInput_FreeCursors()
{
    for (AnmFrame*& anim : CursorAnims)
        FreeAnim(&anim);
    FreeAnim(&SelectionMarkerAnim);
    FreeAnim(&EnemyMarkerAnim);
    MarkerPalette = nullptr;
    CursorSprite = -1;   // the lists go with the battle
}

void AboInput_CreateCursorSprite()
{
    // The sprite lists are made anew for each battle: an entry of an
    // earlier one is gone with them.
    CursorKind = CURSOR_SELECT;
    // The kind is reset with the sprite so SetCursor's same-kind test starts from the select
    // cursor's first frame.
    CursorSprite = AboLay_AddSprite(CursorAnims[CURSOR_SELECT], ABO_LIST_CURSOR,
                                    AboPal_Get("Cura.555"), InputState.cursorX,
                                    InputState.cursorY);
}

void AboInput_FreeCursorSprite()
{
    // The index may be stale or -1, so the entry is checked before removal.
    if (CursorSprite >= 0 && AboLay_Sprite(ABO_LIST_CURSOR, CursorSprite))
        AboLay_RemoveSprite(ABO_LIST_CURSOR, CursorSprite);
    CursorSprite = -1;
}

void AboInput_LoadMoveMarker()
{
    AboInput_FreeMoveMarker();
    MoveMarkerAnim = Anm_Load(Path_InData("Cursors\\Cur_Crx.ANM"));
    MoveMarkerPalette = AboPal_Get("Curseurs.555");
}

void AboInput_FreeMoveMarker()
{
    if (MoveMarkerSprite >= 0 && AboLay_Sprite(ABO_LIST_MOVE_MARKER, MoveMarkerSprite))
        AboLay_RemoveSprite(ABO_LIST_MOVE_MARKER, MoveMarkerSprite);
    MoveMarkerSprite = -1;
    FreeAnim(&MoveMarkerAnim);
    MoveMarkerPalette = nullptr;
}

// ---------------------------------------------------------------------------
// The move marker

void AboInput_ShowMoveMarker(i32 worldX, i32 worldY)
{
    // With no live sprite, including index -1, a new one is added. Otherwise it is moved and
    // restarted at the first frame.
    BattleSprite* entry = AboLay_Sprite(ABO_LIST_MOVE_MARKER, MoveMarkerSprite);
    if (!entry) {
        MoveMarkerSprite = AboLay_AddSprite(MoveMarkerAnim, ABO_LIST_MOVE_MARKER, MoveMarkerPalette,
                                            worldX, worldY);
        return;
    }
    entry->x = worldX;
    entry->y = worldY;
    entry->frame = MoveMarkerAnim;
}

void AboInput_StepMoveMarker()
{
    BattleSprite* entry = AboLay_Sprite(ABO_LIST_MOVE_MARKER, MoveMarkerSprite);
    if (!entry)
        return;
    // Advances one frame per call; after the last frame the sprite is removed, so the cross plays
    // its animation once.
    if (entry->frame && entry->frame->next) {
        entry->frame = entry->frame->next;
        return;
    }
    AboLay_RemoveSprite(ABO_LIST_MOVE_MARKER, MoveMarkerSprite);
    MoveMarkerSprite = -1;
}

// ---------------------------------------------------------------------------
// What lies under the mouse

static Fighter* LivingAt(i32 cell)
{
    if (!HexCells || cell < 0 || cell >= HEX_CELLS)
        return nullptr;
    // An empty or dead cell gives no fighter.
    Fighter* f = AboFighter_Get(HexCells[cell].occupant);
    return f && f->state != FIGHTER_DEAD ? f : nullptr;
}

static bool PictureHolds(const Fighter* f, i32 x, i32 y)
{
    // Fighters' sprites are looked up in list 1.
    const BattleSprite* s = AboLay_Sprite(1, f->sprite);
    if (!s || !s->frame)
        return false;
    // The box is inclusive on every edge: a sprite at x 100 with hotX 20 and width 40 holds x 80
    // through 120. The i64 keeps the sums from overflowing.
    i64 left = static_cast<i64>(s->x) - s->frame->hotX;
    i64 top = static_cast<i64>(s->y) - s->frame->hotY;
    return x >= left && x <= left + s->frame->width && y >= top && y <= top + s->frame->height;
}

i32 AboInput_FighterAt(i32 worldX, i32 worldY, i32 cell)
{
    if (!HexCells || cell < 0 || cell >= HEX_CELLS)
        return -1;
    // The men below stand in front: the cell to the south first.
    static const i32 order[9] = {HEX_S, -1, HEX_N, HEX_SW, HEX_W, HEX_NW, HEX_SE, HEX_E, HEX_NE};
    for (i32 dir : order) {
        // AboHex_Step gives -1 off the grid, which LivingAt rejects.
        i32 at = dir < 0 ? cell : AboHex_Step(cell, dir);
        Fighter* f = LivingAt(at);
        if (f && PictureHolds(f, worldX, worldY))
            return HexCells[at].occupant;
    }
    return -1;
}

static i32 CellAt(i32 worldX, i32 worldY)
{
    i32 column, row;
    AboHex_PixelToCell(worldX, worldY, &column, &row);
    return AboHex_CellIndex(column, row);
}

// ---------------------------------------------------------------------------
// The cursor

// The same kind again advances its animation, wrapping; another shows its
// first frame.
static void SetCursor(i32 kind)
{
    // The entry may be missing, but CursorKind is updated all the same.
    BattleSprite* entry = AboLay_Sprite(ABO_LIST_CURSOR, CursorSprite);
    if (kind != CursorKind) {
        CursorKind = kind;
        if (entry)
            entry->frame = CursorAnims[kind];
        return;
    }
    // A null frame or the last frame wraps back to the kind's first frame.
    if (entry)
        entry->frame = entry->frame && entry->frame->next ? entry->frame->next : CursorAnims[kind];
}

static void MoveCursor()
{
    if (BattleSprite* entry = AboLay_Sprite(ABO_LIST_CURSOR, CursorSprite)) {
        entry->x = InputState.cursorX;
        entry->y = InputState.cursorY;
    }
}

static i32 CursorOverFighter(const Fighter* f)
{
    // Over one of the player's men, or with nobody selected, a click would select.
    if (SelectionCount == 0 || AboFighter_IsLocal(f))
        return CURSOR_SELECT;
    const Fighter* only = SelectionCount == 1 ? AboFighter_Get(Selection[0]) : nullptr;
    // The pistol shows only for a single selected man with shots left; a group, or a man with
    // none, shows the sabre.
    return only && only->shots > 0 ? CURSOR_PISTOL : CURSOR_SABRE;
}

static i32 CursorOverCell(i32 cell)
{
    if (SelectionCount == 0)
        return CURSOR_SELECT;
    // A jump point is tested before freeness, so it shows the jump cursor even on a cell that is
    // not free.
    if (HexCells[cell].jumpPoint >= 0)
        return CURSOR_JUMP;
    return AboHex_IsFreeCell(cell) ? CURSOR_DESTINATION : CURSOR_FORBIDDEN;
}

void AboInput_UpdateCursor()
{
    MoveCursor();
    i32 x = InputState.cursorX, y = InputState.cursorY;
    // Over the panel right of the view the sprite still moves, but its kind and frame are kept.
    if (x >= ABO_VIEW_WIDTH)
        return;
    i32 wx = BattleCamX + x, wy = BattleCamY + y;
    i32 cell = HexCells ? CellAt(wx, wy) : -1;
    if (cell < 0) {
        // Off the grid the same kind is passed, which only advances its animation.
        SetCursor(CursorKind);
        return;
    }
    if (DragActive) {
        SetCursor(CURSOR_SELECT);
        return;
    }
    const Fighter* f = AboFighter_Get(AboInput_FighterAt(wx, wy, cell));
    SetCursor(f ? CursorOverFighter(f) : CursorOverCell(cell));
}

void AboInput_UpdateCursorInBox(const AboMsgRecord* box)
{
    MoveCursor();
    // With no box, the cursor shows as forbidden.
    bool inside = box && Region_Contains(InputState.cursorX, InputState.cursorY, &box->box);
    SetCursor(inside ? CURSOR_SELECT : CURSOR_FORBIDDEN);
}

// ---------------------------------------------------------------------------
// The buttons

static bool OnViewBorder(i32 x, i32 y)
{
    return x == 0 || x == VIEW_RIGHT || y == 0 || y == VIEW_BOTTOM;
}

void AboInput_LeftDown(i32 x, i32 y)
{
    // A press on the view's edge scrolls by a screen step, 800 across and 600 down, both at a
    // corner; the camera is not held to the world here.
    if (x == 0)
        BattleCamX -= 800;
    else if (x == VIEW_RIGHT)
        BattleCamX += 800;
    if (y == 0)
        BattleCamY -= 600;
    else if (y == VIEW_BOTTOM)
        BattleCamY += 600;
    // Presses on the border or right of the view start no drag.
    if (OnViewBorder(x, y) || x >= ABO_VIEW_WIDTH + 1)
        return;
    DragPending = 1;
    DragStartX = BattleCamX + x;
    DragStartY = BattleCamY + y;
}

void AboInput_UpdateDrag()
{
    if (!DragPending)
        return;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    // Offsets in world pixels: a start at (500, 300) with the cursor now at world (505, 312) gives
    // dy 12, so the drag opens.
    i32 dx = BattleCamX + x - DragStartX, dy = BattleCamY + y - DragStartY;
    // Recomputed on every call, so moving back within 10 pixels of the start closes the drag
    // again.
    DragActive = dx >= DRAG_OPENS || dx <= -DRAG_OPENS || dy >= DRAG_OPENS || dy <= -DRAG_OPENS;
    // Touching the border releases there, finishing the band selection through LeftUp.
    if (DragActive && (x <= 0 || x >= VIEW_RIGHT || y <= 0 || y >= VIEW_BOTTOM))
        AboInput_LeftUp(x, y);
}

static void Acknowledge(const Fighter* f)
{
    // ACK_EFFECT_CHANCE in 100 draws play an effect, the others a voice, at the man's cell.
    if (Util_Random(100) < ACK_EFFECT_CHANCE)
        SndEvent_PlayEffectAtCell(9, 15, 0, f->column, f->row);
    else
        SndEvent_PlayVoiceAtCell(0, 4, 0, f->column, f->row);
}

static void SelectOnly(Fighter* f)
{
    AboSel_Clear();
    // The inspected enemy's marker is dropped along with the old selection.
    AboMark_Remove(AboFighter_Get(InspectedEnemy));
    AboSel_Add(f);
}

static void OrderAttack(i32 target, i32 cell)
{
    for (i32 k = 0; k < SelectionCount; ++k) {
        Fighter* m = AboFighter_Get(Selection[k]);
        if (!m)
            continue;
        // Each man gets the target and the clicked cell's coordinates.
        AboFighter_OrderAttack(m, target, HexCells[cell].column, HexCells[cell].row);
    }
    Fighter* f = AboFighter_Get(target);
    // Caller passes a fighter it found, so f is not null; it is brightened and set blinking.
    AboFighter_SetBrightPalette(f);
    f->blink = ORDER_ATTACK_BLINK;
}

static void OrderMove(i32 cell)
{
    const HexCell& c = HexCells[cell];
    for (i32 k = 0; k < SelectionCount; ++k) {
        Fighter* m = AboFighter_Get(Selection[k]);
        if (!m)
            continue;
        // Clearing the saved order, path, retries and auto order and setting replanMove makes each
        // man plan afresh toward the cell.
        m->orderColumn = c.column;
        m->orderRow = c.row;
        m->order = ORDER_MOVE;
        m->savedOrder = ORDER_NONE;
        m->replanMove = 1;
        m->targetJump = c.jumpPoint >= 0 ? c.jumpPoint : -1;
        m->retries = -1;
        m->pathLength = 0;
        m->autoOrder = 0;
    }
    SndEvent_PlayEffect(9, 14, 0);
}

// A click: on one of the player's men selects him; on an enemy attacks
// it, or inspects it with nobody selected; on a free cell moves there.
static void Click(i32 wx, i32 wy, i32 cell)
{
    i32 index = AboInput_FighterAt(wx, wy, cell);
    if (Fighter* f = AboFighter_Get(index)) {
        if (AboFighter_IsLocal(f)) {
            // A man who is already the only one selected is ignored, so repeat clicks give no
            // acknowledgement; clicking one member of a larger group keeps only him.
            if (!f->selectable || (AboSel_Contains(f) && SelectionCount < 2))
                return;
            SelectOnly(f);
            Acknowledge(f);
            return;
        }
        if (SelectionCount > 0) {
            OrderAttack(index, cell);
            return;
        }
        // With nobody selected, a click on an enemy marks him for inspection instead.
        AboMark_Enemy(f, 0);
        return;
    }
    const HexCell& c = HexCells[cell];
    // A move needs a walkable cell with no decor or occupant sprite.
    if (SelectionCount > 0 && c.walkable && !c.sprite) {
        OrderMove(cell);
        AboInput_ShowMoveMarker(wx, wy);
    }
}

void AboInput_LeftUp(i32 x, i32 y)
{
    // Acts only on a release that follows a press LeftDown accepted.
    if (!DragPending)
        return;
    DragPending = 0;
    i32 wx = BattleCamX + x, wy = BattleCamY + y;
    if (DragActive) {
        // The band runs from the press to the release in world pixels.
        AboInput_SelectRect(DragStartX, DragStartY, wx, wy);
        DragActive = 0;
        return;
    }
    i32 cell = HexCells ? CellAt(wx, wy) : -1;
    if (cell >= 0)
        Click(wx, wy, cell);
}

void AboInput_RightDown()
{
    // Clears the selection and the inspected enemy's marker.
    AboSel_Clear();
    AboMark_Remove(AboFighter_Get(InspectedEnemy));
}

void AboInput_DoubleClick(i32 x, i32 y)
{
    if (x >= ABO_VIEW_WIDTH || !HexCells)
        return;
    i32 wx = BattleCamX + x, wy = BattleCamY + y;
    i32 cell = CellAt(wx, wy);
    if (cell < 0)
        return;
    const i32 right = BattleCamX + ABO_VIEW_WIDTH, bottom = BattleCamY + ABO_VIEW_HEIGHT;
    const Fighter* f = AboFighter_Get(AboInput_FighterAt(wx, wy, cell));
    // On empty ground all of the player's men shown in the view are selected, and any pending
    // press is dropped.
    if (!f) {
        AboInput_SelectRect(BattleCamX, BattleCamY, right, bottom);
        DragPending = DragActive = 0;
    } else if (AboFighter_IsLocal(f)) {
        // On one of the player's men, those of his kind in the view's cells are selected; an enemy
        // gives nothing.
        AboInput_SelectKindInRect(BattleCamX, BattleCamY, right, bottom, f->kind);
    }
}

i32 AboInput_HandleMouse(u32 code)
{
    // Handlers take the current cursor position, not one carried with the code.
    i32 x = InputState.cursorX, y = InputState.cursorY;
    switch (code) {
    case MOUSE_LEFT_DOWN: AboInput_LeftDown(x, y); return 1;
    case MOUSE_RIGHT_DOWN: AboInput_RightDown(); return 1;
    case MOUSE_LEFT_UP: AboInput_LeftUp(x, y); return 1;
    case MOUSE_LEFT_DOUBLE: AboInput_DoubleClick(x, y); return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Selecting by rectangle

namespace {

// Inclusive bounds in columns and rows.
struct CellRange {
    i32 c0, r0, c1, r1;
};

// The cells from the first corner's to the second's, each coordinate
// sorted and held to the grid.
CellRange RangeOf(i32 x1, i32 y1, i32 x2, i32 y2)
{
    i32 ca, ra, cb, rb;
    // Pixels outside the world give cells outside the grid, hence the clamp below.
    AboHex_PixelToCell(x1, y1, &ca, &ra);
    AboHex_PixelToCell(x2, y2, &cb, &rb);
    if (ca > cb)
        std::swap(ca, cb);
    if (ra > rb)
        std::swap(ra, rb);
    return {std::clamp<i32>(ca, 0, HEX_COLUMNS - 1), std::clamp<i32>(ra, 0, HEX_ROWS - 1),
            std::clamp<i32>(cb, 0, HEX_COLUMNS - 1), std::clamp<i32>(rb, 0, HEX_ROWS - 1)};
}

// Sized to the whole grid, so no scan can overflow it.
i32 Collected[HEX_CELLS];

template <class Keep>
i32 Collect(CellRange range, Keep keep)
{
    i32 count = 0;
    for (i32 r = range.r0; r <= range.r1; ++r)
        for (i32 c = range.c0; c <= range.c1; ++c) {
            // Rows are scanned top to bottom, so men are added in that order.
            i32 cell = r * HEX_COLUMNS + c;
            const Fighter* f = LivingAt(cell);
            // Only living, selectable men of the player's side are collected before the keep test
            // is applied.
            if (f && f->selectable && AboFighter_IsLocal(f) && keep(f))
                Collected[count++] = HexCells[cell].occupant;
        }
    return count;
}

void SelectCollected(i32 count)
{
    AboSel_Clear();
    AboMark_Remove(AboFighter_Get(InspectedEnemy));
    for (i32 k = 0; k < count; ++k)
        AboSel_Add(AboFighter_Get(Collected[k]));
}

}   // namespace

void AboInput_SelectRect(i32 x1, i32 y1, i32 x2, i32 y2)
{
    if (!HexCells)
        return;
    // The cell range is a coarse filter; the sprite test below decides.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A man's point is a little above his feet.
    i32 count = Collect(RangeOf(x1, y1, x2, y2), [&](const Fighter* f) {
        const BattleSprite* s = AboLay_Sprite(1, f->sprite);
        // Point is 6 pixels above the sprite's y: a sprite at y 206 counts at 200, and must lie
        // within both ranges.
        return s && s->x >= x1 && s->x <= x2 && s->y - 6 >= y1 && s->y - 6 <= y2;
    });
    // Nobody caught leaves the earlier selection as it was.
    if (count == 0)
        return;
    SelectCollected(count);
    if (Util_Random(100) < ACK_EFFECT_CHANCE)
        SndEvent_PlayEffect(9, 15, 0);
    else
        SndEvent_PlayVoice(0, 4, 0);
}

void AboInput_SelectKindInRect(i32 x1, i32 y1, i32 x2, i32 y2, i32 kind)
{
    if (!HexCells)
        return;
    // No sprite test here: every man of the kind in the range's cells counts, and no sound plays.
    i32 count = Collect(RangeOf(x1, y1, x2, y2), [&](const Fighter* f) { return f->kind == kind; });
    if (count > 0)
        SelectCollected(count);
}
