/*
 * Keeps the player's boat selection, the ten numbered groups and the markers drawn over boats. It
 * also turns clicks and digit keys into selection changes and fleet orders. SelectionList holds up
 * to SELECTION_SIZE boat pointers in order. SelectionGroups holds one two-word bit mask per group,
 * keyed by boat slot. Each boat stores handles to its marker entries on the marker planes. Marker
 * frames come from Select_LoadCursors and must be loaded before markers are put in.
 * Select_FreeCursors removes every entry before freeing the frames. Move orders lay the selection
 * out in a grid behind the clicked point. Attack, board, town and escort orders are pushed as
 * behaviours through the order module.
 */
#include "sea/select.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/callup.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "interface/alert.h"
#include "interface/dash.h"
#include "interface/gauge.h"
#include "interface/mapinput.h"
#include "sea/boatmove.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/effect.h"
#include "sea/heading.h"
#include "sea/nav.h"
#include "sea/order.h"
#include "sea/session.h"
#include "sea/view.h"
#include "sea/world.h"
#include "sound/sndevent.h"

SelectionListRecord SelectionList = {};
// Groups start empty, and a recall clears the selection first.
SelectionGroupsRecord SelectionGroups = {{}, 1};
// x, y, effect handle (-1 for none yet) and a count of markers shown.
SelectClickMarkerRecord SelectClickMarker = {0, 0, -1, 0};

namespace {

struct MarkerAnim {
    // Frames are reached by index from the block's start, while the count comes from walking the
    // next links.
    AnmFrame* frames;   // one block, in file order
    i32 count;
};

MarkerAnim SelectAnim;
MarkerAnim GroupAnim;

// Each boat's marker has its own copy of its nation's colours, so that its
// four bars can show that boat's state.
u16 MarkerColours[BOAT_SLOTS][PAL_COLOURS];

// The bar colours by gauge level: red, yellow, green.
constexpr u16 BarColours[3] = {0x7C00, 0x7660, 0x1F04};

// Returns -1 for null or for a pointer outside BoatTable; otherwise the index into the table.
i32 SlotOf(const BoatRecord* boat)
{
    if (!boat || boat < BoatTable || boat >= BoatTable + BOAT_SLOTS)
        return -1;
    return static_cast<i32>(boat - BoatTable);
}

// Linear search; -1 when the boat is not in the list.
i32 IndexInSelection(const BoatRecord* boat)
{
    for (i32 i = 0; i < SelectionList.count; ++i)
        if (SelectionList.boats[i] == boat)
            return i;
    return -1;
}

bool IsPlayers(const BoatRecord* boat) { return boat && boat->nation == PlayerNation; }

bool SeenByPlayer(const BoatRecord* boat)
{
    // The nation check keeps the shift inside the 32-bit sighting mask.
    return boat && PlayerNation < 32 && ((boat->sightingMask >> PlayerNation) & 1);
}

bool InBoarding(const BoatRecord* boat)
{
    return boat->boatEngagement != 0 || boat->townEngagement != 0;
}

bool Alive(const BoatRecord* boat) { return boat && boat->type != BOAT_FREE_TYPE && boat->hull > 0; }

BoatRecord* FirstSelected() { return SelectionList.count > 0 ? SelectionList.boats[0] : nullptr; }

// Returns null on an empty list or a stale current index.
BoatRecord* CurrentSelected()
{
    i32 current = SelectionList.current;
    if (current < 0 || current >= SelectionList.count)
        return nullptr;
    return SelectionList.boats[current];
}

// ---------------------------------------------------------------------------
// Marker entries

i32 CountFrames(const AnmFrame* first)
{
    // The cap stops the walk on a cyclic frame list.
    i32 count = 0;
    for (const AnmFrame* frame = first; frame && count < 100000; frame = frame->next)
        ++count;
    return count;
}

AnmFrame* FrameOf(const MarkerAnim& anim, i32 index)
{
    if (!anim.frames || index < 0 || index >= anim.count)
        return nullptr;
    return anim.frames + index;
}

// Headings 8 to 15 (low four bits) use the second frame set. For example, heading 9 gives
// MarkerBase = SELECT_MARKER_SET.
i32 HeadingHalf(const BoatRecord* boat) { return (boat->heading & 15) >= 8 ? 1 : 0; }

i32 MarkerBase(const BoatRecord* boat) { return HeadingHalf(boat) * SELECT_MARKER_SET; }

DisplayEntry* EntryOf(i32 plane, u32 handle) { return BoatSprite_Entry(plane, handle); }

u32 InsertEntry(i32 plane, AnmFrame* frame, const u16* palette, BoatRecord* boat)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &array, &capacity);
    if (!array)
        return 0;
    i32 index = PsListe_Insert(array, frame, plane, palette, &boat->head, boat->head.x, boat->head.y);
    return index >= 0 ? static_cast<u32>(index) + 1 : 0;
}

void RemoveEntry(i32 plane, u32* handle)
{
    // The handle is zeroed even when no entry was found.
    DisplayEntry* entry = EntryOf(plane, *handle);
    if (entry)
        PsListe_Remove(entry, plane, entry);
    *handle = 0;
}

