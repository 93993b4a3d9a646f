// The sea game's mouse and keys, driven through the input queues on a small
// open-sea map with hand-linked boats and towns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boarding/abolay.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/cursor.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/ssliste.h"
#include "game/app.h"
#include "interface/mapinput.h"
#include "sea/boattab.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/view.h"
#include "sea/world.h"

namespace {

// Counts handler calls by pick kind; only slot 0 and PICK_PANEL get spies.
i32 Clicks[CLICK_HANDLER_SLOTS];
void SeaSpy() { ++Clicks[0]; }
void PanelSpy() { ++Clicks[PICK_PANEL]; }

// Each test gets a 64 by 64 open-sea map, an empty boat table and town list, and empty input
// queues with the cursor at (300, 300). The real click handlers are installed with spies in two
// slots, and every cursor id has a frame. TearDown puts back the globals other tests share.
class MapInputTest : public testing::Test {
protected:
    AnmFrame frames[CURSOR_IDS] = {};
    DisplayEntry entry = {};
    std::vector<MapCell> grid;
    std::vector<i32> rows;
    u8 savedPlayer = PlayerNation;

    void SetUp() override
    {
        MapWidth = MapHeight = 64;
        // Every cell is explored water of the sea section, so any point of the map is open sea.
        grid.assign(64 * 64, CELL_EXPLORED | CELL_KIND_WATER | CELL_SEA_SECTION);
        rows.resize(64);
        // Row y starts at cell y * 64, so cell (19, 19) is 19 * 64 + 19, the index the building
        // test writes.
        for (i32 y = 0; y < 64; ++y)
            rows[y] = y * 64;
        MapGrid = grid.data();
        MapRowTable = rows.data();
        MapPixelWidth = MapPixelHeight = 64 * WORLD_CELL_PIXELS;
        // Scroll at (10, 10) with no offsets and no followed sprite leaves room to scroll either
        // way.
        ViewState = {10, 10, 0, 0, nullptr};
        Boattab_Init();
        PlayerNation = 2;
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        // -1 marks each owner's town list as empty.
        for (i32& head : TownOwnerHead)
            head = -1;
        Select_Clear();
        Input_EmptyQueue(&MouseQueue);
        Input_EmptyQueue(&KeyQueue);
        InputState = {};
        InputState.cursorX = InputState.cursorY = 300;
        MapInputState = {};
        HoverPickId = 0;
        OwnBoatCursor = OwnTownCursor = -1;
        DisplaySwitches.ambient = 1;
        // The real table is built first and two slots are then overwritten, so the spies are not
        // lost.
        MapInput_InitClickHandlers();
        ClickHandlerTable[0] = SeaSpy;
        ClickHandlerTable[PICK_PANEL] = PanelSpy;
        std::memset(Clicks, 0, sizeof Clicks);
        // Every id gets a frame so Cursor_Set finds one; the tests start from CURSOR_SAIL.
        for (i32 id = 0; id < CURSOR_IDS; ++id)
            CursorSet.anims[id] = &frames[id];
        CursorSet.entry = &entry;
        Cursor_Set(CURSOR_SAIL);
    }

    void TearDown() override
    {
        Select_Clear();
        Boattab_Init();
        CursorSet = {};
        MapGrid = nullptr;
        MapRowTable = nullptr;
        MapWidth = MapHeight = MapPixelWidth = MapPixelHeight = 0;
        ViewState = {};
        MapTownCount = 0;
        PlayerNation = savedPlayer;
        ShipLabelMode = SHIP_LABELS_NAMES;
        DisplaySwitches.ambient = 1;
        ObjF1Pressed = 0;
        // Pacing goes back to its start so the speed keys' checks compare with PACE_PERCENT_START.
        FramePacing = {FRAME_PERIOD_MS, PACE_PERCENT_START, 0};
        InputState = {};
    }

