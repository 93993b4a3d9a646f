// The dashboard's button timing (auto-repeat, tool-tips), its figures and
// gauges, and the minimap's cell colours, on small hand-made fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/util.h"
#include "engine/view.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/gauge.h"
#include "interface/minimap.h"
#include "interface/parchment.h"
#include "platform/syswin.h"
#include "sea/boattab.h"
#include "sea/world.h"

namespace {

// Each time a spy handler runs, it records the frame it ran on and a step.
struct Fired {
    i32 frame;
    i32 step;
};
std::vector<Fired> Actions;
i32 Frame = 0;

// PageSpy records the repeat step that a request of 100 gets at that frame. StripSpy records 0
// because it never asks for a step.
void PageSpy(i32) { Actions.push_back({Frame, Dash_RepeatStep(100)}); }
void StripSpy(i32) { Actions.push_back({Frame, 0}); }

// Builds the panel's four frames with one strip button in the top frame and one page button in the
// page frame. The first-button index of each frame is taken from ButtonCount just before that
// frame's buttons are created. This lets the dashboard tell which frame a pressed button belongs
// to.
class DashButtonTest : public testing::Test {
protected:
    i32 stripButton = 0, pageButton = 0;

    void SetUp() override
    {
        PanelBuffer = Draw_AllocBuffer(PANEL_WIDTH, PANEL_HEIGHT, ERR_MEM_ALLOC);
        UiContext context = {nullptr, PanelBuffer, PANEL_WIDTH, 0, 0};
        Widget_Reset(&context);
        Widget_CreateFrame("", 0, 0, 191, 61, 0, 0, 0, 0);
        DashFrameState.topFirstButton = ButtonCount;
        stripButton = Widget_CreateButton("", 15, 29, 58, 56, 0, 0, 0, 0);
        DashFrameState.siteFrame = Widget_CreateFrame("", 0, 320, 191, 365, 0, 0, 0, 0);
        DashFrameState.siteFirstButton = ButtonCount;
        Widget_CreateFrame("", 0, 366, 191, 599, 0, 0, 0, 0);
        DashFrameState.bottomFirstButton = ButtonCount;
        Widget_CreateFrame("", 0, 62, 191, 319, 0, 0, 0, 0);
        pageButton = Widget_CreateButton("", 19, 118, 50, 141, 0, 0, 0, 0);
        // The tables are filled first and only then are two entries swapped for the spies.
        // TearDown fills the tables again so the spies do not outlive the test.
        Dash_InitTables();
        DashZoneTable[DASH_FRAME_TOP] = StripSpy;
        DashModeTable[DASH_NO_PAGE] = PageSpy;
        DashMode = DASH_NO_PAGE;
        DashFrameState.tooltipDelay = 0;
        DashFrameState.tooltipButton = 0;
        Dash_RepeatClear();
        Actions.clear();

    }

    void TearDown() override
    {
        // Closes frames from the top until none are left, undoing every Widget_CreateFrame above.
        while (FrameCount > 0)
            Widget_CloseTopFrame();
        Draw_FreeBuffer(&PanelBuffer, ERR_MEM_FREE);
        Dash_InitTables();
        DashMode = DASH_OVERVIEW;
    }

    static void PointAt(i32 x, i32 y)
    {
        // Cursor positions are given relative to the panel, so PANEL_X is added to x.
        InputState.cursorX = PANEL_X + x;
        InputState.cursorY = y;
    }