// The boat's copy of its nation's marker colours (nations above 7 take 7).
const u16* CopyNationColours(i32 slot, i32 nation)
{
    // The copy is zeroed first, so a missing palette leaves all-zero colours rather than the
    // previous boat's.
    T_PALETTE* palette = Pal_Slot(SELECT_MARKER_PALETTE);
    u16* copy = MarkerColours[slot];
    std::memset(copy, 0, sizeof MarkerColours[slot]);
    if (!palette || !palette->PalPtr || !palette->PalEnd)
        return copy;
    i32 n = std::min(nation, SELECT_MARKER_NATIONS - 1);
    const u16* from = palette->PalPtr + n * PAL_COLOURS;
    // The length is counted in colours, so nation n needs (n + 1) full palettes in the file.
    if (palette->PalEnd - palette->PalPtr < (n + 1) * i32{PAL_COLOURS})
        from = palette->PalPtr;   // a file of fewer palettes: the first one
    std::memcpy(copy, from, sizeof MarkerColours[slot]);
    return copy;
}

// The selection or seen marker on plane 8, shown at offset in its frame set.
void PutMarker(BoatRecord* boat, i32 offset)
{
    // The old entry is dropped first, so a boat never holds two selection markers.
    i32 slot = SlotOf(boat);
    if (slot < 0)
        return;
    RemoveEntry(SELECT_MARKER_PLANE, &boat->selectionMarker);
    const u16* colours = CopyNationColours(slot, boat->nation);
    boat->selectionMarker = InsertEntry(SELECT_MARKER_PLANE,
                                        FrameOf(SelectAnim, MarkerBase(boat) + offset), colours, boat);
}

const u16* GroupColours()
{
    T_PALETTE* palette = Pal_Slot(SELECT_GROUP_PALETTE);
    return palette ? palette->PalStart : nullptr;
}

// ---------------------------------------------------------------------------
// Groups

u32 GroupBit(i32 slot) { return 1u << (slot & 31); }
// Slots 32 and up use word 0 and lower slots word 1, both with bit slot & 31. For example, slot 40
// is word 0 bit 8 and slot 3 is word 1 bit 3.
i32 GroupWord(i32 slot) { return slot >= 32 ? 0 : 1; }

bool IsGroup(i32 g) { return g >= 0 && g < SELECTION_GROUPS; }

bool InGroup(i32 g, i32 slot)
{
    return (SelectionGroups.masks[g][GroupWord(slot)] & GroupBit(slot)) != 0;
}

void LeaveGroups(i32 slot)
{
    // Clears the slot from every group, which keeps each boat in at most one group.
    for (auto& masks : SelectionGroups.masks)
        masks[GroupWord(slot)] &= ~GroupBit(slot);
    if (BoatRecord* boat = Boattab_Boat(slot))
        Select_RemoveGroupMarker(boat);
}

// ---------------------------------------------------------------------------
// Orders

void PushMoveOrder(BoatRecord* boat, i32 x, i32 y)
{
    // Any escort is dropped even if the player behaviour is then refused. If it is accepted, the
    // boat goes to the point and then waits with target 200.
    i32 slot = SlotOf(boat);
    Order_RemoveBehaviour(slot, BEHAVIOUR_ESCORT);
    if (!Order_PushBehaviour(slot, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, 2))
        return;
    boat->commandMode = 0;
    BoatOrder order = {};
    order.kind = ORDER_GOTOPOINT;
    order.duration = ORDER_UNTIL_FINISHED;
    order.target = x;
    order.targetY = y;
    Order_Append(slot, &order);
    Order_SetGuardPoint(boat, x, y);
    BoatOrder wait = {};
    wait.kind = ORDER_WAIT;
    wait.duration = ORDER_UNTIL_FINISHED;
    wait.target = 200;
    Order_Append(slot, &wait);
    boat->orderedTarget = -1;
}

