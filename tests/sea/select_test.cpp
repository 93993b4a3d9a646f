#include <gtest/gtest.h>

#include <vector>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "interface/gauge.h"
#include "interface/mapinput.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/world.h"
#include "tests/sea/boatfixture.h"
#include "tools/cursorset.h"
#include "tools/pictureset.h"
#include "tools/seaset.h"

// More boats than the table holds, to try a 65th.
static BoatRecord Boats[66];

class SelectTest : public testing::Test {
protected:
    void SetUp() override
    {
        Select_Clear();
        for (i32 slot = 0; slot < 66; ++slot)
            Boats[slot].shown = Boats[slot].selectable = 1;
    }
    void TearDown() override
    {
        Select_Clear();
        for (i32 slot = 0; slot < 66; ++slot)
            Boats[slot].shown = Boats[slot].selectable = 0;
    }
};

TEST_F(SelectTest, AddRefusesRepeatsHiddenBoatsAndA65th)
{
    Select_Add(&Boats[3]);
    Select_Add(&Boats[3]);
    Boats[4].shown = 0;
    Select_Add(&Boats[4]);
    EXPECT_EQ(SelectionList.count, 1);
    for (i32 slot = 0; slot < 66; ++slot)
        Select_Add(&Boats[slot]);
    EXPECT_EQ(SelectionList.count, SELECTION_SIZE);
    EXPECT_FALSE(Select_IsSelected(&Boats[65]));
}

TEST_F(SelectTest, RemoveClosesUpAndOnlyKeepsOne)
{
    for (i32 slot : {1, 2, 3})
        Select_Add(&Boats[slot]);
    EXPECT_EQ(Select_Remove(&Boats[2]), 1);
    EXPECT_EQ(Select_Remove(&Boats[2]), 0);
    ASSERT_EQ(SelectionList.count, 2);
    EXPECT_EQ(SelectionList.boats[1], &Boats[3]);
    Select_Only(&Boats[7]);
    EXPECT_TRUE(Select_IsSingle());
    EXPECT_EQ(SelectionList.boats[0], &Boats[7]);
}

TEST(Gauge, LevelsByThirdsOfTheRange)
{
    const struct {
        i32 value, min, max, level;
    } cases[] = {
        {0, 0, 300, GAUGE_RED},      {99, 0, 300, GAUGE_RED},     {100, 0, 300, GAUGE_YELLOW},
        {199, 0, 300, GAUGE_YELLOW}, {200, 0, 300, GAUGE_GREEN},  {300, 0, 300, GAUGE_GREEN},
        {5, 5, 5, GAUGE_NONE},       {150, 100, 250, GAUGE_YELLOW},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gauge_Level(c.value, c.min, c.max), c.level) << c.value << " in " << c.min << ".." << c.max;
}

// ---------------------------------------------------------------------------
// The fleet on a small explored sea of 32 x 32 cells, boats of the data set's
// types, the display planes and the marker palettes in place.

namespace {

constexpr MapCell SEA = CELL_SEA_SECTION | CELL_KIND_WATER | CELL_EXPLORED;
constexpr MapCell LAND = CELL_LAND_SECTION | CELL_LAND | CELL_KIND_ISLAND | CELL_EXPLORED;

class FleetTest : public BoatTableTest {
protected:
    void SetUp() override
    {
        BoatTableTest::SetUp();
        MapWidth = MapHeight = 32;
        MapPixelWidth = MapPixelHeight = 32 * 32;
        grid.assign(32 * 32, SEA);
        visibility.assign(32 * 32, 0);
        old.assign(32 * 32, 0);
        rows.resize(32);
        for (i32 y = 0; y < 32; ++y)
            rows[y] = y * 32;
        MapGrid = grid.data();
        MapRowTable = rows.data();
        VisibilityMap = visibility.data();
        OldMapCells = old.data();
        savedView = ViewState;
        ViewState = {};
        InputState = {};
        CurrentKey = 0;
        MapTownCount = 3;
        Layer_CreateAll();
        markerColours.resize(size_t{SELECT_MARKER_NATIONS} * PAL_COLOURS);
        for (size_t i = 0; i < markerColours.size(); ++i)
            markerColours[i] = static_cast<u16>(i / PAL_COLOURS * 0x100 + i % PAL_COLOURS);
        PaletteTable[SELECT_MARKER_PALETTE] = {markerColours.data(), markerColours.data(),
                                               markerColours.data() + markerColours.size(), 256};
        Select_Clear();
        Select_ClearGroups();
        SelectClickMarker = {0, 0, -1, 0};
    }

