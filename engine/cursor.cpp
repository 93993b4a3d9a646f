/*
 * Keeps the game's cursors: the animated sprite over the map, the still picture over the panel,
 * and the click marker. Cursor_Init loads the animations and the panel picture, and inserts one
 * sprite entry into the cursor plane; Cursor_Set and Cursor_Animate then change that entry's
 * frames. Each frame, Cursor_UpdateHover moves the sprite to the mouse, picks what is under it,
 * and chooses a cursor from the cell, the object and the selection. HoverLastCellKind and
 * HoverLastObject cache what was last seen, so Cursor_Set is called only when that changes. Over
 * the panel, the picture is drawn straight onto the locked surface, and the area under its
 * previous spot is restored first.
 */
#include "engine/cursor.h"

#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/dxddraw.h"
#include "engine/file.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/ssliste.h"

CursorSetRecord CursorSet = {};
i32 PanelCursorX = PANEL_X;
i32 PanelCursorY = 0;
SpritePos CursorPos = {};
u32 HoverPickId = 0;
i32 HoverIndex = 0;
i32 HoverClass = 0;
i32 HoverLastCellKind = HOVER_NONE;
i32 HoverLastObject = HOVER_NONE;

// Indexed by cursor id; id 7 (CURSOR_NONE) has no file, so its animation slot stays null.
static const char* const CursorFiles[CURSOR_IDS] = {
    "Cursors\\Cur_Sele.Anm", "Cursors\\Cur_Fir1.Anm", "Cursors\\Cur_Fir2.Anm",
    "Cursors\\Cur_Fir3.Anm", "Cursors\\Cur_Fir4.Anm", "Cursors\\Cur_Ancr.Anm",
    "Cursors\\Cur_Forb.Anm", nullptr,                 "Cursors\\Cur_Dest.Anm",
    "Cursors\\Cur_ab.Anm",
};

// Map cell kinds the cursor tells apart.
enum : u32 {
    KIND_WATER = 0x04000000,
    KIND_TOWN_WATER = 0x06000000,
    KIND_ANCHORAGE = 0x12000000,
    KIND_TOWN_A = 0x1E000000,
    KIND_TOWN_B = 0x14000000,
    KIND_TOWN_C = 0x0A000000,
    KIND_TOWN_D = 0x0C000000,
    // A cell's kind is cell & KIND_MASK, compared whole against the values above.
    KIND_MASK = 0x1E000000,
    CELL_EXPLORED_BIT = 0x80000000u,
};
// The town number is the 7 bits from bit 17 up; a cell holding 5 << 17 names town 5.
enum : u32 { CELL_TOWN_SHIFT = 17, CELL_TOWN_MASK = 127 };

// Only a 16-bit picture is drawn as one: any other is let go.
static void LoadPanelPicture()
{
    i32 depth = 0;
    CursorSet.panelPixels = File_LoadPictureWithDepth(Path_InData("Cursors\\Cur_Intf.TGA"),
                                                      &CursorSet.panelWidth,
                                                      &CursorSet.panelHeight, &depth);
    // Depth 15 is 5-5-5, the only layout DrawPanelCursor writes; any other picture is freed here.
    if (CursorSet.panelPixels && depth != 15)
        OurMem_Free(&CursorSet.panelPixels, ERR_MEM_FREE);
    // With no picture, the sizes become 0, so the draw and the restore cover nothing.
    if (!CursorSet.panelPixels)
        CursorSet.panelWidth = CursorSet.panelHeight = 0;
}