    // A live boat at the head of its nation's list.
    BoatRecord* AddBoat(i32 slot, i32 nation, i32 x = 640, i32 y = 640)
    {
        BoatRecord& boat = BoatTable[slot];
        boat = {};
        boat.type = 0;
        boat.nation = static_cast<u8>(nation);
        boat.shown = 1;
        boat.selectable = 1;
        boat.head.x = x;
        boat.head.y = y;
        // Inserted at the head of the nation's two-way list, with the old head's prev pointing
        // here, so boats added as 7, 5, 2 are listed 2, 5, 7.
        boat.nationPrev = -1;
        boat.nationNext = BoatListHead[nation];
        if (boat.nationNext >= 0)
            BoatTable[boat.nationNext].nationPrev = slot;
        BoatListHead[nation] = slot;
        return &boat;
    }

    void AddTown(i32 town, i32 owner, i32 x, i32 y)
    {
        // The town count grows to cover the new id, so towns added out of order all count.
        if (MapTownCount <= town)
            MapTownCount = town + 1;
        TownTable[town].x = x;
        TownTable[town].y = y;
        Town_LinkToOwner(town, owner);
    }

    void Mouse(std::initializer_list<u32> codes)
    {
        for (u32 code : codes)
            Input_QueuePut(&MouseQueue, code);
    }
    void Key(u32 code) { Input_QueuePut(&KeyQueue, code); }
    void Frame() { MapInput_Update(); }
    // The pick id packs the kind above PICK_KIND_SHIFT and the index below it.
    void Hover(u32 kind, u32 index = 0) { HoverPickId = kind << PICK_KIND_SHIFT | index; }
    void MoveTo(i32 x, i32 y)
    {
        InputState.cursorX = x;
        InputState.cursorY = y;
    }
    i32 Cursor() const { return CursorSet.current; }
};

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
    const char* name;
    u32 code;
    // Checks the player's boat and the foreign one after the key's frame.
    void (*check)(const BoatRecord& shown, const BoatRecord& foreign);
};

// Space arms both batteries at range 128.
void BothSidesAt128(const BoatRecord& b, const BoatRecord&)
{
    EXPECT_EQ(b.leftRange, 128);
    EXPECT_EQ(b.rightRange, 128);
    EXPECT_EQ(b.leftBattery, 1u);
    EXPECT_EQ(b.rightBattery, 1u);
}
void LeftAt128(const BoatRecord& b, const BoatRecord&)
{
    EXPECT_EQ(b.leftRange, 128);
    EXPECT_EQ(b.rightRange, 5);
    EXPECT_EQ(b.leftBattery, 1u);
    EXPECT_EQ(b.rightBattery, 0u);
}
void RightAt128(const BoatRecord& b, const BoatRecord&)
{
    EXPECT_EQ(b.rightRange, 128);
    EXPECT_EQ(b.leftRange, 5);
    EXPECT_EQ(b.rightBattery, 1u);
    EXPECT_EQ(b.leftBattery, 0u);
}
// Z arms the left battery but keeps the range 5 the case set, and turns the right battery off.
void LeftAtItsRange(const BoatRecord& b, const BoatRecord&)
{
    EXPECT_EQ(b.leftRange, 5);
    EXPECT_EQ(b.leftBattery, 1u);
    EXPECT_EQ(b.rightBattery, 0u);
}
void F1Flag(const BoatRecord&, const BoatRecord&) { EXPECT_EQ(ObjF1Pressed, 1); }
// Everything as the case set it: left range 5, right battery on and only the foreign boat's flag
// set. Both boats stay selected, and the display and pacing globals keep their TearDown values.
void NothingChanged(const BoatRecord& b, const BoatRecord& f)
{
    EXPECT_EQ(b.leftRange, 5);
    EXPECT_EQ(b.leftBattery, 0u);
    EXPECT_EQ(b.rightBattery, 1u);
    EXPECT_EQ(b.autoFight[1], 0u);
    EXPECT_EQ(f.autoFight[1], 1u);
    EXPECT_EQ(ObjF1Pressed, 0);
    EXPECT_EQ(ShipLabelMode, SHIP_LABELS_NAMES);
    EXPECT_EQ(DisplaySwitches.ambient, 1);
    EXPECT_EQ(FramePacing.percent, PACE_PERCENT_START);
    EXPECT_EQ(SelectionList.count, 2);
}
void DetailsOff(const BoatRecord&, const BoatRecord&) { EXPECT_EQ(DisplaySwitches.ambient, 0); }
void NextLabels(const BoatRecord&, const BoatRecord&)
{
    EXPECT_EQ(ShipLabelMode, SHIP_LABELS_CREWS);
}
// Only the player's selected boats change their flag.
void OwnAutoFight(const BoatRecord& b, const BoatRecord& f)
{
    EXPECT_EQ(b.autoFight[1], 1u);
    EXPECT_EQ(f.autoFight[1], 1u);
}
// Slower pacing means a larger percent.
void Slower(const BoatRecord&, const BoatRecord&)
{
    EXPECT_GT(FramePacing.percent, PACE_PERCENT_START);
}
void Faster(const BoatRecord&, const BoatRecord&)
{
    EXPECT_LT(FramePacing.percent, PACE_PERCENT_START);
}

