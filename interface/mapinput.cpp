/*
 * Reads the mouse and then the keyboard for the sea game, once per frame. The mouse path scrolls
 * at the screen edges and follows a left press through MapInputState until it becomes a click or a
 * box selection. It then handles one non-move mouse code. Left clicks go through ClickHandlerTable
 * by the kind byte of HoverPickId, falling back to an order on the cell under the cursor; right
 * clicks are settled here by kind. One queued key per frame maps to broadsides, walks over the
 * player's boats and towns, saving, speed and display toggles.
 */
#include "interface/mapinput.h"

#include <cstdio>

#include "boarding/abolay.h"
#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/save.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/layer.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "engine/util.h"
#include "interface/alert.h"
#include "interface/cheat.h"
#include "interface/dash.h"
#include "interface/minimap.h"
#include "interface/msgbox.h"
#include "interface/msgwin.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/bgtir.h"
#include "sea/boattab.h"
#include "sea/cloud.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/supply.h"
#include "sea/view.h"
#include "sea/world.h"
#include "sound/sndevent.h"

ClickHandler ClickHandlerTable[CLICK_HANDLER_SLOTS] = {};
MapInputStateRecord MapInputState = {};
i32 OwnBoatCursor = -1;
i32 OwnTownCursor = -1;
i32 QuickSaveCounter = 0;
i32 SavedGamesCount = 0;

enum : i32 {
    BOX_MIN_DISTANCE = 10,    // the box opens beyond this many pixels on both axes
    EDGE_LOW = 2,             // edge scrolling below this, and above these
    EDGE_RIGHT = 798,
    EDGE_BOTTOM = 598,
    MAP_LEFT_LIMIT = 2,       // the box closes when the cursor leaves the map view
    MAP_RIGHT_LIMIT = 605,
    MAP_BOTTOM_LIMIT = 599,
    BOX_CLAMP_RIGHT = 604,
    BROADSIDE_RANGE = 128,
    LABEL_LEVELS = 3,
};

static const u32 NO_PICK = 0xFFFFFFFFu;

static void ClearMapInputState()
{
    MapInputState = {};
}

void MapInput_Init()
{
    Cursor_Init();
    ClearMapInputState();
}

void MapInput_Shutdown()
{
    Cursor_Exit();
    ClearMapInputState();
}

void MapInput_InitClickHandlers()
{
    for (ClickHandler& handler : ClickHandlerTable)
        handler = nullptr;
    // Kind 0 is the open sea. Alerts get a handler that does nothing, so a left click on an alert
    // never falls through to ordering the selection onto the cell beneath.
    ClickHandlerTable[0] = MapInput_OnSeaClick;
    ClickHandlerTable[PICK_BOAT] = Boat_OnClick;
    ClickHandlerTable[PICK_BUILDING] = MapInput_OnBuildingClick;
    ClickHandlerTable[PICK_PANEL] = Dash_OnPress;
    ClickHandlerTable[PICK_ALERT] = Util_NoOp;
    ClickHandlerTable[PICK_MINIMAP] = MiniMap_OrderToPoint;
    ClickHandlerTable[PICK_ENGAGEMENT] = AboEngage_OnMarkerClick;
    ClickHandlerTable[PICK_MESSAGE_WINDOW] = MsgWin_OnClick;
    // A mission starts without a quick save of its own (the saved-games
    // count is refreshed with the mission's globals).
    QuickSaveCounter = 0;
}

void MapInput_InitHoverTests()
{
    Cursor_ResetHoverCache();
    HoverPickId = 0;
}

void MapInput_Update()
{
    MapInput_HandleMouse();
    MapInput_HandleKeys();
}

// ---------------------------------------------------------------------------
// Scrolling

static bool ViewFollows() { return ViewState.followed != nullptr; }