void Cursor_Init()
{
    // Ids with no file and animations already loaded are skipped, so a second Init loads nothing
    // again.
    for (i32 id = 0; id < CURSOR_IDS; ++id)
        if (CursorFiles[id] && !CursorSet.anims[id])
            CursorSet.anims[id] = Anm_Load(Path_InData(CursorFiles[id]));
    if (!CursorSet.panelPixels)
        LoadPanelPicture();
    CursorSet.current = CURSOR_SELECT;
    CursorPos.x = InputState.cursorX;
    CursorPos.y = InputState.cursorY;
    // The sprite entry is inserted only once; a repeated Init only resets the cursor id and the
    // position.
    if (CursorSet.entry)
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(CURSOR_PLANE, &array, &capacity);
    T_PALETTE* palette = Pal_Slot(CURSOR_PALETTE);
    i32 index = PsListe_Insert(array, CursorSet.anims[CURSOR_SELECT], CURSOR_PLANE,
                               palette ? palette->PalStart : nullptr, &CursorPos, CursorPos.x,
                               CursorPos.y);
    // A negative index or a missing plane array leaves the entry null, and Cursor_Exit then has
    // nothing to remove.
    CursorSet.entry = index >= 0 && array ? &array[index] : nullptr;
}

void Cursor_Exit()
{
    // The entry leaves the plane before the animations it shows are freed below.
    if (CursorSet.entry) {
        DisplayEntry* array = nullptr;
        i32 capacity = 0;
        Layer_GetArray(CURSOR_PLANE, &array, &capacity);
        if (array)
            PsListe_Remove(array, CURSOR_PLANE, CursorSet.entry);
        CursorSet.entry = nullptr;
    }
    if (CursorSet.panelPixels)
        OurMem_Free(&CursorSet.panelPixels, ERR_MEM_FREE);
    CursorSet.panelWidth = CursorSet.panelHeight = 0;
    for (AnmFrame*& anim : CursorSet.anims)
        if (anim)
            Anm_Free(&anim);
}

void Cursor_Set(i32 id)
{
    // Out-of-range ids change nothing; id 7 passes and sets its null animation.
    if (id < 0 || id >= CURSOR_IDS)
        return;
    CursorSet.current = id;
    PsListe_SetFrame(CursorSet.entry, CursorSet.anims[id]);
}

void Cursor_Animate()
{
    // When the frame does not advance, the current cursor's animation is set again, which starts
    // it over.
    if (!PsListe_NextFrame(CursorSet.entry))
        PsListe_SetFrame(CursorSet.entry, CursorSet.anims[CursorSet.current]);
}

void Cursor_ResetHoverCache()
{
    HoverLastCellKind = HOVER_NONE;
    HoverLastObject = HOVER_NONE;
}

static i32 TownCursor(i32 town)
{
    switch (CallUps.townStanding(town)) {
    case TOWN_PLAYERS: return CURSOR_ANCHOR;
    case TOWN_AT_PEACE: return CURSOR_SELECT;
    case TOWN_AT_WAR: return CURSOR_BOARD;
    default: return CURSOR_FORBIDDEN;   // hidden at war, or no town of this map
    }
}

i32 Cursor_ForCellCode(u32 kind, i32 town)
{
    switch (kind) {
    case KIND_WATER:
    case KIND_TOWN_WATER: return CURSOR_SAIL;
    case KIND_ANCHORAGE: return CURSOR_ANCHOR;
    case KIND_TOWN_A:
    case KIND_TOWN_B:
    case KIND_TOWN_C:
    case KIND_TOWN_D: return TownCursor(town);
    default: return CURSOR_FORBIDDEN;
    }
}

static i32 AnySelected() { return CallUps.selectedCount() > 0; }

static i32 BoatCursor()
{
    HoverClass = 1;
    if (CallUps.boatIsPlayers(HoverIndex) || CallUps.currentSeenByPlayer())
        return CURSOR_SELECT;
    // 2: not fighting that boat yet, so a click opens a gun fight; once
    // fighting it, the click boards.
    if (CallUps.firstSelectedFightState(HoverIndex) != FIGHT_STATE_NOT_FIGHTING)
        return CURSOR_BOARD;
    // With one boat selected, its ball kind picks the fire cursor; ball kind 2 gives id 3,
    // Cur_Fir3.Anm. With several selected, the plain fire cursor is shown.
    if (CallUps.selectedCount() == 1)
        return CURSOR_FIRE + CallUps.firstSelectedBallKind();
    return CURSOR_FIRE;
}

