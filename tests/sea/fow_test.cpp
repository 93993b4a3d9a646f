/*
 * Tests the fog of war on a small 24 x 20 map of its own. The checks cover cached disc span
 * tables, reveal and hide counting sight per cell in VisibilityMap, corner masks on the fog
 * border, sprite fade stepping, rectangle clipping, and boat sightings that lend the player their
 * disc. The fixture swaps its own grid, visibility and old-map buffers into the globals, with
 * PlayerNation set to 1. TearDown puts the originals back, switches fog back on and frees the disc
 * cache, so each test starts on an unexplored, unsighted map.
 */
#include <gtest/gtest.h>

#include <vector>

#include "campaign/mission.h"
#include "engine/psliste.h"
#include "engine/util.h"
#include "interface/flashlib.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/session.h"
#include "sea/sighting.h"
#include "sea/terrain.h"
#include "sea/world.h"

namespace {

// A small map of its own, all unexplored.
struct FowTest : testing::Test {
    void SetUp() override
    {
        // The globals are saved so that TearDown can hand them back unchanged to whatever code
        // uses them next.
        savedGrid = MapGrid;
        savedVisibility = VisibilityMap;
        savedOld = OldMapCells;
        savedWidth = MapWidth;
        savedHeight = MapHeight;
        savedPlayer = PlayerNation;
        MapWidth = 24;
        MapHeight = 20;
        grid.assign(MapWidth * MapHeight, 0);
        visibility.assign(MapWidth * MapHeight, 0);
        old.assign(MapWidth * MapHeight, 0);
        MapGrid = grid.data();
        VisibilityMap = visibility.data();
        OldMapCells = old.data();
        PlayerNation = 1;
    }
    void TearDown() override
    {
        MapGrid = savedGrid;
        VisibilityMap = savedVisibility;
        OldMapCells = savedOld;
        MapWidth = savedWidth;
        MapHeight = savedHeight;
        PlayerNation = savedPlayer;
        // The fade test turns fog off, and the disc tables stay cached between calls, so both are
        // reset here.
        DisplaySwitches.fogOfWar = 1;
        Fow_FreeDiscCache();
    }
    i32 Sight(i32 x, i32 y) const { return Fow_SightCount(x, y); }
    bool Explored(i32 x, i32 y) const { return grid[y * MapWidth + x] & CELL_EXPLORED; }
    // Counts the cells whose sight count is nonzero, whatever that count is.
    i32 SightedCells() const
    {
        i32 n = 0;
        for (i32 y = 0; y < MapHeight; ++y)
            for (i32 x = 0; x < MapWidth; ++x)
                n += Sight(x, y) != 0;
        return n;
    }
    std::vector<MapCell> grid;
    std::vector<u16> visibility;
    std::vector<u8> old;
    MapCell* savedGrid = nullptr;
    u16* savedVisibility = nullptr;
    u8* savedOld = nullptr;
    i32 savedWidth = 0, savedHeight = 0;
    u8 savedPlayer = 0;
};

}  // namespace

TEST_F(FowTest, DiscTablesAreMidpointCircles)
{
    const u8* one = Fow_BuildDiscSpans(1);
    ASSERT_NE(one, nullptr);
    // The table for radius r is checked over its first r + 1 bytes.
    EXPECT_EQ(std::vector<u8>(one, one + 2), (std::vector<u8>{1, 2}));
    const u8* three = Fow_BuildDiscSpans(3);
    EXPECT_EQ(std::vector<u8>(three, three + 4), (std::vector<u8>{2, 3, 4, 4}));
    // A second request for the same radius returns the cached pointer instead of building a new
    // table.
    EXPECT_EQ(Fow_BuildDiscSpans(3), three);   // built once
    // Radii above 29 share radius 29's table.
    EXPECT_EQ(Fow_BuildDiscSpans(999), Fow_BuildDiscSpans(29));
}

TEST_F(FowTest, RevealThenHideRestoresSightAndKeepsExploration)
{
    // A radius 3 disc round (10, 10) sights 37 cells; (13, 10) lies inside it and (13, 13)
    // outside.
    Fow_RevealDisc(10, 10, 3, 2, 2, 20, 16);
    EXPECT_EQ(SightedCells(), 37);
    EXPECT_EQ(Sight(10, 10), 1);
    EXPECT_EQ(Sight(13, 10), 1);
    EXPECT_EQ(Sight(13, 13), 0);
    // Sight is a counter, not a flag: the radius 0 disc adds a second count at the centre only.
    Fow_RevealDisc(10, 10, 0, 2, 2, 20, 16);
    EXPECT_EQ(Sight(10, 10), 2);
    // Each hide undoes the reveal of the same radius; once both are undone no cell is sighted, yet
    // the exploration the reveal marked stays.
    Fow_HideDisc(10, 10, 0);
    Fow_HideDisc(10, 10, 3);
    EXPECT_EQ(SightedCells(), 0);
    EXPECT_TRUE(Explored(10, 7));
    EXPECT_TRUE(Explored(7, 10));
}