// Row-major order, y first, then x; the same key as the boat sort in Group_FormationMove.
bool ByPosition(Vector2 a, Vector2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

bool IsWaterKind(u32 cell)
{
    u32 kind = Cell_Kind(cell);
    return kind == CELL_KIND_WATER || kind == CELL_KIND_TOWN_WATER;
}

bool IsTownGround(u32 kind)
{
    return kind == CELL_KIND_HOUSE || kind == CELL_KIND_GROUND5 || kind == CELL_KIND_GROUND6 ||
           kind == CELL_KIND_DRYDOCK || kind == CELL_KIND_LIGHTHOUSE || kind == CELL_KIND_FORTRESS;
}

// The centre of the first water cell on a square spiral round the cell
// (legs 1 to 11: up 1, right 2, down 3, left 4, ...), cells off the map
// skipped; false when none.
bool SpiralToWater(i32 cellX, i32 cellY, i32* x, i32* y)
{
    // The clicked cell itself is never tested; the first cell checked is the one above it.
    static const i32 Steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    i32 cx = cellX, cy = cellY;
    for (i32 leg = 1; leg <= SPIRAL_LEGS; ++leg) {
        const i32* d = Steps[(leg - 1) % 4];
        for (i32 step = 0; step < leg; ++step) {
            cx += d[0];
            cy += d[1];
            const MapCell* cell = World_CellAt(cx, cy);
            if (cell && IsWaterKind(*cell)) {
                *x = cx * WORLD_CELL_PIXELS + WORLD_CELL_PIXELS / 2;
                *y = cy * WORLD_CELL_PIXELS + WORLD_CELL_PIXELS / 2;
                return true;
            }
        }
    }
    return false;
}

bool WaterAt(float x, float y)
{
    if (x < 0 || y < 0)
        return false;
    // Negative coordinates are rejected first, so the shift is never applied to a negative value.
    const MapCell* cell = World_CellAt(static_cast<i32>(x) >> 5, static_cast<i32>(y) >> 5);
    return cell && IsWaterKind(*cell);
}

// From (x, y) toward the first selected boat in 8-pixel steps until water
// is met, at most the distance / 8 + 1 steps; false when none is met.
bool MarchToWater(i32* x, i32* y)
{
    // The loop tests steps + 1 points, the start included. For example, a distance of 20 gives
    // steps = 3 and tests 0, 8, 16 and 24 pixels along.
    const BoatRecord* first = FirstSelected();
    if (!first)
        return false;
    Vector2 p{static_cast<float>(*x), static_cast<float>(*y)};
    Vector2 to{static_cast<float>(first->head.x), static_cast<float>(first->head.y)};
    Vector2 u;
    Vector_UnitTo(p, to, &u);
    i32 steps = Nav_Dist(p, to) / MARCH_STEP + 1;
    for (i32 i = 0; i <= steps; ++i) {
        if (WaterAt(p.x, p.y)) {
            *x = static_cast<i32>(p.x);
            *y = static_cast<i32>(p.y);
            return true;
        }
        p.x += u.x * float{MARCH_STEP};
        p.y += u.y * float{MARCH_STEP};
    }
    return false;
}

void ShowClickMarker(i32 x, i32 y)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(SELECT_MARKER_PLANE, &array, &capacity);
    T_PALETTE* palette = Pal_Slot(CURSOR_PALETTE);
    SelectClickMarker.x = x;
    SelectClickMarker.y = y;
    SelectClickMarker.effect = Effect_CreateSimple(array, SELECT_MARKER_PLANE, x, y, CursorSet.clickMarker,
                                                   palette ? palette->PalStart : nullptr, PlayerNation);
    // Counts each marker shown; the effect handle is replaced each time.
    ++SelectClickMarker.shown;
}

void OnBoatClicked(BoatRecord* boat);

} // namespace

// ---------------------------------------------------------------------------
// Selection

void Select_PlayVoice(const BoatRecord* boat)
{
    // The sound depends on the boat's state: moving, idle at a town, or idle elsewhere.
    if (!boat)
        return;
    if (boat->motionState != MOTION_IDLE)
        SndEvent_PlayEffect(1, 2, 0);
    else if (boat->atTown)
        SndEvent_PlayEffect(7, 0, 0);
    else
        SndEvent_PlayEffect(1, 0, 0);
}

// Only a boat shown to the player and not held in a boarding, once, and
// never past the list's end.
void Select_Add(BoatRecord* boat)
{
    if (!boat || !boat->shown || !boat->selectable || IndexInSelection(boat) >= 0 ||
        SelectionList.count >= SELECTION_SIZE)
        return;
    SelectionList.boats[SelectionList.count++] = boat;
    PutMarker(boat, 0);
    // Site buttons are set only when the list goes from empty to one boat; later adds leave them
    // as they are.
    Dash_SetShownBoat(0);
    if (SelectionList.count != 1)
        return;
    Dash_ShowBoatPage();
    if (boat->motionState == MOTION_IDLE && boat->atTown && IsPlayers(boat))
        Dash_SetSiteButtons(boat->placeKind, boat->placeIndex);
    else
        Dash_SetSiteButtons(0, 0);
}

i32 Select_Remove(BoatRecord* boat)
{
    i32 at = IndexInSelection(boat);
    if (at < 0)
        return 0;
    Dash_SetShownBoat(0);
    Select_RemoveMarker(boat);
    Select_RemoveGroupMarker(boat);
    // Shifts the later boats down and nulls the freed last place, keeping the list packed.
    for (i32 i = at; i + 1 < SelectionList.count; ++i)
        SelectionList.boats[i] = SelectionList.boats[i + 1];
    SelectionList.boats[--SelectionList.count] = nullptr;
    // The foreign boat is already out of the list here, so Select_AddSeenMarker does not skip it.
    if (!IsPlayers(boat))
        Select_AddSeenMarker(boat);
    // Keeps current on the same boat where it can. With count 4 and current 2, removing index 1
    // moves current to 1. Removing the current last boat (3) moves it to 2. Removing index 2
    // leaves current 2, now the next boat.
    if (SelectionList.current >= SelectionList.count || SelectionList.current > at)
        SelectionList.current = SelectionList.current > 0 ? SelectionList.current - 1 : 0;
    if (SelectionList.count > 0) {
        BoatRecord* first = SelectionList.boats[0];
        if (Dash_SiteModeAvailable(first)) {
            Dash_DrawGold(first->stock[GOODS_GOLD]);
            Dash_SetMode(DashMode);
        } else {
            Dash_ShowBoatPage();
        }
    } else {
        Dash_SetSiteButtons(0, 0);
        Dash_SetMode(DASH_OVERVIEW);
        Cursor_Set(CURSOR_SELECT);
    }
    return 1;
}