// A negative sub-cell offset is first raised by a cell's pixels. Otherwise the view enters the
// next cell with offset 0, until the cell index reaches mapCells - VIEW_LIMIT_MARGIN, where only
// the offset is set to VIEW_LIMIT_OFFSET. While an object is followed, nothing moves.
static void StepForward(i32* cell, i32* offset, i32 mapCells)
{
    if (ViewFollows())
        return;
    if (*offset < 0) {
        *offset += WORLD_CELL_PIXELS;
    } else if (*cell < mapCells - VIEW_LIMIT_MARGIN) {
        ++*cell;
        *offset = 0;
    } else {
        *offset = VIEW_LIMIT_OFFSET;
    }
}

// Mirror of StepForward: an offset of a full cell or more drops by a cell's pixels, otherwise the
// view goes back a cell at VIEW_LIMIT_OFFSET; at VIEW_SCROLL_MIN the offset is pinned to 0.
static void StepBack(i32* cell, i32* offset)
{
    if (ViewFollows())
        return;
    if (*offset >= WORLD_CELL_PIXELS) {
        *offset -= WORLD_CELL_PIXELS;
    } else if (*cell > VIEW_SCROLL_MIN) {
        --*cell;
        *offset = VIEW_LIMIT_OFFSET;
    } else {
        *offset = 0;
    }
}

void MapInput_ScrollRight() { StepForward(&ViewState.scrollX, &ViewState.offsetX, MapWidth); }
void MapInput_ScrollDown() { StepForward(&ViewState.scrollY, &ViewState.offsetY, MapHeight); }
void MapInput_ScrollLeft() { StepBack(&ViewState.scrollX, &ViewState.offsetX); }
void MapInput_ScrollUp() { StepBack(&ViewState.scrollY, &ViewState.offsetY); }

// ---------------------------------------------------------------------------
// Clicks

static u32 HoverKind() { return (HoverPickId >> PICK_KIND_SHIFT) & 0xFF; }

// Kinds past the table's end have no handler.
static ClickHandler HandlerOf(u32 kind)
{
    return kind < CLICK_HANDLER_SLOTS ? ClickHandlerTable[kind] : nullptr;
}

static BoatRecord* FirstSelected()
{
    return SelectionList.count > 0 ? SelectionList.boats[0] : nullptr;
}

// A left click on an object that has no handler: the selection acts on the
// cell under the cursor.
static void LeftClickWithoutHandler()
{
    i32 x = 0, y = 0, cellX = 0, cellY = 0;
    World_ScreenToWorld(&x, &y, InputState.cursorX, InputState.cursorY);
    World_ToCellCentre(&cellX, &cellY, &x, &y);
    if (SelectionList.count <= 0)
        return;
    // An off-map cell reads as 0. Drydock cells take no order, and openSea tells Select_OnMapClick
    // whether the cell's section bits are the sea section.
    const MapCell* at = World_CellAt(cellX, cellY);
    MapCell cell = at ? *at : 0;
    if (Cell_Kind(cell) == CELL_KIND_DRYDOCK)
        return;
    i32 openSea = (cell & CELL_SECTION_MASK) == CELL_SEA_SECTION;
    Select_OnMapClick(x, y, PlayerNation, openSea);
}

static void RightClick(u32 kind)
{
    // The minimap returns before the building deselect, so the building selection survives it, as
    // it does panel and alert clicks.
    if (kind == PICK_MINIMAP) {
        MiniMap_CentreView();
        return;
    }
    if (kind != PICK_PANEL && kind != PICK_ALERT)
        Building_Deselect();
    switch (kind) {
    case PICK_PANEL:
        // A right click the dashboard does not take cancels everything, as on the map.
        if (!Dash_OnRightClick())
            MapInput_CancelAll();
        return;
    case PICK_ALERT: Alert_JumpTo(); return;
    case PICK_ENGAGEMENT: AboEngage_CentreOnTown(); return;
    default: MapInput_CancelAll(); return;
    }
}

void MapInput_OnClick(i32 isLeft)
{
    // NO_PICK, with every bit set, means nothing is under the cursor, and both buttons are
    // ignored.
    if (HoverPickId == NO_PICK)
        return;
    u32 kind = HoverKind();
    if (!isLeft) {
        RightClick(kind);
        return;
    }
    if (ClickHandler handler = HandlerOf(kind))
        handler();
    else
        LeftClickWithoutHandler();
}