TEST_F(FowTest, DiscsStayInsideTheInnerRimWhateverTheCentre)
{
    // A radius 3 disc near the bottom-left is clipped before column 0 and the last row, while its
    // centre is still sighted.
    Fow_RevealDisc(1, MapHeight - 2, 3, 2, 2, 1, 1);
    for (i32 y = 0; y < MapHeight; ++y)
        EXPECT_EQ(Sight(0, y), 0) << y;
    for (i32 x = 0; x < MapWidth; ++x)
        EXPECT_EQ(Sight(x, MapHeight - 1), 0) << x;
    EXPECT_EQ(Sight(1, MapHeight - 2), 1);
    // A centre off the inner map writes nothing outside it.
    Fow_RevealDisc(MapWidth + 4, -3, 5, 2, 2, 1, 1);
    Fow_RevealDisc(-2, MapHeight + 1, 29, 2, 2, 1, 1);
    Fow_HideDisc(-2, MapHeight + 1, 999);
    for (i32 x = 0; x < MapWidth; ++x) {
        EXPECT_EQ(Sight(x, 0), 0);
        EXPECT_EQ(Sight(x, MapHeight - 1), 0);
    }
}

TEST_F(FowTest, SightCountSaturatesInsteadOfSpillingIntoTheNextBit)
{
    for (int i = 0; i < 40; ++i)
        Fow_RevealDisc(10, 10, 0, 2, 2, 1, 1);
    // After 40 reveals the count stops at 31 instead of carrying into the FOW_BORDER_COAST bit.
    EXPECT_EQ(Sight(10, 10), 31);
    EXPECT_EQ(visibility[10 * MapWidth + 10] & FOW_BORDER_COAST, 0);
    for (int i = 0; i < 40; ++i)
        Fow_HideDisc(10, 10, 0);
    // 40 hides against 31 counts bring the word to 0 and no lower.
    EXPECT_EQ(visibility[10 * MapWidth + 10], 0);
}

TEST_F(FowTest, BorderMasksCornersAndAFourCornerCellFallsBackIntoFog)
{
    // A lone explored cell is dropped back into fog by the border update.
    grid[10 * MapWidth + 10] |= CELL_EXPLORED;   // alone among unexplored cells
    grid[5 * MapWidth + 5] |= CELL_EXPLORED;     // the top-left of a 2 x 2 block
    grid[5 * MapWidth + 6] |= CELL_EXPLORED;
    grid[6 * MapWidth + 5] |= CELL_EXPLORED;
    grid[6 * MapWidth + 6] |= CELL_EXPLORED;
    // The update covers the inner rectangle starting at (2, 2), MapWidth - 4 wide and MapHeight -
    // 4 high.
    FlashLib_UpdateFowBorder(2, 2, MapWidth - 4, MapHeight - 4);
    EXPECT_FALSE(Explored(10, 10));
    u16 topLeft = visibility[5 * MapWidth + 5] & FOW_CORNER_MASK;
    // The block's top-left cell gets a mask on every corner except the bottom-right, whose three
    // neighbours are all explored; it is also flagged as a fog border in the old map.
    EXPECT_EQ(topLeft, FOW_CORNER_TOP_LEFT | FOW_CORNER_TOP_RIGHT | FOW_CORNER_BOTTOM_LEFT);
    EXPECT_EQ(old[5 * MapWidth + 5] & OLDMAP_FOG_BORDER, OLDMAP_FOG_BORDER);
    EXPECT_EQ(visibility[6 * MapWidth + 6] & FOW_CORNER_MASK,
              FOW_CORNER_TOP_RIGHT | FOW_CORNER_BOTTOM_RIGHT | FOW_CORNER_BOTTOM_LEFT);
}