void Select_Clear()
{
    // Only a lone foreign selection gets its seen marker back. It is added after the count is
    // zeroed, so the boat no longer counts as selected.
    BoatRecord* single = SelectionList.count == 1 ? SelectionList.boats[0] : nullptr;
    for (i32 i = 0; i < SelectionList.count; ++i) {
        Select_RemoveMarker(SelectionList.boats[i]);
        Select_RemoveGroupMarker(SelectionList.boats[i]);
        SelectionList.boats[i] = nullptr;
    }
    SelectionList.count = 0;
    SelectionList.current = 0;
    if (single && !IsPlayers(single))
        Select_AddSeenMarker(single);
}

void Select_Only(BoatRecord* boat)
{
    // A click on a held boat leaves the selection as it was.
    if (!boat || !boat->shown || !boat->selectable)
        return;
    Dash_SetShownBoat(0);
    Select_Clear();
    Select_Add(boat);
    Dash_ShowBoatPage();
}

void Select_AllOwn()
{
    Select_Clear();
    i32 voices = 0;
    // Walks the nation's linked list of slots. The step cap ends the walk on a cycle, and the
    // range check ends it on a bad link.
    i32 slot = PlayerNation < BOAT_NATIONS + 1 ? BoatListHead[PlayerNation] : -1;
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        BoatRecord& boat = BoatTable[slot];
        if (boat.head.pick & SPRITE_DRAWN) {
            i32 before = SelectionList.count;
            Select_Add(&boat);
            // Only boats the add actually took count, and only the first two of those play a
            // voice.
            if (SelectionList.count > before && voices++ < 2)
                Select_PlayVoice(&boat);
        }
        slot = boat.nationNext;
    }
    if (SelectionList.count > 0) {
        Dash_SetShownBoat(0);
        Dash_ShowBoatPage();
    }
}

void Select_InBox()
{
    i32 ax = 0, ay = 0, bx = 0, by = 0;
    World_ScreenToWorld(&ax, &ay, MapInputState.pressX, MapInputState.pressY);
    World_ScreenToWorld(&bx, &by, InputState.cursorX, InputState.cursorY);
    // The box runs from the press point to the cursor in world coordinates, in either drag
    // direction.
    i32 x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    auto inside = [&](const BoatRecord& boat) {
        return boat.head.x >= x0 && boat.head.x <= x1 && boat.head.y >= y0 && boat.head.y <= y1 &&
               Alive(&boat) && !InBoarding(&boat);
    };
    i32 taken = 0;
    i32 slot = PlayerNation < BOAT_NATIONS + 1 ? BoatListHead[PlayerNation] : -1;
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        BoatRecord& boat = BoatTable[slot];
        if (inside(boat) && boat.shown) {
            // The old selection is cleared only on the first hit, so an empty box keeps it. taken
            // counts every boat found, even ones Select_Add refuses.
            if (taken == 0)
                Select_Clear();
            Select_Add(&boat);
            if (taken++ < 2)
                Select_PlayVoice(&boat);
        }
        slot = boat.nationNext;
    }
    // With no own boat in the box and nothing selected, the first spotted boat inside the box by
    // slot order is selected instead.
    if (taken == 0 && SelectionList.count == 0) {
        for (i32 s = 0; s < BOAT_SLOTS; ++s) {
            BoatRecord* boat = Boattab_Boat(s);
            if (boat && Alert_BoatState(s) == ALERT_SPOTTED && inside(*boat)) {
                Select_RemoveMarker(boat);
                Select_Add(boat);
                break;
            }
        }
    }
    if (SelectionList.count > 0)
        Dash_ShowBoatPage();
}

i32 Select_Any() { return SelectionList.count > 0; }

i32 Select_IsSingle() { return SelectionList.count == 1; }

i32 Select_IsSelected(const BoatRecord* boat) { return IndexInSelection(boat) >= 0; }