TEST_F(MapInputTest, KeyRowsAndTheirAliases)
{
    // The numeric codes are aliases; each row expects the same check as the letter it names.
    const KeyCase cases[] = {
        {"Space", ' ', BothSidesAt128},
        {"W", 'W', LeftAt128},
        {"F8 is w", 119, LeftAt128},
        {"X", 'X', RightAt128},
        {"F9 is x", 120, RightAt128},
        {"Z keeps the range", 'Z', LeftAtItsRange},
        {"F11 is z", 122, LeftAtItsRange},
        {"F1", 112, F1Flag},
        {"F2 does nothing", 113, NothingChanged},
        {"F3 is no digit", 114, NothingChanged},
        {"D", 'd', DetailsOff},
        {"I", 'I', NextLabels},
        {"H", 'h', OwnAutoFight},
        {"Insert is -", 45, Slower},
        {"+", '+', Faster},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both boats are rebuilt and selected for each case, the player's first.
        BoatRecord* own = AddBoat(3, PlayerNation);
        BoatRecord* foreign = AddBoat(9, 1);
        own->leftRange = own->rightRange = 5;
        own->rightBattery = 1;
        foreign->autoFight[1] = 1;
        Select_Clear();
        Select_Add(own);
        Select_Add(foreign);
        Key(c.code);
        Frame();
        c.check(*own, *foreign);
        // The fixture is torn down and set up again between cases so no key's effect leaks into
        // the next.
        TearDown();
        SetUp();
    }
}

TEST_F(MapInputTest, BroadsidesNeedTheShownBoatToBeOwn)
{
    BoatRecord* foreign = AddBoat(9, 1);
    Select_Add(foreign);
    Key(' ');
    Frame();
    // With only a foreign boat selected, Space leaves its battery and range at 0.
    EXPECT_EQ(foreign->leftBattery, 0u);
    EXPECT_EQ(foreign->leftRange, 0);
}

TEST_F(MapInputTest, LabelLevelsWrapAfterTwo)
{
    // The level steps 2, 0, 1, wrapping to 0 after 2.
    for (i32 want : {2, 0, 1}) {
        Key('i');
        Frame();
        EXPECT_EQ(ShipLabelMode, want);
    }
}

TEST_F(MapInputTest, OwnBoatsCycleForwardAndBack)
{
    AddBoat(7, PlayerNation, 2000, 1200);
    AddBoat(5, PlayerNation, 1200, 900);
    AddBoat(1, 1);
    AddBoat(2, PlayerNation, 700, 1500);   // the list: 2, 5, 7
    Key('b');
    Frame();
    // 'b' starts at the head of the list and selects that boat alone.
    EXPECT_EQ(OwnBoatCursor, 2);
    EXPECT_TRUE(Select_IsSingle() && SelectionList.boats[0] == &BoatTable[2]);
    Key('b');
    Frame();
    EXPECT_EQ(OwnBoatCursor, 5);
    // 'B' steps back along the list.
    Key('B');
    Frame();
    EXPECT_EQ(OwnBoatCursor, 2);
    Key('B');   // from the head to the last
    Frame();
    EXPECT_EQ(OwnBoatCursor, 7);
    Key('b');   // from the last to the head
    Frame();
    EXPECT_EQ(OwnBoatCursor, 2);

    // A cursor on a boat that left the player's nation starts at the head.
    BoatTable[5].nation = 1;
    OwnBoatCursor = 5;
    Key('B');
    Frame();
    EXPECT_EQ(OwnBoatCursor, 2);
    // BOAT_FREE_TYPE marks slot 7 as free.
    BoatTable[7].type = BOAT_FREE_TYPE;
    OwnBoatCursor = 7;
    Key('b');
    Frame();
    EXPECT_EQ(OwnBoatCursor, 2);
}