    void TearDown() override
    {
        Select_Clear();
        Select_ClearGroups();
        Boattab_DeleteAll();
        PaletteTable[SELECT_MARKER_PALETTE] = {};
        Layer_FreeAll();
        MapGrid = nullptr;
        MapRowTable = nullptr;
        VisibilityMap = nullptr;
        OldMapCells = nullptr;
        MapWidth = MapHeight = MapPixelWidth = MapPixelHeight = 0;
        MapTownCount = 0;
        ViewState = savedView;
        InputState = {};
        BoatTableTest::TearDown();
    }

    i32 Boat(i32 x, i32 y, i32 nation = 1)
    {
        i32 slot = Create(nation, "B", 0, x, y);
        EXPECT_GE(slot, 0);
        return slot;
    }

    void SetCell(i32 cx, i32 cy, MapCell v) { grid[cy * 32 + cx] = v; }
    void Fill(i32 x0, i32 y0, i32 x1, i32 y1, MapCell v)
    {
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x)
                if (x >= 0 && y >= 0 && x < 32 && y < 32)
                    SetCell(x, y, v);
    }

    void SelectSlots(std::initializer_list<i32> slots)
    {
        Select_Clear();
        for (i32 slot : slots)
            Select_Add(&BoatTable[slot]);
    }

    // The point of the boat's player move order, or (-1, -1) without one.
    static Vector2 MoveTarget(i32 slot)
    {
        const BoatBehaviour* top = Order_Top(slot);
        if (!top || top->kind != BEHAVIOUR_PLAYER || top->orderCount < 1)
            return {-1, -1};
        const BoatOrder* orders = Order_OrdersOf(top);
        if (orders[0].kind != ORDER_GOTOPOINT)
            return {-1, -1};
        return {static_cast<float>(orders[0].target), static_cast<float>(orders[0].targetY)};
    }

    std::vector<MapCell> grid;
    std::vector<i32> rows;
    std::vector<u16> visibility;
    std::vector<u8> old;
    std::vector<u16> markerColours;
    ViewStateRecord savedView = {};
};

struct Offset {
    i32 dx, dy;
};

}  // namespace