i32 Select_CurrentSeenByPlayer()
{
    if (SelectionList.count <= 0)
        return 0;
    return SeenByPlayer(CurrentSelected()) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Clicks

namespace {

// A first click on a foreign boat fights it broadside, a second one on the
// same target boards it.
void AttackWithSelection(BoatRecord* target)
{
    i32 targetSlot = SlotOf(target);
    // The state of the first selected boat against the target decides the order for every boat: if
    // it is already fighting, this click boards.
    i32 state = Order_FightTargetState(SlotOf(FirstSelected()), targetSlot);
    bool board = state == FIGHT_STATE_FIGHTING;
    for (i32 i = 0; i < SelectionList.count; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        // Foreign boats in the selection get no order.
        if (!IsPlayers(boat))
            continue;
        i32 slot = SlotOf(boat);
        target->hitFlash = 6;
        if (board) {
            Order_PushBehaviour(slot, BEHAVIOUR_GOBOARDING, PRIORITY_PLAYER, 1);
            Order_AppendCommand(slot, targetSlot, 2);
        } else {
            Order_PushBehaviour(slot, BEHAVIOUR_PF, PRIORITY_PLAYER, 1);
            Order_AppendCommand(slot, targetSlot, 4);
        }
        boat->commandMode = 2;
        boat->orderedTarget = targetSlot;
    }
    if (board)
        Cursor_Set(CURSOR_BOARD);
    else
        Cursor_Set(SelectionList.count == 1 ? CURSOR_FIRE + FirstSelected()->ammunition : CURSOR_FIRE);
    Cursor_ResetHoverCache();
}

void OnBoatClicked(BoatRecord* boat)
{
    // Clicking the only selected boat again does nothing.
    if (SelectionList.count == 1 && SelectionList.boats[0] == boat)
        return;
    // With shift held, a boat that is already selected is left as it is.
    bool selected = Select_IsSelected(boat);
    if (InputState.gHeld && !selected) {
        Group_OrderEscort(boat);
    } else if (!InputState.shiftHeld) {
        Select_PlayVoice(boat);
        Select_Only(boat);
    } else if (!selected) {
        Select_Add(boat);
        if (SelectionList.count >= 2)
            Dash_SetMode(DashMode);
    }
}

BoatRecord* HoveredBoat()
{
    // Bits 16 to 23 of the pick id give its kind, and only kind 1 is a boat; the low 16 bits are
    // its slot.
    if (((HoverPickId >> 16) & 0xFF) != 1)
        return nullptr;
    return Boattab_Boat(static_cast<i32>(HoverPickId & 0xFFFF));
}

} // namespace

void Boat_OnClick()
{
    BoatRecord* boat = Boattab_Boat(HoverIndex);
    if (!boat)
        return;
    if (IsPlayers(boat)) {
        OnBoatClicked(boat);
        return;
    }
    // A foreign boat clicked while the player's boat is current is attacked rather than selected.
    BoatRecord* current = CurrentSelected();
    if (SelectionList.count > 0 && IsPlayers(current)) {
        AttackWithSelection(boat);
        return;
    }
    // Otherwise the seen foreign boat is selected, losing its seen marker first.
    if (boat != FirstSelected() && SeenByPlayer(boat) && !InBoarding(boat)) {
        Select_RemoveMarker(boat);
        OnBoatClicked(boat);
    }
}

void Select_OnBoatClick()
{
    if (BoatRecord* boat = Boattab_Boat(HoverIndex))
        OnBoatClicked(boat);
}

void Select_OnMapClick(i32 x, i32 y, i32 nation, i32 mayMove)
{
    BoatRecord* boat = HoveredBoat();
    if (boat) {
        // Any hovered boat ends the click, so a click on a boat never moves the fleet.
        if (boat->nation == nation && !Select_IsSelected(boat)) {
            if (CurrentKey != SELECT_CTRL_KEY)
                Select_Only(boat);
            else
                Select_Add(boat);
        }
        return;
    }
    if (mayMove)
        Group_MoveSelectionTo(x, y);
}

void Group_MoveSelectionTo(i32 x, i32 y)
{
    if (SelectionList.count > 0)
        Group_FormationMove(x, y);
}

// ---------------------------------------------------------------------------
// Group orders

void Group_OrderMove(i32 x, i32 y, u32 cell)
{
    if (SelectionList.count <= 0)
        return;
    // On an unexplored cell, a land click is moved to water. The spiral runs first, then the march
    // from its result back toward the fleet. If the spiral finds nothing, the march starts from
    // the click itself.
    if (!(cell & CELL_EXPLORED)) {
        i32 px = x, py = y;
        if (!IsWaterKind(cell)) {
            SpiralToWater(x >> 5, y >> 5, &px, &py);
            // Nothing on the way back: the clicked point after all.
            if (!MarchToWater(&px, &py)) {
                px = x;
                py = y;
            }
        }
        Group_FormationMove(px, py);
        // The click marker shows the clicked point even when the fleet is sent elsewhere.
        ShowClickMarker(x, y);
        return;
    }
    if (IsWaterKind(cell)) {
        Group_FormationMove(x, y);
        ShowClickMarker(x, y);
        return;
    }
    // Explored land only does something on town ground, without ctrl, and for a town in range.
    i32 town = static_cast<i32>(Cell_Id(cell));
    if (IsTownGround(Cell_Kind(cell)) && !InputState.ctrlHeld && town < MapTownCount)
        Group_OrderGotoTown(town);
}

i32 Group_FormationPoint(i32 columns, i32 k, i32 x, i32 y, i32 h, i32 strict, i32* outX, i32* outY)
{
    // across is a quarter turn of the 16 headings and behind is a half turn. For example, with 3
    // columns, point k = 4 sits one spacing across and one row behind.
    if (columns <= 0)
        columns = 1;
    Vector2 across, behind;
    Heading_UnitVector((h + 4) & 15, &across);
    Heading_UnitVector((h - 8) & 15, &behind);
    float column = static_cast<float>(k % columns * FORMATION_SPACING);
    float row = static_cast<float>(k / columns * FORMATION_SPACING);
    i32 px = static_cast<i32>(x + column * across.x + row * behind.x);
    i32 py = static_cast<i32>(y + column * across.y + row * behind.y);
    *outX = px;
    *outY = py;
    if (!World_InNavBounds({static_cast<float>(px), static_cast<float>(py)}))
        return 0;
    if (!strict)
        return 1;
    const MapCell* cell = px < 0 || py < 0 ? nullptr : World_CellAt(px >> 5, py >> 5);
    // Strict mode takes open water or coast, never inland cells.
    return cell && (!(*cell & CELL_LAND) || (*cell & CELL_COAST)) ? 1 : 0;
}

void Group_FormationMove(i32 x, i32 y)
{
    i32 count = SelectionList.count;
    if (count <= 0)
        return;
    // floor(sqrt(count) + 1) columns: 1 boat gives 2, 4 boats give 3, 9 boats give 4.
    i32 columns = static_cast<i32>(std::floor(std::sqrt(static_cast<double>(count)) + 1));
    // Forward is the way from the fleet to the click, so columns lie across
    // the course and rows behind.
    float sumX = 0, sumY = 0;
    for (i32 i = 0; i < count; ++i) {
        sumX += SelectionList.boats[i]->head.x;
        sumY += SelectionList.boats[i]->head.y;
    }
    Vector2 course{x - sumX / count, y - sumY / count};
    i32 h = course.x == 0 && course.y == 0 ? 0 : Heading_FromVector(course);

    Vector2 points[SELECTION_SIZE];
    i32 kept = 0, k = 0, turns = 0;
    while (kept < count) {
        i32 px = 0, py = 0;
        if (Group_FormationPoint(columns, k, x, y, h, 1, &px, &py)) {
            points[kept++] = {static_cast<float>(px), static_cast<float>(py)};
            ++k;
            continue;
        }
        // A refused point skips ahead by FORMATION_REFUSED_STEP. Past FORMATION_TURN_AFTER, the
        // grid turns a quarter and is rebuilt from nothing.
        k += FORMATION_REFUSED_STEP;
        if (k > FORMATION_TURN_AFTER) {
            if (turns++ == FORMATION_TURNS)
                return;   // no room in any direction: no boat moves
            h = (h + 4) & 15;
            k = 0;
            kept = 0;
        }
    }

    // Boats are gathered by slot, not by list order. Both boats and points are then sorted by y
    // then x, so the topmost boat gets the topmost point.
    BoatRecord* boats[SELECTION_SIZE];
    i32 n = 0;
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot)
        if (Select_IsSelected(&BoatTable[slot]))
            boats[n++] = &BoatTable[slot];
    std::stable_sort(boats, boats + n, [](const BoatRecord* a, const BoatRecord* b) {
        return a->head.y != b->head.y ? a->head.y < b->head.y : a->head.x < b->head.x;
    });
    std::stable_sort(points, points + kept, ByPosition);
    for (i32 i = 0; i < n && i < kept; ++i)
        PushMoveOrder(boats[i], static_cast<i32>(points[i].x), static_cast<i32>(points[i].y));
}