TEST_F(MapInputTest, SmallBRecentresOnTheOnlySelectedBoatCapitalBDoesNot)
{
    AddBoat(4, PlayerNation, 1500, 1100);
    Key('b');
    Frame();
    // The view after the first 'b'; after scrolling away, a second 'b' must bring it back.
    ViewStateRecord centred = ViewState;
    ViewState.scrollX = ViewState.scrollY = 20;
    Key('b');
    Frame();
    EXPECT_EQ(ViewState.scrollX, centred.scrollX);
    EXPECT_EQ(ViewState.scrollY, centred.scrollY);
    ViewState.scrollX = ViewState.scrollY = 20;
    Key('B');
    Frame();
    EXPECT_EQ(ViewState.scrollX, 20);
    EXPECT_EQ(ViewState.scrollY, 20);
    EXPECT_TRUE(Select_IsSingle());
}

TEST_F(MapInputTest, FlagshipKeyFindsTheFlagship)
{
    // 'c' goes to the flagship in slot 6, though slot 3 heads the list.
    AddBoat(6, PlayerNation)->flagship = 1;
    AddBoat(3, PlayerNation);
    Key('c');
    Frame();
    EXPECT_EQ(OwnBoatCursor, 6);
}

TEST_F(MapInputTest, OwnTownsCycleAndWrap)
{
    AddTown(4, PlayerNation, 40, 10);
    // Town 1 belongs to nation 1, so the player's towns are 0, 2 and 4.
    AddTown(1, 1, 10, 10);
    AddTown(2, PlayerNation, 20, 30);
    AddTown(0, PlayerNation, 5, 5);   // the list: 0, 2, 4
    Key('t');
    Frame();
    EXPECT_EQ(OwnTownCursor, 0);
    Key('T');   // from the head to the last
    Frame();
    EXPECT_EQ(OwnTownCursor, 4);
    Key('T');
    Frame();
    EXPECT_EQ(OwnTownCursor, 2);
    // F5 acts as 't', moving from 2 on to 4, so the next 't' wraps to 0.
    Key(116);   // F5 is 't'
    Frame();
    Key('t');   // from the last back to the head
    Frame();
    EXPECT_EQ(OwnTownCursor, 0);

    // A town the player lost, or one beyond this map's towns, starts again.
    OwnTownCursor = 1;
    Key('t');
    Frame();
    EXPECT_EQ(OwnTownCursor, 0);
    // Town 20 is owned by the player but lies past MapTownCount, which is 5 here.
    TownTable[20].owner = PlayerNation;
    OwnTownCursor = 20;
    Key('T');
    Frame();
    EXPECT_EQ(OwnTownCursor, 0);
}