void MapInput_OnSeaClick()
{
    i32 x = 0, y = 0;
    MapCell cell = World_CellUnderMouse(&x, &y);
    // With no boats selected, the click selects the building in the cell. If the first selected
    // boat is not the player's, nothing happens; otherwise the group is ordered there with the
    // order sound.
    if (SelectionList.count <= 0) {
        Building_SelectFromCell(cell);
        return;
    }
    BoatRecord* first = FirstSelected();
    if (!first || first->nation != PlayerNation)
        return;
    Group_OrderMove(x, y, cell);
    SndEvent_PlayEffect(1, 3, 0);
}

// A building's picture covers its town's ground, and over it the cursor
// offers the town to the selection, as over the bare ground: with boats
// selected the click is an order like one on the ground beside it, and only
// an empty selection picks the building out.
void MapInput_OnBuildingClick()
{
    if (SelectionList.count > 0)
        MapInput_OnSeaClick();
    else
        Building_OnClick();
}

void MapInput_CancelAll()
{
    Select_Clear();
    if (DashMode != DASH_OVERVIEW) {
        Dash_SetSiteButtons(0, 0);
        Dash_SetMode(DASH_OVERVIEW);
    }
    Cursor_Set(CURSOR_SELECT);
}

// ---------------------------------------------------------------------------
// The mouse

static void ScrollAtEdges(i32 x, i32 y)
{
    // Each axis is tested on its own, so a corner scrolls diagonally, one step per axis per frame:
    // x 799 scrolls right, x 1 left.
    if (x > EDGE_RIGHT)
        MapInput_ScrollRight();
    if (y > EDGE_BOTTOM)
        MapInput_ScrollDown();
    if (x < EDGE_LOW)
        MapInput_ScrollLeft();
    if (y < EDGE_LOW)
        MapInput_ScrollUp();
}

static bool OffTheMapView(i32 x, i32 y)
{
    // The top edge uses MAP_LEFT_LIMIT too: the view is left at x <= 2, x >= 605, y <= 2 or y >=
    // 599.
    return x <= MAP_LEFT_LIMIT || x >= MAP_RIGHT_LIMIT || y <= MAP_LEFT_LIMIT ||
           y >= MAP_BOTTOM_LIMIT;
}

static bool FarFromPress(i32 x, i32 y)
{
    // Both axes must move past 10 pixels: after a press at (100, 100), (115, 108) is still a
    // click, but (115, 111) opens the box.
    return Util_Abs(x - MapInputState.pressX) > BOX_MIN_DISTANCE &&
           Util_Abs(y - MapInputState.pressY) > BOX_MIN_DISTANCE;
}

static void TrackBox(i32 x, i32 y, u32 kind)
{
    MapInputStateRecord& s = MapInputState;
    // With no map press pending, only a held dashboard button matters; it repeats while the cursor
    // stays over the panel.
    if (!s.pressed) {
        if (Dash_IsButtonHeld() && kind == PICK_PANEL)
            Dash_OnHeld();
        return;
    }
    if (!s.dragging && FarFromPress(x, y)) {
        s.dragging = 1;
        Cursor_Set(CURSOR_SELECT);
    }
    // Leaving the map view with the box open selects at once, and the release that follows is
    // swallowed so it is not also a click.
    if (s.dragging && OffTheMapView(x, y)) {
        Select_InBox();
        s.pressed = s.dragging = 0;
        s.swallowRelease = 1;
    }
}

static void LeftDown(i32 x, i32 y, u32 kind)
{
    // A press on the panel goes to the dashboard and never starts a box; a second press before the
    // release keeps the first press point.
    if (kind == PICK_PANEL) {
        Dash_OnPress();
        MsgWin_HideTooltip();
        return;
    }
    if (!MapInputState.pressed) {
        MapInputState.pressX = x;
        MapInputState.pressY = y;
        MapInputState.pressed = 1;
    }
    MsgWin_HideTooltip();
}