TEST_F(FowTest, FadeLevelsFollowTheSightOfTheCell)
{
    // Cell (3, 3) gets one sight: the seen sprite at pixel (101, 101) lies in it, while the unseen
    // sprite lies in cell (8, 8).
    visibility[3 * MapWidth + 3] = FOW_SIGHT_ONE;
    SpritePos seen = {3 * 32 + 5, 3 * 32 + 5, 0, 0, 0};
    SpritePos unseen = {8 * 32, 8 * 32, 0, 0, 0};
    struct Case {
        SpritePos* pos;
        u32 level;
        i32 result;
        u32 stored;
    };
    // Traced from these rows: a seen sprite at 0 steps to 2, an unseen one at 5 steps to 4, and at
    // 33 the step returns 30 but leaves 33 stored.
    const Case cases[] = {
        {&seen, 29, 31, 31}, {&seen, 30, 30, 30}, {&seen, 33, 30, 33}, {&seen, 0, 2, 2},
        {&unseen, 5, 4, 4},  {&unseen, 0, 0, 0},  {&unseen, 33, 30, 33},
    };
    for (const Case& c : cases) {
        c.pos->fade = c.level;
        EXPECT_EQ(Fow_StepFadeLevel(c.pos), c.result) << c.level;
        EXPECT_EQ(c.pos->fade & 63, c.stored) << c.level;
    }
    // With fog off, stepping returns 30 and leaves the stored fade untouched.
    DisplaySwitches.fogOfWar = 0;
    unseen.fade = 3;
    EXPECT_EQ(Fow_StepFadeLevel(&unseen), 30);
    EXPECT_EQ(unseen.fade, 3u);
    Fow_InitFadeLevel(&unseen, 2);
    EXPECT_EQ(unseen.fade & 63, 33u);
    DisplaySwitches.fogOfWar = 1;
    // With fog on, init gives 30 to a sprite in a sighted cell and 0 to one in fog, unless the
    // nation passed is the player's, which gets 33.
    Fow_InitFadeLevel(&seen, 2);
    EXPECT_EQ(seen.fade & 63, 30u);
    Fow_InitFadeLevel(&unseen, 2);
    EXPECT_EQ(unseen.fade & 63, 0u);
    Fow_InitFadeLevel(&unseen, PlayerNation);
    EXPECT_EQ(unseen.fade & 63, 33u);
    // Pixels at x = MapWidth * 32 or at a negative x lie off the map and report 0.
    EXPECT_EQ(Fow_IsPixelVisible(MapWidth * 32, 0), 0);
    EXPECT_EQ(Fow_IsPixelVisible(-1, 100), 0);
}

TEST(ClipRectTest, ClipsToInclusiveBounds)
{
    struct Case {
        i32 x, y, w, h, result, cx, cy, cw, ch;
    };
    // Bounds (2, 2, 20, 20) are inclusive: (15, 15, 10, 10) keeps x 15 to 20, a width of 6;
    // rectangles wholly outside, such as the one at x 21, return 0.
    const Case cases[] = {
        {5, 5, 10, 10, 1, 5, 5, 10, 10},  {0, 0, 10, 10, 1, 2, 2, 8, 8},
        {15, 15, 10, 10, 1, 15, 15, 6, 6}, {21, 5, 3, 3, 0, 21, 5, 3, 3},
        {-5, 5, 7, 2, 0, -5, 5, 7, 2},     {2, 2, 1, 1, 1, 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        i32 x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(Util_ClipRect(&x, &y, &w, &h, 2, 2, 20, 20), c.result) << c.x << "," << c.y;
        // The clipped values are only compared when something remains.
        if (c.result) {
            EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{c.cx, c.cy, c.cw, c.ch}));
        }
    }
}

TEST_F(FowTest, ASightedForeignBoatLendsItsDiscOnceAndWithdrawsIt)
{
    BoatRecord& boat = BoatTable[3];
    // BoatTable is global, so boat 3 is saved here and restored at the end.
    BoatRecord saved = boat;
    boat = {};
    boat.type = 0;
    // Nation 4 is foreign to player nation 1, and the boat sits in cell (10, 10).
    boat.nation = 4;
    boat.head.x = 10 * 32;
    boat.head.y = 10 * 32;
    Sighting_Set(3, PlayerNation);
    Sighting_Set(3, PlayerNation);   // a second set changes nothing
    EXPECT_EQ(boat.sightingCount, 1);
    EXPECT_EQ(boat.shown, 1);
    // A sighting by the player lends one sight count to the boat's cell.
    EXPECT_EQ(Sight(10, 10), 1);
    EXPECT_EQ(Sighting_IsSeenBy(3, PlayerNation), 1);
    // Nation numbers 11 and 0 leave the sighting count unchanged.
    Sighting_Set(3, 11);             // no such nation
    Sighting_Set(3, 0);
    EXPECT_EQ(boat.sightingCount, 1);
    // ClearAll returns the mask of sighting nations, here bit 1 alone; after the player's Clear,
    // the count, the shown flag and the lent sight are all back to 0.
    EXPECT_EQ(Sighting_ClearAll(3), 1u << PlayerNation);
    Sighting_Clear(3, PlayerNation);
    EXPECT_EQ(boat.sightingCount, 0);
    EXPECT_EQ(boat.shown, 0);
    EXPECT_EQ(Sight(10, 10), 0);
    boat = saved;
}