TEST_F(MapInputTest, OneKeyPerFrame)
{
    Key('i');
    // Two keys are queued, and one is handled per frame.
    Key('i');
    Frame();
    EXPECT_EQ(ShipLabelMode, SHIP_LABELS_CREWS);
    Frame();
    EXPECT_EQ(ShipLabelMode, SHIP_LABELS_NONE);
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(MapInputTest, OneMouseCodePerFrameMovesSkipped)
{
    // The moves do not use up a frame: the first frame reaches the press and the second the
    // release, which gives the click.
    Mouse({MOUSE_MOVED, MOUSE_MOVED, MOUSE_LEFT_DOWN, MOUSE_MOVED, MOUSE_LEFT_UP});
    Frame();
    EXPECT_EQ(MapInputState.pressed, 1);
    EXPECT_EQ(Clicks[0], 0);
    Frame();
    EXPECT_EQ(Clicks[0], 1);
    EXPECT_EQ(MapInputState.pressed, 0);
}

TEST_F(MapInputTest, BoxOpensBeyondTenPixelsOnBothAxes)
{
    MoveTo(100, 100);
    Mouse({MOUSE_LEFT_DOWN});
    Frame();
    // From the press at (100, 100), a move of 11 on one axis but 10 on the other opens no box;
    // (89, 89) is 11 on both.
    for (auto [x, y] : {std::pair{111, 110}, std::pair{110, 111}}) {
        MoveTo(x, y);
        Frame();
        EXPECT_EQ(MapInput_IsDragging(), 0) << x << "," << y;
        EXPECT_EQ(Cursor(), CURSOR_SAIL);
    }
    MoveTo(89, 89);
    Frame();
    EXPECT_EQ(MapInput_IsDragging(), 1);
    EXPECT_EQ(Cursor(), CURSOR_SELECT);
    // Released inside the map: the box selects, no click is given.
    Mouse({MOUSE_LEFT_UP});
    Frame();
    EXPECT_EQ(MapInput_IsDragging(), 0);
    EXPECT_EQ(MapInputState.pressed, 0);
    EXPECT_EQ(Clicks[0], 0);
}

TEST_F(MapInputTest, LeavingTheMapClosesTheBoxAndSwallowsTheRelease)
{
    MoveTo(100, 100);
    Mouse({MOUSE_LEFT_DOWN});
    Frame();
    MoveTo(200, 200);
    Frame();
    ASSERT_EQ(MapInput_IsDragging(), 1);
    // At x 605 the cursor has left the map. The box closes, the press is dropped and the next
    // release is swallowed, so releasing back on the map gives no click.
    MoveTo(605, 200);
    Frame();
    EXPECT_EQ(MapInput_IsDragging(), 0);
    EXPECT_EQ(MapInputState.pressed, 0);
    EXPECT_EQ(MapInputState.swallowRelease, 1);
    MoveTo(300, 300);
    Mouse({MOUSE_LEFT_UP});
    Frame();
    EXPECT_EQ(MapInputState.swallowRelease, 0);
    EXPECT_EQ(Clicks[0], 0);
}

TEST_F(MapInputTest, ReleaseOverThePanelGoesToTheDashboard)
{
    Hover(PICK_PANEL);
    MoveTo(700, 300);
    // A press and release over the panel go to the dashboard and leave no press pending.
    Mouse({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP});
    Frame();
    Frame();
    EXPECT_EQ(Clicks[PICK_PANEL], 0);   // whatever the table holds for the panel
    EXPECT_EQ(MapInputState.pressed, 0);

    // A press on the map released over the panel leaves no press behind
    // that a later move could open a box from.
    Hover(0);
    MoveTo(300, 300);
    Mouse({MOUSE_LEFT_DOWN});
    Frame();
    Hover(PICK_PANEL);
    MoveTo(700, 305);
    Mouse({MOUSE_LEFT_UP});
    Frame();
    EXPECT_EQ(MapInputState.pressed, 0);
    Hover(0);
    MoveTo(400, 400);
    Frame();
    EXPECT_EQ(MapInput_IsDragging(), 0);
    EXPECT_EQ(Clicks[0], 0);
}

TEST_F(MapInputTest, RightClickCancelsTheSelection)
{
    Select_Add(AddBoat(3, PlayerNation));
    Select_Add(AddBoat(4, PlayerNation));
    // A right press clears the whole selection and shows the select cursor.
    Mouse({MOUSE_RIGHT_DOWN});
    Frame();
    EXPECT_EQ(SelectionList.count, 0);
    EXPECT_EQ(Cursor(), CURSOR_SELECT);

    // Nothing under the cursor at all (the hover was reset): no click.
    Select_Add(&BoatTable[3]);
    HoverPickId = 0xFFFFFFFFu;
    Mouse({MOUSE_RIGHT_DOWN});
    Frame();
    // With no pick under the cursor, the right press leaves the one boat selected.
    EXPECT_EQ(SelectionList.count, 1);
}

TEST_F(MapInputTest, PickKindsPastTheTableHaveNoHandler)
{
    // Kinds beyond the handler table call nothing, neither a slot of their own nor slot 0.
    for (u32 kind : {33u, 0x40u, 0xFEu}) {
        Hover(kind);
        Mouse({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP});
        Frame();
        Frame();
    }
    EXPECT_EQ(Clicks[0], 0);
}

// A house's picture covers the town's ground, where the cursor offers the
// town: with an own boat selected, a click on it sends the boat there; with
// nothing selected, it picks out the building.
TEST_F(MapInputTest, AClickOnATownsBuildingSendsTheSelectionToTheTown)
{
    // Town 1 at (15, 15) belongs to the player, and cell (19, 19) holds a house carrying town id
    // 1.
    AddTown(1, PlayerNation, 15, 15);
    grid[19 * 64 + 19] = Cell_WithId(CELL_EXPLORED | CELL_LAND | CELL_KIND_HOUSE, 1);
    BoatRecord* boat = AddBoat(3, PlayerNation);
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "a boat selected" : "nothing selected");
        Select_Clear();
        Building_Deselect();
        if (selected)
            Select_Add(boat);
        Hover(PICK_BUILDING, 1);   // the cursor at (300, 300): map cell (19, 19)
        Mouse({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP});
        Frame();
        Frame();
        // The boat's top behaviour and its orders, or null when it has none.
        BoatBehaviour* top = Order_Top(3);
        BoatOrder* orders = top ? Order_OrdersOf(top) : nullptr;
        if (selected) {
            ASSERT_NE(orders, nullptr);
            EXPECT_EQ(top->kind, BEHAVIOUR_PLAYER);
            EXPECT_EQ(orders[0].kind, ORDER_GOTOTOWN);
            EXPECT_EQ(orders[0].target, 1);
            // The click went to the boat, so no building was selected.
            EXPECT_EQ(BuildingSelection.town, -1);
        } else {
            EXPECT_EQ(BuildingSelection.town, 1);
            EXPECT_EQ(BuildingSelection.kind, BUILDING_HOUSE);
        }
    }
    // Leaves no building selected for later tests.
    Building_Deselect();
}