void Group_SendBoatToTown(BoatRecord* boat, i32 town)
{
    i32 slot = SlotOf(boat);
    // A refused behaviour leaves the boat's orders untouched.
    if (slot < 0 || !Order_PushBehaviour(slot, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, 2))
        return;
    Order_AppendSimple(slot, ORDER_GOTOTOWN, ORDER_UNTIL_FINISHED, town);
    Order_AppendSimple(slot, ORDER_WAIT, ORDER_UNTIL_FINISHED, 200);
    i32 hx = 0, hy = 0;
    // The guard point is a random harbour point of that town, not the town's id.
    Town_RandomHarbourPoint(town, &hx, &hy);
    Order_SetGuardPoint(boat, hx, hy);
}

void Group_OrderGotoTown(i32 town)
{
    for (i32 i = 0; i < SelectionList.count; ++i)
        Group_SendBoatToTown(SelectionList.boats[i], town);
}

void Group_OrderEscort(BoatRecord* target)
{
    i32 targetSlot = SlotOf(target);
    if (targetSlot < 0)
        return;
    for (i32 i = 0; i < SelectionList.count; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        i32 slot = SlotOf(boat);
        // The target itself and foreign boats are skipped, so a boat never escorts itself.
        if (!IsPlayers(boat) || slot < 0 || boat == target)
            continue;
        if (!Order_PushBehaviour(slot, BEHAVIOUR_ESCORT, PRIORITY_ESCORT, 1))
            continue;
        BoatOrder order = {};
        order.kind = ORDER_ESCORT;
        order.duration = ORDER_UNTIL_FINISHED;
        order.target = targetSlot;
        order.targetY = static_cast<i32>(target->head.owner);
        order.spare = targetSlot;
        Order_Append(slot, &order);
        boat->orderedTarget = -1;
        // guardX holds the escorted slot for escort orders.
        boat->guardX = targetSlot;
    }
}

// ---------------------------------------------------------------------------
// Groups

i32 Select_GroupOf(i32 slot)
{
    if (slot < 0 || slot >= BOAT_SLOTS)
        return -1;
    for (i32 g = 0; g < SELECTION_GROUPS; ++g)
        if (InGroup(g, slot))
            return g;
    return -1;
}