static void LeftUp(u32 kind)
{
    MapInputStateRecord& s = MapInputState;
    if (s.swallowRelease) {
        s.swallowRelease = 0;
        return;
    }
    if (kind == PICK_PANEL) {
        Dash_OnRelease();
        Dash_RepeatClear();
        // A press on the map released over the panel is over too, or a later
        // move would open a box with no button held.
        if (!s.dragging)
            s.pressed = 0;
        return;
    }
    // A release that never opened the box is an ordinary left click on whatever is under the
    // cursor.
    if (!s.dragging) {
        MapInput_OnClick(1);
        s.pressed = 0;
        return;
    }
    Select_InBox();
    s.pressed = s.dragging = s.swallowRelease = 0;
    Cursor_ResetHoverCache();
}

// The first code that is not a move; later ones wait for the next frame.
static u32 NextMouseCode()
{
    // A code of 0 also ends the loop, and the frame then handles no mouse code.
    u32 code = 0;
    do
        code = Input_QueueGet(&MouseQueue);
    while (code == MOUSE_MOVED);
    return code;
}

void MapInput_HandleMouse()
{
    i32 x = InputState.cursorX;
    i32 y = InputState.cursorY;
    ScrollAtEdges(x, y);
    u32 kind = HoverKind();
    if (InputState.rightHeld && kind == PICK_MINIMAP)
        MiniMap_CentreView();
    if (kind == PICK_PANEL)
        Dash_UpdateTooltip();
    else
        MsgWin_HideTooltip();
    // TrackBox runs before the queued code, so a box closed this frame has already set
    // swallowRelease for a release handled below.
    TrackBox(x, y, kind);
    switch (NextMouseCode()) {
    case MOUSE_LEFT_DOWN: LeftDown(x, y, kind); return;
    case MOUSE_RIGHT_DOWN: MapInput_OnClick(0); return;
    case MOUSE_LEFT_UP: LeftUp(kind); return;
    default: return;   // right up, double-click: nothing
    }
}

i32 MapInput_IsDragging() { return MapInputState.dragging == 1; }

void MapInput_DrawDragBox(i32 x, i32 y, i32 pressX, i32 pressY, i32 pitch)
{
    // The cursor corner is clamped to the map view: x 700 is drawn at 605 and y 0 at 2. Both
    // corners are then shifted by the view offsets.
    if (x < EDGE_LOW)
        x = EDGE_LOW;
    if (x > BOX_CLAMP_RIGHT)
        x = MAP_RIGHT_LIMIT;
    if (y < EDGE_LOW)
        y = EDGE_LOW;
    if (y > EDGE_BOTTOM)
        y = MAP_BOTTOM_LIMIT;
    i32 dx = ViewState.offsetX, dy = ViewState.offsetY;
    AboLay_DrawRectFrame(x + dx, y + dy, pressX + dx, pressY + dy, pitch);
}

// ---------------------------------------------------------------------------
// Own boats and towns, walked by the keys. A cursor that no longer names a
// boat of the player's nation or a town the player owns on this map starts
// the walk again at the list head.

static bool IsOwnBoat(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    return boat && boat->nation == PlayerNation;
}

static i32 OwnBoatHead()
{
    if (PlayerNation > BOAT_NATIONS)
        return -1;
    i32 head = BoatListHead[PlayerNation];
    return IsOwnBoat(head) ? head : -1;
}

static i32 LastOwnBoat(i32 head)
{
    i32 slot = head;
    // Follows nationNext while the next slot is an own boat, for at most BOAT_SLOTS steps, so a
    // list that loops back still ends.
    for (i32 steps = 0; steps < BOAT_SLOTS && IsOwnBoat(BoatTable[slot].nationNext); ++steps)
        slot = BoatTable[slot].nationNext;
    return slot;
}

static bool IsOnlySelected(const BoatRecord* boat)
{
    return SelectionList.count == 1 && SelectionList.boats[0] == boat;
}

static void CentreOnBoat(const BoatRecord* boat) { World_CenterView(boat->head.x, boat->head.y); }