// ---------------------------------------------------------------------------
// Scrolling

TEST_F(MapInputTest, ScrollStepsStopAtTheLimits)
{
    struct Case {
        void (*step)();
        // before and after are whole views, and each case runs one step. At scrollX 41, a right
        // step sets offsetX to 31 and leaves the scroll. From 10, a left step gives 9 with offset
        // 31, and at 2 with offset 31 it only drops the offset to 0. At scrollY 2, an up step
        // changes nothing.
        ViewStateRecord before, after;
    } cases[] = {
        {MapInput_ScrollRight, {10, 10, 0, 0, nullptr}, {11, 10, 0, 0, nullptr}},
        {MapInput_ScrollRight, {41, 10, 0, 0, nullptr}, {41, 10, 31, 0, nullptr}},
        {MapInput_ScrollLeft, {10, 10, 0, 0, nullptr}, {9, 10, 31, 0, nullptr}},
        {MapInput_ScrollLeft, {2, 10, 31, 0, nullptr}, {2, 10, 0, 0, nullptr}},
        {MapInput_ScrollDown, {10, 41, 0, 0, nullptr}, {10, 41, 0, 31, nullptr}},
        {MapInput_ScrollUp, {10, 2, 0, 0, nullptr}, {10, 2, 0, 0, nullptr}},
    };
    for (const Case& c : cases) {
        ViewState = c.before;
        c.step();
        EXPECT_EQ(ViewState.scrollX, c.after.scrollX);
        EXPECT_EQ(ViewState.scrollY, c.after.scrollY);
        EXPECT_EQ(ViewState.offsetX, c.after.offsetX);
        EXPECT_EQ(ViewState.offsetY, c.after.offsetY);
    }
}