void Select_StoreGroup(i32 g)
{
    if (!IsGroup(g))
        return;
    // Empties the group first, removing each old member's group marker.
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot)
        if (InGroup(g, slot))
            LeaveGroups(slot);
    for (i32 i = 0; i < SelectionList.count; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        i32 slot = SlotOf(boat);
        if (slot < 0)
            continue;
        // A selected boat leaves any other group before joining this one.
        LeaveGroups(slot);
        SelectionGroups.masks[g][GroupWord(slot)] |= GroupBit(slot);
        Select_AddGroupMarker(boat, g);
    }
}

void Select_RecallGroup(i32 g)
{
    // An empty group leaves the selection as it was.
    if (!IsGroup(g) || (SelectionGroups.masks[g][0] == 0 && SelectionGroups.masks[g][1] == 0))
        return;
    if (SelectionGroups.clearBeforeRecall)
        Select_Clear();
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        BoatRecord* boat = Boattab_Boat(slot);
        if (!boat || !InGroup(g, slot) || !boat->shown)
            continue;
        Select_Add(boat);
        // A group marker is added only to boats the add took.
        if (Select_IsSelected(boat))
            Select_AddGroupMarker(boat, g);
    }
    if (SelectionList.count >= 2)
        Dash_SetMode(DashMode);
    Cursor_ResetHoverCache();
}

void Select_AddGroup(i32 g)
{
    // Turns clearing off so the group is appended, then sets it back to 1 whatever it was before.
    SelectionGroups.clearBeforeRecall = 0;
    Select_RecallGroup(g);
    SelectionGroups.clearBeforeRecall = 1;
}

void Select_JumpToGroup(i32 g)
{
    if (!IsGroup(g))
        return;
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot)
        if (InGroup(g, slot) && Boattab_Boat(slot)) {
            View_ShowObject(0, slot);
            return;
        }
}

void Select_ForgetBoat(i32 slot)
{
    if (slot >= 0 && slot < BOAT_SLOTS)
        LeaveGroups(slot);
}

void Select_ClearGroups()
{
    std::memset(SelectionGroups.masks, 0, sizeof SelectionGroups.masks);
    SelectionGroups.clearBeforeRecall = 1;
}

void Input_OnDigitKey(u32 code)
{
    if (code < '0' || code > '9')
        return;
    i32 g = static_cast<i32>(code - '0');
    if (InputState.ctrlHeld) {
        // A group is stored only while the player's own boat leads the selection.
        if (IsPlayers(FirstSelected()))
            Select_StoreGroup(g);
    } else if (InputState.altHeld) {
        Select_JumpToGroup(g);
        Select_RecallGroup(g);
    } else if (InputState.shiftHeld) {
        Select_AddGroup(g);
    } else {
        Select_RecallGroup(g);
    }
}

// ---------------------------------------------------------------------------
// Markers

void Select_LoadCursors()
{
    // Freeing first removes the old marker entries and frames, so loading again leaves no stale
    // entry.
    Select_FreeCursors();
    SelectAnim.frames = Anm_Load(Path_InData("Cursors\\Select.anm"));
    SelectAnim.count = CountFrames(SelectAnim.frames);
    GroupAnim.frames = Anm_Load(Path_InData("Cursors\\Groups.anm"));
    GroupAnim.count = CountFrames(GroupAnim.frames);
}

// The markers' entries go with their pictures, so none is drawn from freed
// frames; the sea-game enter puts the selected boats' markers back.
void Select_FreeCursors()
{
    for (BoatRecord& boat : BoatTable) {
        RemoveEntry(SELECT_MARKER_PLANE, &boat.selectionMarker);
        RemoveEntry(SELECT_GROUP_PLANE, &boat.groupMarker);
    }
    for (MarkerAnim* anim : {&SelectAnim, &GroupAnim}) {
        if (anim->frames)
            Anm_Free(&anim->frames);
        anim->count = 0;
    }
}

// Also the group marker of a selected boat that has a group, for the
// sea-game enter.
void Select_AddMarker(BoatRecord* boat)
{
    if (!boat)
        return;
    // The selection frame is put in whether or not the boat is selected.
    PutMarker(boat, 0);
    i32 g = Select_GroupOf(SlotOf(boat));
    if (g >= 0 && Select_IsSelected(boat))
        Select_AddGroupMarker(boat, g);
}

void Select_RemoveMarker(BoatRecord* boat)
{
    if (SlotOf(boat) >= 0)
        RemoveEntry(SELECT_MARKER_PLANE, &boat->selectionMarker);
}

// A foreign boat the player's nation sees; a selected one keeps its marker.
void Select_AddSeenMarker(BoatRecord* boat)
{
    if (!boat || IsPlayers(boat) || Select_IsSelected(boat) || !SeenByPlayer(boat))
        return;
    PutMarker(boat, SELECT_MARKER_SET - 1);
}

void Select_MarkerFollow(BoatRecord* boat)
{
    if (SlotOf(boat) < 0)
        return;
    if (DisplayEntry* entry = EntryOf(SELECT_MARKER_PLANE, boat->selectionMarker)) {
        // Picks the frame for the boat's heading half: the selection frame if selected, the seen
        // frame otherwise.
        i32 offset = Select_IsSelected(boat) ? 0 : SELECT_MARKER_SET - 1;
        entry->frame = FrameOf(SelectAnim, MarkerBase(boat) + offset);
    }
    i32 g = Select_GroupOf(SlotOf(boat));
    // A group marker is changed only while the boat still has a group.
    if (DisplayEntry* entry = EntryOf(SELECT_GROUP_PLANE, boat->groupMarker); entry && g >= 0)
        entry->frame = FrameOf(GroupAnim, HeadingHalf(boat) * SELECTION_GROUPS + g);
}