// A new object under the mouse (or -1 after leaving unexplored cells).
static void HoverObject(i32 object, i32 kind, i32 town)
{
    // HoverLastObject is updated even when nothing is selected, so hovering over the same object
    // does not call Cursor_Set again.
    if (object == HoverLastObject)
        return;
    HoverLastObject = object;
    if (!AnySelected()) {
        Cursor_Set(CURSOR_SELECT);
        return;
    }
    // The object id carries its kind in the byte at PICK_KIND_SHIFT.
    switch ((static_cast<u32>(object) >> PICK_KIND_SHIFT) & 0xFF) {
    case PICK_ALERT:
    case PICK_ENGAGEMENT:
    case PICK_MESSAGE_WINDOW: Cursor_Set(CURSOR_SELECT); return;
    case PICK_BOAT: Cursor_Set(BoatCursor()); return;
    case PICK_BUILDING:
        HoverClass = 2;
        // Buildings share the cell-kind cache, so moving between buildings of the same kind keeps
        // the cursor.
        if (kind == HoverLastCellKind)
            return;
        HoverLastCellKind = kind;
        Cursor_Set(Cursor_ForCellCode(static_cast<u32>(kind), town));
        return;
    // Other kinds leave the cursor as it was.
    default: HoverClass = 0; return;
    }
}

static void ChooseCursor()
{
    u32 cell = CallUps.cellUnderMouse();
    // The cursor is set only on entering unexplored cells, not on each frame spent there.
    if (!(cell & CELL_EXPLORED_BIT)) {
        if (HoverLastCellKind != HOVER_UNEXPLORED) {
            HoverLastCellKind = HOVER_UNEXPLORED;
            Cursor_Set(AnySelected() ? CURSOR_SAIL : CURSOR_SELECT);
        }
        return;
    }
    i32 kind = static_cast<i32>(cell & KIND_MASK);
    i32 town = static_cast<i32>((cell >> CELL_TOWN_SHIFT) & CELL_TOWN_MASK);
    // Leaving unexplored cells records -1 as the last object and clears the cell kind. Whatever
    // the next frame finds, an object or a bare cell, then counts as a change and sets the cursor.
    if (HoverLastCellKind == HOVER_UNEXPLORED) {
        HoverPickId = static_cast<u32>(-1);
        HoverLastCellKind = HOVER_NONE;
        HoverObject(-1, kind, town);
        return;
    }
    // A non-zero pick id means an object is under the mouse.
    if (HoverPickId != 0) {
        HoverObject(static_cast<i32>(HoverPickId), kind, town);
        return;
    }
    // Coming off an object, the cell kind is forgotten, so the cell's cursor is set again even
    // when the kind is the same as before the object.
    if (HoverLastObject != 0) {
        HoverLastCellKind = HOVER_NONE;
        HoverLastObject = 0;
    }
    if (kind == HoverLastCellKind)
        return;
    HoverLastCellKind = kind;
    Cursor_Set(AnySelected() ? Cursor_ForCellCode(static_cast<u32>(kind), town) : CURSOR_SELECT);
}

void Cursor_UpdateHover()
{
    // The pick id's low 16 bits are the index; pick id 0x00030005 gives index 5.
    CursorPos.x = InputState.cursorX;
    CursorPos.y = InputState.cursorY;
    HoverPickId = SsListe_Pick(InputState.cursorX, InputState.cursorY);
    HoverIndex = static_cast<i32>(HoverPickId & 0xFFFF);
    // While the drag box is open, the cursor is not changed, but it still animates.
    if (!CallUps.dragBoxOpen())
        ChooseCursor();
    // Only on odd frame counts, so the animation steps every other frame.
    if (CallUps.frameCounter() & 1)
        Cursor_Animate();
}

// ---------------------------------------------------------------------------
// The panel cursor, on the locked display surface.

static u16 As555(u16 p) { return p; }
// Adding p & 0x7FE0 doubles the red and green fields, which moves them up one bit; 0x7FFF becomes
// 0xFFDF.
static u16 As565(u16 p) { return static_cast<u16>(p + (p & 0x7FE0)); }