static void NextOwnBoat()
{
    i32 head = OwnBoatHead();
    if (head < 0)
        return;
    // The walk wraps to the head at the last boat or with a stale cursor. The view is always
    // centred, but the selection changes only when this boat is not already the only one selected.
    i32 next = IsOwnBoat(OwnBoatCursor) ? BoatTable[OwnBoatCursor].nationNext : -1;
    OwnBoatCursor = IsOwnBoat(next) ? next : head;
    BoatRecord* boat = &BoatTable[OwnBoatCursor];
    CentreOnBoat(boat);
    if (!IsOnlySelected(boat))
        Select_Only(boat);
}

static void PreviousOwnBoat()
{
    i32 head = OwnBoatHead();
    if (head < 0)
        return;
    // A stale cursor starts at the head, and the head or a broken previous link wraps to the last
    // boat. If the boat reached is already the sole selection, neither the selection nor the view
    // changes.
    i32 cursor = IsOwnBoat(OwnBoatCursor) ? OwnBoatCursor : -1;
    if (cursor < 0)
        cursor = head;
    else if (cursor == head || !IsOwnBoat(BoatTable[cursor].nationPrev))
        cursor = LastOwnBoat(head);
    else
        cursor = BoatTable[cursor].nationPrev;
    OwnBoatCursor = cursor;
    BoatRecord* boat = &BoatTable[cursor];
    if (IsOnlySelected(boat))
        return;
    Select_Only(boat);
    CentreOnBoat(boat);
}

static void FlagshipOwnBoat()
{
    i32 slot = OwnBoatHead();
    // The first flagship from the head gets the cursor and the view, and the selection is kept;
    // with no flagship nothing happens.
    for (i32 steps = 0; steps < BOAT_SLOTS && IsOwnBoat(slot); ++steps) {
        if (BoatTable[slot].flagship) {
            OwnBoatCursor = slot;
            CentreOnBoat(&BoatTable[slot]);
            return;
        }
        slot = BoatTable[slot].nationNext;
    }
}

static bool IsOwnTown(i32 town)
{
    return town >= 0 && town < MapTownCount && town < TOWN_SLOTS &&
           TownTable[town].owner == PlayerNation;
}

static i32 OwnTownHead()
{
    if (PlayerNation > BOAT_NATIONS)
        return -1;
    i32 head = TownOwnerHead[PlayerNation];
    return IsOwnTown(head) ? head : -1;
}

static i32 LastOwnTown(i32 head)
{
    i32 town = head;
    for (i32 steps = 0; steps < TOWN_SLOTS && IsOwnTown(TownTable[town].next); ++steps)
        town = TownTable[town].next;
    return town;
}

static void CentreOnTown(i32 town)
{
    const TownRecord& t = TownTable[town];
    // Centres on cell (x + 5, y + 4): a town at cell (10, 20) centres the view on (15, 24) times
    // WORLD_CELL_PIXELS.
    World_CenterView((t.x + 5) * WORLD_CELL_PIXELS, (t.y + 4) * WORLD_CELL_PIXELS);
}

static void NextOwnTown()
{
    i32 head = OwnTownHead();
    if (head < 0)
        return;
    i32 next = IsOwnTown(OwnTownCursor) ? TownTable[OwnTownCursor].next : -1;
    OwnTownCursor = IsOwnTown(next) ? next : head;
    CentreOnTown(OwnTownCursor);
}

static void PreviousOwnTown()
{
    i32 head = OwnTownHead();
    if (head < 0)
        return;
    i32 cursor = IsOwnTown(OwnTownCursor) ? OwnTownCursor : -1;
    if (cursor < 0)
        cursor = head;
    else if (cursor == head || !IsOwnTown(TownTable[cursor].prev))
        cursor = LastOwnTown(head);
    else
        cursor = TownTable[cursor].prev;
    OwnTownCursor = cursor;
    CentreOnTown(cursor);
}

// ---------------------------------------------------------------------------
// The keys