void Select_AddGroupMarker(BoatRecord* boat, i32 g)
{
    if (SlotOf(boat) < 0 || !IsGroup(g))
        return;
    RemoveEntry(SELECT_GROUP_PLANE, &boat->groupMarker);
    boat->groupMarker = InsertEntry(SELECT_GROUP_PLANE,
                                    FrameOf(GroupAnim, HeadingHalf(boat) * SELECTION_GROUPS + g),
                                    GroupColours(), boat);
}

void Select_RemoveGroupMarker(BoatRecord* boat)
{
    if (SlotOf(boat) >= 0)
        RemoveEntry(SELECT_GROUP_PLANE, &boat->groupMarker);
}

void Select_ShowSeenMarkers()
{
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        BoatRecord* boat = Boattab_Boat(slot);
        if (!boat || IsPlayers(boat) || !SeenByPlayer(boat))
            continue;
        boat->shown = 1;
        Select_AddSeenMarker(boat);
    }
}

void Select_HideSeenMarkers()
{
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        BoatRecord* boat = Boattab_Boat(slot);
        if (!boat || IsPlayers(boat) || !SeenByPlayer(boat))
            continue;
        boat->shown = 0;
        Select_RemoveMarker(boat);
    }
}

namespace {

void RecolourBars(const BoatRecord* boat, u16* colours)
{
    // An invalid type gives each full value 0, and a negative gauge level leaves that bar's colour
    // as it was.
    const BoatTypeLimits* limits = BoatType_IsValid(boat->type) ? &BoatLimits[boat->type] : nullptr;
    const BoatTypeRecord* type = BoatType_IsValid(boat->type) ? &BoatTypes[boat->type] : nullptr;
    const i32 values[SELECT_BARS] = {boat->hull, boat->sails, boat->stock[GOODS_MEN], boat->morale};
    const i32 full[SELECT_BARS] = {limits ? limits->hull : 0, limits ? limits->sails : 0,
                                   type ? type->capacity[GOODS_MEN] : 0, SELECT_FULL_MORALE};
    for (i32 bar = 0; bar < SELECT_BARS; ++bar) {
        i32 level = Gauge_Level(values[bar], 0, full[bar]);
        if (level >= 0)
            colours[SELECT_BAR_FIRST + bar] = BarColours[level];
    }
}

void DrawSelectionMarker(BoatRecord* boat)
{
    i32 slot = SlotOf(boat);
    DisplayEntry* entry = slot < 0 ? nullptr : EntryOf(SELECT_MARKER_PLANE, boat->selectionMarker);
    if (!entry)
        return;
    RecolourBars(boat, MarkerColours[slot]);
    i32 base = MarkerBase(boat), offset = 0;
    bool seen = SeenByPlayer(boat);
    // Flagships use frame 2, switching to frame 4 in alternate 32-frame spans while seen. Other
    // seen boats use frame 4, and the rest frame 0.
    if (boat->flagship)
        offset = seen && (FrameCounter & 32) == 0 ? 4 : 2;   // blinks while seen
    else if (seen)
        offset = 4;
    // The frame is switched only for this draw and then set back to the base.
    entry->frame = FrameOf(SelectAnim, base + offset);
    PsListe_Draw(entry, 1, 0);
    entry->frame = FrameOf(SelectAnim, base);
}

void DrawObjectiveMarkers()
{
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        // One mask bit per slot, 32 slots to a word.
        if (!((ObjectiveTargetMask[slot >> 5] >> (slot & 31)) & 1))
            continue;
        BoatRecord* boat = Boattab_Boat(slot);
        DisplayEntry* entry = boat ? EntryOf(SELECT_OBJECTIVE_PLANE, boat->objectiveMarker) : nullptr;
        if (!entry)
            continue;
        // A fade level of 30 and up draws at full strength, levels 1 to 29 draw faded, and 0 is
        // not drawn.
        i32 level = static_cast<i32>(boat->head.fade & SPRITE_FADE_MASK);
        if (level >= 30)
            PsListe_Draw(entry, 1, 0);
        else if (level > 0)
            PsListe_DrawFaded(entry, PSLISTE_MAX_OPACITY - level, 1);
    }
}

} // namespace

void Select_UpdateMarkers()
{
    for (i32 i = 0; i < SelectionList.count; ++i)
        DrawSelectionMarker(SelectionList.boats[i]);
    // Objective markers are drawn only in alternate 16-frame spans, so they blink.
    if ((FrameCounter & 16) == 0)
        DrawObjectiveMarkers();
}

AnmFrame* Select_ObjectiveMarkerFrame() { return FrameOf(SelectAnim, 0); }

const u16* Select_MarkerColours(i32 slot)
{
    return slot >= 0 && slot < BOAT_SLOTS ? MarkerColours[slot] : nullptr;
}