    // Press, held frames as the map input runs them, release.
    static void Hold(i32 frames)
    {
        Frame = 0;
        // The press happens on frame 0. The loop then runs the held handler only on frames where
        // Dash_IsButtonHeld agrees, as the map input does.
        Dash_OnPress();
        for (Frame = 1; Frame <= frames; ++Frame)
            if (Dash_IsButtonHeld())
                Dash_OnHeld();
        Frame = 0;   // the release
        Dash_OnRelease();
        // The repeat state is cleared after each release so the next Hold starts from level 0.
        Dash_RepeatClear();
    }
};

// For the page button, a hold of up to 6 frames fires once, at the release. A hold of 7 to 10
// frames fires nothing. From frame 11 it repeats every 2 frames: 11, 13 and so on up to 19. The
// step is 1 before frame 19, 9 or 10 until frame 39, and 98 to 100 from then on. The strip button
// fires only at the release, and in this table not at all for holds of 7 or 10 frames.
TEST_F(DashButtonTest, PageButtonsRepeatAndStripButtonsFireOnceAtTheRelease)
{
    struct Case { i32 held; std::vector<i32> pageFrames; std::vector<i32> stripFrames; };
    const Case cases[] = {
        {1, {0}, {0}},          {6, {0}, {0}},   {7, {}, {}},
        {10, {}, {}},           {11, {11}, {0}}, {19, {11, 13, 15, 17, 19}, {0}},
        {39, {}, {0}},
    };
    for (const Case& c : cases) {
        PointAt(30, 125);
        Actions.clear();
        Hold(c.held);
        std::vector<i32> frames;
        for (const Fired& f : Actions)
            frames.push_back(f.frame);
        // The 39-frame hold is checked only by its last firing frame, which must be 39.
        if (c.held < 39) {
            EXPECT_EQ(frames, c.pageFrames) << c.held;
        }
        for (const Fired& f : Actions) {
            if (f.frame < 19) {
                EXPECT_EQ(f.step, 1) << c.held << " frame " << f.frame;
            } else if (f.frame < 39) {
                EXPECT_TRUE(f.step == 9 || f.step == 10) << f.step;
            } else {
                EXPECT_TRUE(f.step >= 98 && f.step <= 100) << f.step;
            }
        }
        if (c.held == 39) {
            ASSERT_FALSE(Actions.empty());
            EXPECT_EQ(Actions.back().frame, 39);
        }

        PointAt(30, 40);
        Actions.clear();
        Hold(c.held);
        frames.clear();
        for (const Fired& f : Actions)
            frames.push_back(f.frame);
        EXPECT_EQ(frames, c.stripFrames) << "strip " << c.held;
    }
}

// Each case starts a repeat, forces a level and asks for a step. The step found stays within the
// request and grows with the level. For example, level 2 gives 9 or 10 for a request of 50 but 1
// for a request of 5. A request of 0 always gives 0.
TEST_F(DashButtonTest, RepeatStepTakesTheLargestCandidateThatFits)
{
    struct Case { i32 level; i32 request; i32 low, high; };
    const Case cases[] = {{0, 50, 1, 1},   {1, 50, 1, 1},    {2, 50, 9, 10},    {2, 5, 1, 1},
                          {3, 50, 9, 10},  {3, 100, 98, 100}, {6, 500000, 99998, 100000},
                          {6, 5000, 998, 1000}, {6, 0, 0, 0}};
    for (const Case& c : cases) {
        Dash_RepeatStart();
        Dash_RepeatSetLevel(c.level);
        i32 step = Dash_RepeatStep(c.request);
        EXPECT_TRUE(step >= c.low && step <= c.high) << c.level << " " << c.request << " " << step;
    }
    Dash_RepeatClear();
    EXPECT_EQ(Dash_RepeatDue(), 0);   // a period of 0 is never due
}

// A tool-tip counts as shown on the frame where the delay goes from 0 to 30. Resting on the page
// button from frame 1 shows one on frame 2 and then every 31 frames: 33 and 64.
TEST_F(DashButtonTest, TooltipsComeOnTheSecondFrameThenEveryThirtyOne)
{
    std::vector<i32> shown;
    auto rest = [&](i32 frames, i32 first) {
        for (i32 f = first; f < first + frames; ++f) {
            i32 before = DashFrameState.tooltipDelay;
            Dash_UpdateTooltip();
            // The value is read before the update because the update itself sets the delay to 30
            // when a tip is shown.
            if (before == 0 && DashFrameState.tooltipDelay == 30)
                shown.push_back(f);
        }
    };
    PointAt(30, 125);
    rest(64, 1);
    EXPECT_EQ(shown, (std::vector<i32>{2, 33, 64}));

    // To another button with no tool-tip shown: the count goes on.
    shown.clear();
    DashFrameState.tooltipDelay = 10;
    PointAt(30, 40);
    rest(12, 1);
    EXPECT_EQ(shown, (std::vector<i32>{12}));

    // A hide puts the next one 31 frames away.
    shown.clear();
    Dash_ResetTooltipDelay();
    rest(31, 1);
    EXPECT_EQ(shown, (std::vector<i32>{31}));
}

// The unit text is swapped for a local "po" and restored at the end. Digits are grouped in threes
// with dots, so 12000000 gives "12.000.000 po". The expected texts for 42 and 999 have two blanks
// before the unit, while 5 and the grouped amounts have one.
TEST(DashFigures, GoldStringsGroupThousandsWithDots)
{
    char* saved = TextTable[VS_PO];
    char po[] = "po";
    TextTable[VS_PO] = po;
    struct Case { i32 amount; const char* text; };
    const Case cases[] = {{0, "0 po"},          {5, "5 po"},           {42, "42  po"},
                          {999, "999  po"},     {1000, "1.000 po"},    {1000000, "1.000.000 po"},
                          {12000000, "12.000.000 po"}};
    for (const Case& c : cases) {
        char text[64];
        Dash_FormatGold(c.amount, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.amount;
    }
    TextTable[VS_PO] = saved;
}

// Titles stay within the ten texts. 0 to 9 give the first and 95 to 100 give the last. Values
// below 0 give the first, not an index before it.
TEST(DashFigures, ReputationTitlesStayWithinTheTenTexts)
{
    const i32 cases[][2] = {{0, VS_REPUT0}, {9, VS_REPUT0}, {95, VS_REPUT9},
                            {100, VS_REPUT9}, {-5, VS_REPUT0}, {-20, VS_REPUT0}};
    for (const auto& c : cases)
        EXPECT_EQ(Dash_ReputationTitle(c[0]), c[1]) << c[0];
}

// The buffer is refilled with 1 before each case, so the bar's length is the run of changed pixels
// on row 3 from column 2. Within 0 to 30, a value of 9 draws red and 10 draws yellow. 30 draws
// green, and 60 still draws only 30 pixels long. A value of 0, or an empty range, draws nothing.
TEST(DashFigures, GaugesByThirdsOfTheirRange)
{
    u16* buffer = Draw_AllocBuffer(40, 10, ERR_MEM_ALLOC);
    struct Case { i32 value, min, max; i32 length; u16 colour; };
    const Case cases[] = {{0, 0, 30, 0, 0},          {30, 0, 30, 30, GaugeColours.green},
                          {10, 0, 30, 10, GaugeColours.yellow}, {9, 0, 30, 9, GaugeColours.red},
                          {5, 5, 5, 0, 0},          {60, 0, 30, 30, GaugeColours.green}};
    for (const Case& c : cases) {
        for (i32 i = 0; i < 400; ++i)
            buffer[i] = 1;
        Gauge_DrawHorizontal(c.value, buffer, 40, 2, 3, 30, 2, c.min, c.max);
        i32 length = 0;
        while (length < 38 && buffer[3 * 40 + 2 + length] != 1)
            ++length;
        EXPECT_EQ(length, c.length) << c.value;
        if (c.length) {
            EXPECT_EQ(buffer[4 * 40 + 2], c.colour) << c.value;
        }
    }
    for (i32 i = 0; i < 400; ++i)
        buffer[i] = 1;
    Gauge_DrawVertical(15, buffer, 40, 5, 9, 2, 8, 0, 30);   // h 4: rows 5 to 8
    EXPECT_EQ(buffer[4 * 40 + 5], 1);
    // 15 is in the middle third of 0 to 30, so the vertical bar is yellow. Rows 4 and 9 just
    // outside it keep their 1.
    EXPECT_EQ(buffer[5 * 40 + 5], GaugeColours.yellow);
    EXPECT_EQ(buffer[8 * 40 + 6], GaugeColours.yellow);
    EXPECT_EQ(buffer[9 * 40 + 5], 1);
    Draw_FreeBuffer(&buffer, ERR_MEM_FREE);
}

// Which site page a moored boat may show, by the place it lies at, whose it
// is, and whether any partner lies there too (the panel is not set up, so
// the partner count stays as set).
TEST(DashSiteModes, AvailabilityByPlaceOwnerMotionAndPartners)
{
    ASSERT_EQ(PanelBuffer, nullptr);
    // These globals and the town's owner are saved here and restored at the end, because each case
    // overwrites them.
    const i32 savedPlayer = PlayerNation, savedTowns = MapTownCount;
    const i32 savedOwner = TownTable[0].owner;
    const i32 savedMode = DashMode;
    PlayerNation = 1;
    MapTownCount = 1;
    struct Case {
        i32 place, owner, motion, atTown, partners;
        i32 shipyard, buildings, trade, exchange, market, used, equipment;
    };
    const Case cases[] = {
        {PLACE_TOWN, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {PLACE_TOWN, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0},   // no partner: no exchange
        {PLACE_TOWN, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},   // a foreign dock town
        {PLACE_TOWN, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},   // under way
        {PLACE_TOWN, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},   // not at the town
        {PLACE_MERCHANT_PORT, 2, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0},
        {PLACE_MERCHANT_PORT, 2, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},
        {PLACE_LAIR, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1},
        {PLACE_LAIR, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    };
    // The mode order matches the expected columns of Case, from shipyard to equipment.
    const i32 modes[7] = {DASH_SHIPYARD, DASH_BUILDINGS, DASH_TRADE, DASH_EXCHANGE,
                          DASH_MARKET_INFO, DASH_USED_BOATS, DASH_EQUIPMENT};
    for (const Case& c : cases) {
        // A fresh boat for each case at place index 0. For a town that index refers to
        // TownTable[0], whose owner the case sets.
        BoatRecord boat{};
        boat.placeKind = static_cast<decltype(boat.placeKind)>(c.place);
        boat.placeIndex = 0;
        boat.motionState = static_cast<u8>(c.motion);
        boat.atTown = static_cast<u32>(c.atTown);
        TownTable[0].owner = c.owner;
        PartnerList.count = c.partners;
        const i32 expected[7] = {c.shipyard, c.buildings, c.trade, c.exchange,
                                 c.market, c.used, c.equipment};
        for (i32 m = 0; m < 7; ++m) {
            DashMode = modes[m];
            EXPECT_EQ(Dash_SiteModeAvailable(&boat), expected[m])
                << "place " << c.place << " owner " << c.owner << " motion " << c.motion
                << " at " << c.atTown << " partners " << c.partners << " mode " << modes[m];
        }
    }
    // A null boat makes no page available.
    EXPECT_EQ(Dash_SiteModeAvailable(nullptr), 0);
    PartnerList.count = 0;
    TownTable[0].owner = savedOwner;
    PlayerNation = savedPlayer;
    MapTownCount = savedTowns;
    DashMode = savedMode;
}

// A known town's parchment: the small one for names up to 96 pixels, the big
// one past that, drawn whole inside the view's 32-pixel margin or not at all.
TEST(Parchments, SizeByNameWidthAndWholeInsideTheMargin)
{
    std::vector<u16> view(VIEW_BUFFER_WIDTH * VIEW_BUFFER_HEIGHT, 0);
    std::vector<u16> small(126 * 30, 0x1111), big(188 * 30, 0x2222);
    small[0] = big[0] = 0x7C1F;   // a keyed corner
    u16* const savedView = ViewBuffer;
    const ViewStateRecord savedState = ViewState;
    const i32 savedTowns = MapTownCount;
    const TownRecord savedTown = TownTable[0];
    ViewBuffer = view.data();
    ParchmentSmall = {small.data(), 126, 30};
    ParchmentBig = {big.data(), 188, 30};
    MapTownCount = 1;
    TownTable[0] = {};
    // For example, with no scroll the town at (0, 3) is drawn at (2 times 32, 2 times 32) = (64,
    // 64). A scroll of 2 puts it at x 0, inside the 32-pixel margin, so nothing is drawn.
    TownTable[0].x = 0;   // drawn at ((x + 2) - scroll) * 32, (y - 1 - scroll) * 32
    TownTable[0].y = 3;
    struct Case { i32 width, notKnown, scrollX, scrollY, left, top; u16 fill; i32 pictureWidth; };
    const Case cases[] = {
        {96, 0, 0, 0, 64, 64, 0x1111, 126},
        {97, 0, 0, 0, 64, 64, 0x2222, 188},
        {96, 0, 1, 0, 32, 64, 0x1111, 126},   // on the margin
        {96, 0, 2, 0, -1, 0, 0, 0},          // one cell across it
        {96, 0, 0, 1, 64, 32, 0x1111, 126},
        {96, 0, 0, 2, -1, 0, 0, 0},
        {96, 0, -13, 0, 480, 64, 0x1111, 126},   // 480 + 126 runs past 576
        {96, 1, 0, 0, -1, 0, 0, 0},            // not known
    };
    for (const Case& c : cases) {
        std::fill(view.begin(), view.end(), 0);
        TownTable[0].nameWidth = c.width;
        TownTable[0].notKnown = c.notKnown;
        ViewState.scrollX = c.scrollX;
        ViewState.scrollY = c.scrollY;
        Parchment_DrawTown(0);
        const i32 drawn = static_cast<i32>(
            std::count_if(view.begin(), view.end(), [](u16 p) { return p != 0; }));
        SCOPED_TRACE(testing::Message() << "width " << c.width << " scroll " << c.scrollX
                                        << "," << c.scrollY << " known " << !c.notKnown);
        // A negative left marks a case drawn nowhere. So does a picture whose right edge passes
        // PARCHMENT_LIMIT: with a scroll of -13, x is (0 + 2 + 13) times 32 = 480.
        if (c.left < 0 || c.left + c.pictureWidth > PARCHMENT_LIMIT) {
            EXPECT_EQ(drawn, 0);
            continue;
        }
        EXPECT_EQ(drawn, c.pictureWidth * 30 - 1);   // all but the keyed corner
        // The keyed corner is skipped, so the view keeps 0 there while the next pixel takes the
        // picture's fill.
        EXPECT_EQ(view[c.top * VIEW_BUFFER_WIDTH + c.left], 0);
        EXPECT_EQ(view[c.top * VIEW_BUFFER_WIDTH + c.left + 1], c.fill);
        EXPECT_EQ(view[(c.top + 29) * VIEW_BUFFER_WIDTH + c.left + c.pictureWidth - 1], c.fill);
    }
    ParchmentSmall = {};
    ParchmentBig = {};
    TownTable[0] = savedTown;
    MapTownCount = savedTowns;
    ViewState = savedState;
    ViewBuffer = savedView;
}

class MiniMapTest : public testing::Test {
protected:
    std::vector<MapCell> grid;
    // Fills a w by h grid with one cell value, points MapGrid at it and runs MiniMap_Init. That
    // call picks the draw functions by the map's size.
    void Map(i32 w, i32 h, MapCell fill)
    {
        MapWidth = w;
        MapHeight = h;
        grid.assign(static_cast<size_t>(w) * h, fill);
        MapGrid = grid.data();
        MapHeader = {};
        MiniMap_Init();
    }
    void TearDown() override
    {
        MiniMap_Free();
        MapGrid = nullptr;
        MapWidth = MapHeight = 0;
        MapTownCount = 0;
    }
    // The image is MINIMAP_SIZE pixels wide, read row-major.
    static u16 Pixel(i32 x, i32 y) { return MiniMapState.image[y * MINIMAP_SIZE + x]; }
};

TEST_F(MiniMapTest, CellRulesByStyle)
{
    const MapCell sea = CELL_EXPLORED | CELL_SEA_SECTION;
    Map(128, 128, sea);
    MapTownCount = 1;
    TownTable[0].owner = 2;
    struct Case { MapCell cell; u16 towns, plain; };
    const Case cases[] = {
        {CELL_SEA_SECTION, 0x1234, 0x1234},   // unexplored keeps the pixel
        {sea, 0x0D8E, 0x0D8E},
        {CELL_EXPLORED | CELL_LAND_SECTION, 0x21E1, 0x21E1},
        {CELL_EXPLORED | CELL_TRANSPARENT | CELL_LAND_SECTION, 0x2081, 0x2081},
        {CELL_EXPLORED | CELL_TRANSPARENT | CELL_KIND_DRYDOCK, 0x16DB, 0x2081},
        {CELL_EXPLORED | CELL_LAND_SECTION | CELL_KIND_HOUSE | 5u << CELL_ID_SHIFT, 0x21E1, 0x21E1},
    };
    // Both styles run over every case. Before each draw, the target pixel is preset to 0x1234, so
    // a cell that leaves the pixel alone shows as that value. For example, unexplored sea keeps it
    // in both styles. A transparent drydock cell differs between the towns style and the plain
    // style.
    for (i32 style = 1; style >= 0; --style)
        for (const Case& c : cases) {
            grid[0] = c.cell;
            MiniMapState.image[0] = 0x1234;
            MiniMapState.style = style;
            MiniMapState.drawRect = style ? MiniMap_DrawRectTowns128 : MiniMap_DrawRect128;
            MiniMap_DrawRect(0, 0, 1, 1);
            EXPECT_EQ(Pixel(0, 0), style ? c.towns : c.plain) << std::hex << c.cell << " " << style;
        }
}

TEST_F(MiniMapTest, BlocksRoundDownAndTallMapsStayInTheImage)
{
    const MapCell land = CELL_EXPLORED | CELL_LAND_SECTION, sea = CELL_EXPLORED | CELL_SEA_SECTION;
    // On a 256-cell map each pixel covers 2 by 2 cells. The rectangle (0, 0, 4, 2) therefore
    // covers pixels 0 and 1 of the top row.
    Map(256, 256, land);
    grid[1] = sea;   // top-right of block (0, 0)
    MiniMap_DrawRect(0, 0, 4, 2);
    // One explored sea cell among three land cells gives the pixel the sea value.
    EXPECT_EQ(Pixel(0, 0), 0x0D8E);
    EXPECT_EQ(Pixel(1, 0), 0x21E1);
    // With one cell of the block unexplored, the whole pixel is left as it was.
    grid[1] = CELL_SEA_SECTION;   // unexplored second cell: the pixel stays
    MiniMapState.image[0] = 0x1234;
    MiniMap_DrawRect(0, 0, 2, 2);
    EXPECT_EQ(Pixel(0, 0), 0x1234);
    MiniMap_Free();

    Map(512, 512, land);
    MiniMap_DrawRect(5, 5, 6, 6);   // rounded down to cells 4..7: pixel 1 only
    EXPECT_EQ(Pixel(1, 1), 0x21E1);
    EXPECT_EQ(Pixel(2, 2), 0);
    MiniMap_Free();

    Map(128, 256, land);   // taller than the image: the rows past 127 are left out
    MiniMap_DrawRect(0, 0, 128, 256);
    EXPECT_EQ(Pixel(127, 127), 0x21E1);
}

TEST_F(MiniMapTest, AnUnsupportedWidthGetsABoxAndNoOperation)
{
    SysWin_ClearBoxes();
    Map(200, 40, 0);
    EXPECT_EQ(MiniMapState.drawRect, nullptr);
    EXPECT_EQ(MiniMapState.drawBoats, nullptr);
    ASSERT_EQ(SysWin_BoxCount(), 1);
    MiniMap_DrawRect(0, 0, 200, 40);   // skipped, no call through null
    SysWin_ClearBoxes();
}

// The minimap's 128 pixels, inclusive at both edges, and a click's world
// point: a pixel covers 2^shift cells of 32 units.
TEST_F(MiniMapTest, ClicksHitTheImageAndMapToWorldPoints)
{
    Map(256, 256, CELL_EXPLORED | CELL_SEA_SECTION);
    // The image's screen corner is the panel's x plus the minimap's x. The hit test returns 1
    // inside the 128 by 128 square and -1 one pixel past any edge.
    const i32 left = PANEL_X + MiniMapState.x, top = MiniMapState.y;
    struct Hit { i32 x, y, inside; };
    const Hit hits[] = {
        {left, top, 1}, {left + 127, top + 127, 1}, {left - 1, top, -1},
        {left + 128, top, -1}, {left, top - 1, -1}, {left, top + 128, -1},
    };
    for (const Hit& h : hits) {
        InputState.cursorX = h.x;
        InputState.cursorY = h.y;
        EXPECT_EQ(MiniMap_HitTest(), h.inside) << h.x - left << "," << h.y - top;
    }
    InputState.cursorX = left + 10;
    InputState.cursorY = top + 5;
    i32 x = 0, y = 0;
    MiniMap_CursorPoint(&x, &y);
    // At 256 cells a pixel covers 2 cells of 32 units, so pixel 10 maps to 640.
    EXPECT_EQ(x, 10 * 2 * 32);
    EXPECT_EQ(y, 5 * 2 * 32);
    MiniMap_Free();
    // The cursor stays on the same pixel, but a 512-cell map makes each pixel 4 cells wide.
    Map(512, 512, CELL_EXPLORED | CELL_SEA_SECTION);
    MiniMap_CursorPoint(&x, &y);
    EXPECT_EQ(x, 10 * 4 * 32);
    EXPECT_EQ(y, 5 * 4 * 32);
}

// The boats' 3 x 3 dots: clipped at the image's column 0, only for boats
// being drawn, and the nation drawn last (on top) changes with each pass.
TEST_F(MiniMapTest, BoatDotsClipAtTheEdgeAndTheTopNationAlternates)
{
    Map(128, 128, CELL_EXPLORED | CELL_SEA_SECTION);
    MiniMapState.nationColours[1] = 0x0111;
    MiniMapState.nationColours[2] = 0x0222;
    // The first three boats and every nation's list head are saved and restored at the end. Every
    // list is emptied to -1 so only the placed boats are drawn.
    BoatRecord savedBoats[3];
    std::copy(BoatTable, BoatTable + 3, savedBoats);
    i32 savedHeads[BOAT_NATIONS + 1];
    std::copy(BoatListHead, BoatListHead + BOAT_NATIONS + 1, savedHeads);
    std::fill(BoatListHead, BoatListHead + BOAT_NATIONS + 1, -1);
    // Puts the slot at the head of its nation's list. A nonzero fade marks the boat as being
    // drawn.
    auto place = [](i32 slot, i32 nation, i32 x, i32 y, u32 fade) {
        BoatTable[slot] = {};
        BoatTable[slot].type = 1;
        BoatTable[slot].head.x = x;
        BoatTable[slot].head.y = y;
        BoatTable[slot].head.fade = fade;
        BoatTable[slot].nationNext = BoatListHead[nation];
        BoatListHead[nation] = slot;
    };
    // A boat at (320, 640) lies on cell (10, 20), so its dot covers columns 9 to 11 and rows 19 to
    // 21.
    place(0, 1, 10 * 32, 20 * 32, 32);   // two boats on one cell
    place(1, 2, 10 * 32 + 5, 20 * 32, 32);
    // x 16 lies in cell 0, so the dot's column -1 falls outside the image and is cut.
    place(2, 2, 16, 40 * 32, 32);        // column 0: its left column is cut
    std::vector<u16> panel(PANEL_WIDTH * PANEL_HEIGHT, 0);
    auto at = [&](i32 x, i32 y) {
        return panel[(MiniMapState.y + y) * PANEL_WIDTH + MiniMapState.x + x];
    };
    MiniMapState.firstNation = 1;
    MiniMapState.drawBoats(panel.data());
    EXPECT_EQ(at(10, 20), 0x0222);   // 1 first, 2 over it
    EXPECT_EQ(at(9, 19), 0x0222);
    EXPECT_EQ(at(11, 21), 0x0222);
    EXPECT_EQ(at(12, 20), 0);
    EXPECT_EQ(at(0, 40), 0x0222);
    EXPECT_EQ(at(1, 41), 0x0222);
    EXPECT_EQ(at(-1, 40), 0);   // nothing left of the image
    // Each pass moves firstNation on by one, so the next pass starts the drawing order one nation
    // later.
    EXPECT_EQ(MiniMapState.firstNation, 2);
    MiniMapState.drawBoats(panel.data());
    EXPECT_EQ(at(10, 20), 0x0111);   // 2 first, then 3 .. 10, 1 last
    EXPECT_EQ(MiniMapState.firstNation, 3);

    std::fill(panel.begin(), panel.end(), 0);
    BoatTable[2].head.fade = 0;   // not being drawn: no dot
    // With the boat at column 0 no longer being drawn, its dot is gone. The two boats on cell (10,
    // 20) still draw.
    MiniMapState.drawBoats(panel.data());
    EXPECT_EQ(at(0, 40), 0);
    EXPECT_EQ(at(10, 20), 0x0222);

    std::copy(savedBoats, savedBoats + 3, BoatTable);
    std::copy(savedHeads, savedHeads + BOAT_NATIONS + 1, BoatListHead);
}

}  // namespace