// The boat the dashboard shows, when it is the player's.
static BoatRecord* ShownOwnBoat()
{
    // The index must lie inside the selection, and another nation's boat gives nullptr, so
    // broadside keys act only on the player's shown boat.
    i32 index = SelectionList.current;
    if (SelectionList.count <= 0 || index < 0 || index >= SelectionList.count)
        return nullptr;
    BoatRecord* boat = SelectionList.boats[index];
    return boat && boat->nation == PlayerNation ? boat : nullptr;
}

enum BroadsideSide { BOTH_SIDES, LEFT_AT_RANGE, RIGHT_AT_RANGE, LEFT_AS_SET };

static void FireBroadside(BroadsideSide side)
{
    BoatRecord* boat = ShownOwnBoat();
    if (!boat)
        return;
    // BOTH_SIDES arms both batteries at range 128. LEFT_AT_RANGE sets the left range and falls
    // into LEFT_AS_SET, which arms the left battery alone at whatever range it has. RIGHT_AT_RANGE
    // arms the right alone at 128.
    switch (side) {
    case BOTH_SIDES:
        boat->leftRange = boat->rightRange = BROADSIDE_RANGE;
        boat->leftBattery = boat->rightBattery = 1;
        break;
    case LEFT_AT_RANGE:
        boat->leftRange = BROADSIDE_RANGE;
        [[fallthrough]];
    case LEFT_AS_SET:
        boat->leftBattery = 1;
        boat->rightBattery = 0;
        break;
    case RIGHT_AT_RANGE:
        boat->rightRange = BROADSIDE_RANGE;
        boat->rightBattery = 1;
        boat->leftBattery = 0;
        break;
    }
    Bgtir_FireBroadside(boat);
}

static void ToggleObjectiveWindow()
{
    SndEvent_PlayEffect(0, 1, 0);
    if (MsgWinObjectiveToggle)
        MsgWin_Close();
    else
        MsgWin_OpenObjectives();
}

static void Pause()
{
    Office_GreyScreen();
    // The system cursor shows only while the PAUSE box is up, and the panel is presented again
    // afterwards.
    SysWin_ShowCursor(1);
    MsgBox_Show(0, "PAUSE", "", MSGBOX_OK);
    SysWin_ShowCursor(0);
    Blit_PresentPanel();
}

static void ToggleDetails()
{
    DisplaySwitches.ambient = !DisplaySwitches.ambient;
    if (DisplaySwitches.ambient) {
        Cloud_CreateAll();
        MsgWin_SetStatus(TextTable[VS_HIGHDETAILS], 0);
    } else {
        Cloud_RemoveAll();
        MsgWin_SetStatus(TextTable[VS_LOWDETAILS], 0);
    }
}

static void ToggleAutoFight()
{
    for (i32 i = 0; i < SelectionList.count; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        // Each own boat flips on its own, so a mixed selection stays mixed: boats at 1 and 0
        // become 0 and 1.
        if (boat && boat->nation == PlayerNation)
            boat->autoFight[1] = !boat->autoFight[1];
    }
}

static void NextLabelLevel()
{
    ShipLabelMode = (ShipLabelMode + 1) % LABEL_LEVELS;
}

static void DeveloperMessage(bool next)
{
    if (!DevConsoleAllowed)
        return;
    if (next)
        MsgWin_TestNext();
    else
        MsgWin_TestPrev();
    MsgWin_TestObjectiveMessage();
}

static void QuickSave(u32 code)
{
    SysLocalTime now = {};
    SysClock_LocalTime(&now);
    char title[64];
    std::snprintf(title, sizeof title, "%02i/%02i/%02i %02i:%02i:%02i", now.day, now.month,
                  now.year, now.hour, now.minute, now.second);
    // A new save is written when the mission has no quick save yet, or on upper-case 'S';
    // lower-case 's' after that replaces the same slot. So 's', 's', 'S' write, replace, write. A
    // new write is refused with a message once SavedGamesCount reaches 128.
    if (QuickSaveCounter == 0 || code == 'S') {
        if (SavedGamesCount >= SAVED_GAMES_LIMIT) {
            SysWin_ShowCursor(1);
            MsgBox_Show(0, TextTable[VS_PBSLOTSNB], "", MSGBOX_OK);
            SysWin_ShowCursor(0);
            return;
        }
        Save_SetTitle(QUICK_SAVE_SLOT, title);
        // The counter changes only on success, so after a failed first save the next 's' tries a
        // new write again.
        if (Save_Write(QUICK_SAVE_SLOT, 1))
            QuickSaveCounter = 1;
        return;
    }
    Save_SetTitle(QUICK_SAVE_SLOT, title);
    if (Save_Replace(QUICK_SAVE_SLOT, 1))
        ++QuickSaveCounter;
}