static void DrawPanelCursor(u16 (*convert)(u16))
{
    i32 x = InputState.cursorX;
    i32 y = InputState.cursorY;
    // Clipped at the screen's right edge: a picture 32 wide at x 790 draws 10 columns.
    i32 width = CursorSet.panelWidth < SCREEN_WIDTH - x ? CursorSet.panelWidth : SCREEN_WIDTH - x;
    i32 height =
        CursorSet.panelHeight < SCREEN_HEIGHT - y ? CursorSet.panelHeight : SCREEN_HEIGHT - y;
    // The drawn sizes are stored even when nothing is drawn, because UpdatePanelCursor restores by
    // them.
    CursorSet.panelDrawnWidth = width > 0 ? width : 0;
    CursorSet.panelDrawnHeight = height > 0 ? height : 0;
    if (!CursorSet.panelPixels || !DisplaySurface.lockedPixels || x < 0 || y < 0)
        return;
    for (i32 row = 0; row < CursorSet.panelDrawnHeight; ++row) {
        u16* out = reinterpret_cast<u16*>(DisplaySurface.lockedPixels +
                                          (y + row) * DisplaySurface.pitchBytes) + x;
        const u16* in = CursorSet.panelPixels + row * CursorSet.panelWidth;
        for (i32 column = 0; column < CursorSet.panelDrawnWidth; ++column)
            if (in[column] != PANEL_CURSOR_CLEAR)
                out[column] = convert(in[column]);
    }
}

void Cursor_DrawPanelCursor555() { DrawPanelCursor(As555); }
void Cursor_DrawPanelCursor565() { DrawPanelCursor(As565); }

static void RestoreUnderPanelCursor(i32 width, i32 height)
{
    // The panel buffer starts at screen x PANEL_X, so the restore's x is relative to it.
    Blit_PanelRectToSurface(PanelCursorX - PANEL_X, PanelCursorY, width, height);
}

static void UpdatePanelCursor(void (*draw)())
{
    i32 x = InputState.cursorX;
    i32 y = InputState.cursorY;
    // PanelCursorX equal to PANEL_X means no picture is drawn.
    if (x > PANEL_X) {
        if (x == PanelCursorX && y == PanelCursorY)
            return;
        if (PanelCursorX != PANEL_X) {
            // The restore size is clipped at the old position's screen edges.
            i32 width = PanelCursorX + CursorSet.panelWidth > SCREEN_WIDTH
                            ? SCREEN_WIDTH - PanelCursorX
                            : CursorSet.panelDrawnWidth;
            i32 height = PanelCursorY + CursorSet.panelHeight > SCREEN_HEIGHT
                             ? SCREEN_HEIGHT - PanelCursorY
                             : CursorSet.panelDrawnHeight;
            RestoreUnderPanelCursor(width, height);
        }
        CallUps.dashOnMouseMove();
        draw();
        // The position is stored after drawing, so the next move restores where this one drew.
        PanelCursorX = x;
        PanelCursorY = y;
        return;
    }
    // On leaving the panel, the old spot is restored once, and then none is marked as drawn.
    if (PanelCursorX == PANEL_X)
        return;
    RestoreUnderPanelCursor(CursorSet.panelDrawnWidth, CursorSet.panelDrawnHeight);
    PanelCursorX = PANEL_X;
    CallUps.dashOnMouseMove();
}

void Cursor_UpdatePanelCursor555() { UpdatePanelCursor(Cursor_DrawPanelCursor555); }
void Cursor_UpdatePanelCursor565() { UpdatePanelCursor(Cursor_DrawPanelCursor565); }

// ---------------------------------------------------------------------------
// The click marker, shown where a move order is given.

void Cursor_LoadClickMarker()
{
    // Loads only when absent; a repeated call keeps the loaded marker.
    if (!CursorSet.clickMarker)
        CursorSet.clickMarker = Anm_Load(Path_InData("Cursors\\Cur_Crx.Anm"));
}

void Cursor_FreeClickMarker()
{
    if (CursorSet.clickMarker)
        Anm_Free(&CursorSet.clickMarker);
}

void Cursor_InitClickMarker()
{
    // The state is reset on every Init, even when the marker is already loaded.
    CursorSet.clickMarkerState = 0;
    Cursor_LoadClickMarker();
}

void Cursor_ExitClickMarker() { Cursor_FreeClickMarker(); }