// Boats south of the click face north: columns run east, rows south, 96 px
// apart; boats by y then x take the points by y then x.
TEST_F(FleetTest, FormationTable)
{
    const i32 cx = 320, cy = 200;
    const struct {
        const char* name;
        std::vector<Offset> boats;     // from (cx, cy + 400)
        std::vector<Offset> expected;  // per boat, from the click
        std::vector<Offset> land;      // cells made land, from the click's cell
    } cases[] = {
        {"one", {{0, 0}}, {{0, 0}}, {}},
        {"four: the northernmost takes the northernmost point",
         {{0, 100}, {0, 0}, {0, 200}, {0, 150}},
         {{96, 0}, {0, 0}, {0, 96}, {192, 0}},
         {}},
        {"nine",
         {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}, {0, 60}, {0, 70}, {0, 80}},
         {{0, 0}, {96, 0}, {192, 0}, {288, 0}, {0, 96}, {96, 96}, {192, 96}, {288, 96}, {0, 192}},
         {}},
        {"a refused point skips three", {{0, 0}, {0, 10}, {0, 20}, {0, 30}},
         {{0, 0}, {96, 96}, {192, 96}, {0, 192}},
         {{3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(0, 0, 31, 31, SEA);
        for (const Offset& cell : c.land)
            SetCell(cx / 32 + cell.dx, cy / 32 + cell.dy, LAND);
        Boattab_DeleteAll();
        Boattab_Init();
        std::vector<i32> slots;
        for (const Offset& at : c.boats)
            slots.push_back(Boat(cx + at.dx, cy + 400 + at.dy));
        Select_Clear();
        for (i32 slot : slots)
            Select_Add(&BoatTable[slot]);
        Group_FormationMove(cx, cy);
        for (size_t i = 0; i < slots.size(); ++i) {
            Vector2 target = MoveTarget(slots[i]);
            EXPECT_EQ(target.x, cx + c.expected[i].dx) << "boat " << i;
            EXPECT_EQ(target.y, cy + c.expected[i].dy) << "boat " << i;
        }
    }
}

// Land east and south of the click: past k = 16 the formation turns a
// quarter (columns south, rows west); land all round: no boat moves.
TEST_F(FleetTest, FormationTurnsAfterSixteenAndGivesUpAfterThreeTurns)
{
    const i32 cx = 16 * 32 + 16, cy = 10 * 32 + 16;
    Fill(17, 0, 31, 31, LAND);
    Fill(0, 11, 31, 31, LAND);
    i32 a = Boat(cx, cy + 300), b = Boat(cx, cy + 310);
    SelectSlots({a, b});
    Group_FormationMove(cx, cy);
    EXPECT_EQ(MoveTarget(a).x, cx - 192);
    EXPECT_EQ(MoveTarget(a).y, cy);
    EXPECT_EQ(MoveTarget(b).x, cx);
    EXPECT_EQ(MoveTarget(b).y, cy);

    Order_ClearStack(a);
    Order_ClearStack(b);
    Fill(0, 0, 31, 31, LAND);
    Group_FormationMove(cx, cy);
    EXPECT_EQ(MoveTarget(a).x, -1);
    EXPECT_EQ(MoveTarget(b).x, -1);
}

// A click where the player has not been: water is sailed to as it is; land
// sends the boats to the spiral's first water, or back toward the first
// selected boat; explored town ground is a town order unless Ctrl is held;
// other land is ignored. The marker stays at the clicked point.
TEST_F(FleetTest, OrderMoveByCell)
{
    const i32 ccx = 16, ccy = 16, x = ccx * 32 + 16, y = ccy * 32 + 16;
    const MapCell unexploredLand = LAND & ~CELL_EXPLORED;
    const MapCell town2 = Cell_WithId(CELL_LAND | CELL_KIND_HOUSE | CELL_EXPLORED, 2);
    const struct {
        const char* name;
        MapCell cell;           // the clicked cell's value
        bool landBlock;         // cells 9..23 land
        bool waterInSpiral;     // cell (+2, +1) water
        i32 boatCellX;          // the boat's cell on the click's row
        bool ctrl;
        Vector2 target;         // (-1, -1): no move order
        bool town;              // a town order for town 2
    } cases[] = {
        {"unexplored water", SEA & ~CELL_EXPLORED, false, false, 4, false, {float(x), float(y)}, false},
        {"unexplored land, water in the spiral", unexploredLand, true, true, 4, false,
         {(ccx + 2) * 32 + 16, (ccy + 1) * 32 + 16}, false},
        {"unexplored land, the march back", unexploredLand, true, false, 4, false,
         {float(x - 248), float(y)}, false},
        // The clicked point on land: the formation refuses it and its
        // neighbours and takes the first sea point of its grid.
        {"unexplored land, no water on the way back", unexploredLand, true, false, 10, false,
         {float(x - 288), float(y)}, false},
        {"explored water", SEA, false, false, 4, false, {float(x), float(y)}, false},
        {"town ground", town2, false, false, 4, false, {-1, -1}, true},
        {"town ground with Ctrl", town2, false, false, 4, true, {-1, -1}, false},
        {"a town the map does not have", Cell_WithId(town2, 3), false, false, 4, false, {-1, -1}, false},
        {"other land", LAND, false, false, 4, false, {-1, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(0, 0, 31, 31, SEA);
        if (c.landBlock)
            Fill(ccx - 7, ccy - 7, ccx + 7, ccy + 7, unexploredLand);
        if (c.waterInSpiral)
            SetCell(ccx + 2, ccy + 1, SEA & ~CELL_EXPLORED);
        SetCell(ccx, ccy, c.cell);
        Boattab_DeleteAll();
        Boattab_Init();
        i32 boat = Boat(c.boatCellX * 32 + 16, y);
        SelectSlots({boat});
        InputState.ctrlHeld = c.ctrl;
        i32 markers = SelectClickMarker.shown;
        Group_OrderMove(x, y, c.cell);
        Vector2 target = MoveTarget(boat);
        EXPECT_EQ(target.x, c.target.x);
        EXPECT_EQ(target.y, c.target.y);
        const BoatBehaviour* top = Order_Top(boat);
        bool town = top && top->kind == BEHAVIOUR_PLAYER && top->orderCount > 0 &&
                    Order_OrdersOf(top)[0].kind == ORDER_GOTOTOWN &&
                    Order_OrdersOf(top)[0].target == 2;
        EXPECT_EQ(town, c.town);
        bool moved = (c.cell & CELL_EXPLORED) == 0 || c.cell == SEA;
        EXPECT_EQ(SelectClickMarker.shown, markers + (moved ? 1 : 0));
        if (moved) {
            EXPECT_EQ(SelectClickMarker.x, x);
            EXPECT_EQ(SelectClickMarker.y, y);
        }
    }
}

// A first click on a foreign boat fights it broadside, the second boards it.
TEST_F(FleetTest, TwoClicksOnAForeignBoatFightThenBoard)
{
    i32 own = Boat(300, 300), enemy = Boat(500, 300, 2);
    BoatTable[own].ammunition = 2;
    SelectSlots({own});
    HoverIndex = enemy;

    Boat_OnClick();
    const BoatBehaviour* top = Order_Top(own);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, BEHAVIOUR_PF);
    EXPECT_EQ(Order_OrdersOf(top)[0].kind, ORDER_PARALELFIGHT);
    EXPECT_EQ(Order_OrdersOf(top)[0].target, enemy);
    EXPECT_EQ(BoatTable[own].commandMode, 2u);
    EXPECT_EQ(BoatTable[own].orderedTarget, enemy);
    EXPECT_EQ(BoatTable[enemy].hitFlash, 6);
    EXPECT_EQ(CursorSet.current, CURSOR_FIRE + 2);

    Boat_OnClick();
    top = Order_Top(own);
    EXPECT_EQ(top->kind, BEHAVIOUR_GOBOARDING);
    EXPECT_EQ(Order_OrdersOf(top)[0].kind, ORDER_GOBOARDING);
    EXPECT_EQ(Order_OrdersOf(top)[0].target, enemy);
    EXPECT_EQ(CursorSet.current, CURSOR_BOARD);
    EXPECT_EQ(SelectionList.count, 1);
    EXPECT_EQ(SelectionList.boats[0], &BoatTable[own]);
    HoverIndex = 0;
    Cursor_Set(CURSOR_SELECT);
}

TEST_F(FleetTest, GroupsStoreRecallAddJumpAndForget)
{
    i32 s[4];
    for (i32 i = 0; i < 4; ++i)
        s[i] = Boat(200 + 100 * i, 300 + 120 * i);
    auto selected = [&]() {
        std::vector<i32> slots;
        for (i32 i = 0; i < SelectionList.count; ++i)
            slots.push_back(static_cast<i32>(SelectionList.boats[i] - BoatTable));
        return slots;
    };
    SelectSlots({s[0], s[1]});
    InputState.ctrlHeld = 1;
    Input_OnDigitKey('1');
    SelectSlots({s[1], s[2]});
    Input_OnDigitKey('3');   // takes boat 1 out of group 1
    EXPECT_EQ(Select_GroupOf(s[1]), 3);
    EXPECT_NE(BoatTable[s[1]].groupMarker, 0u);
    InputState.ctrlHeld = 0;

    Input_OnDigitKey('1');
    EXPECT_EQ(selected(), std::vector<i32>({s[0]}));
    EXPECT_NE(BoatTable[s[0]].groupMarker, 0u);
    InputState.shiftHeld = 1;
    Input_OnDigitKey('3');
    EXPECT_EQ(selected(), std::vector<i32>({s[0], s[1], s[2]}));
    InputState.shiftHeld = 0;

    View_ShowObject(0, s[1]);
    ViewStateRecord expected = ViewState;
    ViewState = {};
    InputState.altHeld = 1;
    Input_OnDigitKey('3');
    InputState.altHeld = 0;
    EXPECT_EQ(ViewState.scrollX, expected.scrollX);
    EXPECT_EQ(ViewState.scrollY, expected.scrollY);
    EXPECT_EQ(selected(), std::vector<i32>({s[1], s[2]}));

    Select_ForgetBoat(s[2]);
    EXPECT_EQ(Select_GroupOf(s[2]), -1);
    EXPECT_EQ(BoatTable[s[2]].groupMarker, 0u);

    // Nothing of group 3 shown: the recall leaves the selection empty.
    BoatTable[s[1]].shown = 0;
    Input_OnDigitKey('3');
    EXPECT_TRUE(selected().empty());

    // Only the digits; Ctrl with a foreign boat first stores nothing.
    Input_OnDigitKey('1' + 0x100);
    Input_OnDigitKey('p');
    EXPECT_TRUE(selected().empty());
    i32 foreign = Boat(700, 700, 2);
    SelectSlots({foreign});
    InputState.ctrlHeld = 1;
    Input_OnDigitKey('5');
    EXPECT_EQ(Select_GroupOf(foreign), -1);
    SelectSlots({});
    Input_OnDigitKey('6');   // nothing selected: nothing stored either
    EXPECT_EQ(SelectionGroups.masks[6][0] | SelectionGroups.masks[6][1], 0u);
}

// The box takes the player's boats inside it, edges included, but none in
// a boarding; a box over empty sea keeps what was selected.
TEST_F(FleetTest, BoxSelection)
{
    i32 a = Boat(100, 100), b = Boat(200, 150), boarding = Boat(150, 120), outside = Boat(400, 400);
    i32 foreign = Boat(180, 110, 2);
    BoatTable[boarding].boatEngagement = 1;
    SelectSlots({outside});
    MapInputState.pressX = 200;
    MapInputState.pressY = 150;
    InputState.cursorX = 100;
    InputState.cursorY = 100;
    Select_InBox();
    ASSERT_EQ(SelectionList.count, 2);
    EXPECT_TRUE(Select_IsSelected(&BoatTable[a]));
    EXPECT_TRUE(Select_IsSelected(&BoatTable[b]));
    EXPECT_FALSE(Select_IsSelected(&BoatTable[foreign]));

    MapInputState.pressX = 500;
    MapInputState.pressY = 500;
    InputState.cursorX = 600;
    InputState.cursorY = 590;
    Select_InBox();
    EXPECT_EQ(SelectionList.count, 2);

    // With nothing selected only a boat the alerts report spotted is taken;
    // until they are built none is.
    Select_Clear();
    MapInputState.pressX = 170;
    MapInputState.pressY = 100;
    InputState.cursorX = 190;
    InputState.cursorY = 120;
    Select_InBox();
    EXPECT_EQ(SelectionList.count, 0);
    MapInputState = {};
}

// Each marker draws with its own copy of its nation's colours (nations
// above 7 take 7), its bars showing hull, sails, men and morale; a foreign
// boat gets its seen marker back when it is let go.
TEST_F(FleetTest, MarkersCarryTheirNationsColoursAndTheBars)
{
    i32 own = Boat(300, 300), pirate = Boat(400, 300, 9);
    BoatTable[pirate].sightingMask = 1u << PlayerNation;
    BoatTable[own].stock[GOODS_MEN] = 0;
    BoatTable[own].morale = 64;
    ASSERT_GT(BoatTypes[0].capacity[GOODS_MEN], 0);
    SelectSlots({own});
    ASSERT_NE(BoatTable[own].selectionMarker, 0u);
    Select_UpdateMarkers();
    const u16* own_ = Select_MarkerColours(own);
    EXPECT_EQ(own_[0], 1 * 0x100);
    EXPECT_EQ(own_[SELECT_BAR_FIRST + 0], 0x1F04);   // a whole hull
    EXPECT_EQ(own_[SELECT_BAR_FIRST + 2], 0x7C00);   // no men
    EXPECT_EQ(own_[SELECT_BAR_FIRST + 3], 0x7660);   // half the morale
    EXPECT_EQ(own_[10], 1 * 0x100 + 10);

    Select_AddSeenMarker(&BoatTable[pirate]);
    EXPECT_NE(BoatTable[pirate].selectionMarker, 0u);
    EXPECT_EQ(Select_MarkerColours(pirate)[10], 7 * 0x100 + 10);
    SelectSlots({pirate});
    EXPECT_EQ(BoatTable[own].selectionMarker, 0u);
    Select_Clear();
    EXPECT_NE(BoatTable[pirate].selectionMarker, 0u);   // seen again
    BoatTable[pirate].sightingMask = 0;
}

// The group markers and the wind vane show on any sea: light colours, each
// light pixel ringed by the palette's dark outline.
TEST(SeaMarkers, GroupDotsAndTheVaneAreLightOnADarkRim)
{
    Palette555 palette = PictureSet_MarkerPalette();
    auto brightness = [&](uint8_t i) {
        u16 c = palette[i];
        return ((c >> 10) & 31) + ((c >> 5) & 31) + (c & 31);
    };
    std::vector<AnmPicture> pictures;
    for (int frame = 0; frame < CURSORSET_GROUP_FRAMES; ++frame)
        pictures.push_back(CursorSet_GroupPicture(frame));
    for (int k = 0; k < 16; ++k)
        pictures.push_back(SeaSet_VanePicture(k));
    for (const AnmPicture& p : pictures) {
        int light = 0, unrimmed = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                size_t at = size_t(y) * p.width + x;
                if (p.level[at] != ANM_PIXEL_FULL)
                    continue;
                if (p.index[at] == MARKER_OUTLINE) {
                    EXPECT_LE(brightness(p.index[at]), 12);
                    continue;
                }
                ++light;
                EXPECT_GE(brightness(p.index[at]), 60) << int(p.index[at]);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        unrimmed += nx >= 0 && ny >= 0 && nx < p.width && ny < p.height &&
                                    p.level[size_t(ny) * p.width + nx] != ANM_PIXEL_FULL;
                    }
            }
        EXPECT_GT(light, 0);
        EXPECT_EQ(unrimmed, 0);
    }
}