TEST_F(MapInputTest, EdgesScrollOnceArrowsTwiceFollowingNever)
{
    // The corner (799, 0) scrolls right and up once in the frame: 10 to 11 and 20 to 19.
    MoveTo(799, 0);   // a corner: both axes
    ViewState.scrollY = 20;
    Frame();
    EXPECT_EQ(ViewState.scrollX, 11);
    EXPECT_EQ(ViewState.scrollY, 19);
    MoveTo(300, 300);
    // A held down arrow scrolls two steps, 19 to 21.
    InputState.downArrowHeld = 1;
    Frame();
    EXPECT_EQ(ViewState.scrollY, 21);
    SpritePos followed = {};
    // While a sprite is followed, the left edge does not scroll.
    ViewState.followed = &followed;
    MoveTo(0, 300);
    Frame();
    EXPECT_EQ(ViewState.scrollX, 11);
    EXPECT_EQ(ViewState.scrollY, 21);
}

// A cell's town id runs to 127; one at or past this map's towns names none.
TEST_F(MapInputTest, TownIdsPastTheMapsTownsAreForbiddenGround)
{
    // The app's call-ups are installed for the cursor lookup, and the saved table is restored
    // after.
    CallUpTable saved = CallUps;
    App_InstallCallUps();
    AddTown(0, PlayerNation, 5, 5);
    // Town 5 is the player's but lies past MapTownCount, 1 here, so its id gives the forbidden
    // cursor while id 0 gives the anchor.
    TownTable[5].owner = PlayerNation;
    EXPECT_EQ(Cursor_ForCellCode(CELL_KIND_HOUSE, 0), CURSOR_ANCHOR);
    EXPECT_EQ(Cursor_ForCellCode(CELL_KIND_HOUSE, 5), CURSOR_FORBIDDEN);
    EXPECT_EQ(Cursor_ForCellCode(CELL_KIND_DRYDOCK, 127), CURSOR_FORBIDDEN);
    CallUps = saved;
}

// ---------------------------------------------------------------------------
// The rubber band

TEST_F(MapInputTest, DragBoxIsClampedMovedByTheOffsetsAndClipped)
{
    ViewBuffer = Draw_AllocBuffer(VIEW_BUFFER_WIDTH, VIEW_BUFFER_HEIGHT, ERR_MEM_ALLOC);
    ASSERT_NE(ViewBuffer, nullptr);
    // Reads the view buffer's pixel at (x, y).
    auto at = [](i32 x, i32 y) { return ViewBuffer[y * VIEW_BUFFER_WIDTH + x]; };
    ViewState.offsetX = 31;
    // The box is drawn shifted right by offsetX 31. Its edge at 605 lands in column 636 and its
    // left edge at 100 in column 131, with top and bottom rows 2 and 50; inside and beyond stay 0.
    MapInput_DrawDragBox(700, 0, 100, 50, VIEW_BUFFER_WIDTH);   // cursor corner to (605, 2)
    EXPECT_EQ(at(605 + 31, 20), RUBBER_BAND_COLOUR);
    EXPECT_EQ(at(605 + 32, 20), 0);
    EXPECT_EQ(at(131, 2), RUBBER_BAND_COLOUR);
    EXPECT_EQ(at(131, 50), RUBBER_BAND_COLOUR);
    EXPECT_EQ(at(130, 20), 0);
    EXPECT_EQ(at(200, 20), 0);
    Blit_FreeViewBuffer();

    // The battle's buffer: a frame past its edges draws only what lies in it.
    ViewBuffer = Draw_AllocBuffer(BATTLE_BUFFER_WIDTH, BATTLE_BUFFER_HEIGHT, ERR_MEM_ALLOC);
    ASSERT_NE(ViewBuffer, nullptr);
    // Clipped to the battle buffer: the side at column 790 reaches the last row, 599, while the
    // top edge at y -5 lies outside and is not drawn.
    AboLay_DrawRectFrame(900, 700, 790, -5, BATTLE_BUFFER_WIDTH);
    EXPECT_EQ(ViewBuffer[599 * 800 + 790], RUBBER_BAND_COLOUR);
    EXPECT_EQ(ViewBuffer[0 * 800 + 795], 0);   // the top edge lies above the buffer
    Blit_FreeViewBuffer();
}

}  // namespace