static void SelectAllOwn()
{
    SndEvent_PlayEffect(0, 1, 0);
    Select_AllOwn();
}

// Virtual keys and typed characters share one numbering, so each row is
// reached by every key that makes its number: F1 to F11 are 'p' to 'z',
// Home is '$' and Insert is '-'.
static void HandleKey(u32 code)
{
    switch (code) {
    case 9: ToggleObjectiveWindow(); return;
    case 13: SndEvent_JumpToLastAlert(); return;
    case 19: Pause(); return;
    case 27: MapInput_OpenGameMenu(); return;
    case ' ': FireBroadside(BOTH_SIDES); return;
    case '$': Supply_ShareGold(); return;
    case '+': Session_SpeedUp(); return;
    case '-': Session_SlowDown(); return;
    case 'A':
    case 'a': SelectAllOwn(); return;
    case 'B': PreviousOwnBoat(); return;
    case 'b': NextOwnBoat(); return;
    case 'C':
    case 'c': FlagshipOwnBoat(); return;
    case 'D':
    case 'd': ToggleDetails(); return;
    case 'H':
    case 'h': ToggleAutoFight(); return;
    case 'I':
    case 'i': NextLabelLevel(); return;
    case 'L':
    case 'l': View_ToggleFollow(); return;
    case 'M':
    case 'm': MiniMap_ToggleMode(); return;
    case 'O': DeveloperMessage(false); return;
    case 'o': DeveloperMessage(true); return;
    case 'S':
    case 's': QuickSave(code); return;
    case 'T': PreviousOwnTown(); return;
    case 't': NextOwnTown(); return;
    case 'W':
    case 'w': FireBroadside(LEFT_AT_RANGE); return;
    case 'X':
    case 'x': FireBroadside(RIGHT_AT_RANGE); return;
    case 'Z':
    case 'z': FireBroadside(LEFT_AS_SET); return;
    case 'p': ObjF1Pressed = 1; return;
    case 'q': return;   // F2 does nothing
    case 'u': Cheat_ToggleFrameSkip(); return;
    case 'v': Cheat_OpenConsole(); return;
    case 'y': MsgWin_ToggleTooltips(); return;
    default:
        // Every other key arrives here too; only the digits mean a group.
        if (code >= '0' && code <= '9')
            Input_OnDigitKey(code);
        return;
    }
}

void MapInput_HandleKeys()
{
    const struct {
        const i32* held;
        void (*step)();
    } arrows[] = {
        {&InputState.rightArrowHeld, MapInput_ScrollRight},
        {&InputState.downArrowHeld, MapInput_ScrollDown},
        {&InputState.leftArrowHeld, MapInput_ScrollLeft},
        {&InputState.upArrowHeld, MapInput_ScrollUp},
    };
    // Each held arrow scrolls two steps per frame, against one for edge scrolling.
    for (const auto& arrow : arrows)
        if (*arrow.held) {
            arrow.step();
            arrow.step();
        }
    u32 code = Input_QueueGet(&KeyQueue);
    if (code != 0)
        HandleKey(code);
}

void MapInput_OpenGameMenu()
{
    // After State_RunNested returns, the panel is presented again unless the mission is being left
    // or the window is inactive.
    GameRunning = 1;
    State_RunNested(STATE_OFFICE);
    if (!LeaveMission && WindowActive)
        Blit_PresentPanel();
}

