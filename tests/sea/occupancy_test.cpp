/*
 * Tests the occupancy map built from cell kinds, cell ids and town footprints, and the flood fill
 * that turns sea shut in by reef into island ground. Each test writes WorldTest's open-sea cells
 * through CellAt, runs Occupancy_Build or Flood_FillMap, then reads back the words or cells left
 * behind. The last flood test also drives the fill's stack directly through FloodState,
 * Flood_Push, Flood_First and Flood_RemoveAt.
 */
#include <gtest/gtest.h>

#include "tests/sea/worldfixture.h"

TEST_F(WorldTest, OccupancyWordsFromKindsAndFootprints)
{
    // With a map 40 cells wide the occupancy index is y * 40 + x, so case i, placed at (i, 1), is
    // read back at 40 + i.
    LoadOpenSea(40, 30);
    struct Case { u32 kind; u32 id; u16 word; };
    // Grounds give their kind in the high byte and houses, drydocks and lighthouses give 0x300. A
    // fortress gives 0x200 with its id, so id 9 gives 0x209, while island and town water give 0.
    const Case cases[] = {
        {CELL_KIND_GROUND6, 3, 0x600}, {CELL_KIND_GROUND5, 3, 0x500}, {CELL_KIND_HOUSE, 3, 0x300},
        {CELL_KIND_DRYDOCK, 3, 0x300}, {CELL_KIND_LIGHTHOUSE, 3, 0x300},
        {CELL_KIND_FORTRESS, 9, 0x209}, {CELL_KIND_ISLAND, 3, 0}, {CELL_KIND_TOWN_WATER, 3, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        CellAt(static_cast<int>(i), 1) = cases[i].kind | cases[i].id << CELL_ID_SHIFT;
    // A fortress placed inside town 5's footprint must keep 0x205, so town footprints do not
    // overwrite fortress cells.
    CellAt(12, 12) = CELL_KIND_FORTRESS | 5u << CELL_ID_SHIFT;
    MapTownCount = 4;
    TownTable[0] = {};
    TownTable[0].x = 10, TownTable[0].y = 10, TownTable[0].kind = TOWN_KIND_NORTH;
    TownTable[1] = TownTable[0];
    // A footprint that would run to x 46 and y 34 is cut at the map's edge: (39, 29) holds index 1
    // and (36, 29), left of x 37, stays 0.
    TownTable[1].x = 37, TownTable[1].y = 27;   // clipped at the right and bottom
    TownTable[2] = TownTable[1];
    TownTable[2].x = 0, TownTable[2].y = 20, TownTable[2].kind = TOWN_KIND_LAIR;
    TownTable[3] = TownTable[2];
    TownTable[3].x = 30, TownTable[3].y = 0, TownTable[3].kind = TOWN_KIND_PORT;
    // Footprint cells hold the town's index, so town 0's footprint writes 0 and cannot be told
    // from empty sea. The count is raised to six so towns 4 and 5 are built too.
    MapTownCount = 6;
    TownTable[4] = TownTable[0], TownTable[4].kind = 16;   // no footprint
    TownTable[5] = TownTable[0], TownTable[5].x = 12, TownTable[5].y = 12;
    TownTable[5].kind = TOWN_KIND_EAST;
    Occupancy_Build();
    ASSERT_NE(OccupancyMap, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(OccupancyMap[40 + i], cases[i].word) << i;
    EXPECT_EQ(OccupancyMap[12 * 40 + 12], 0x205);   // fortress of town 5 in its own footprint
    EXPECT_EQ(OccupancyMap[10 * 40 + 19], 0);       // town 0 (index 0) from (10, 10), 10 x 8
    EXPECT_EQ(OccupancyMap[29 * 40 + 39], 1);
    EXPECT_EQ(OccupancyMap[29 * 40 + 36], 0);
    EXPECT_EQ(OccupancyMap[23 * 40 + 3], 2);        // lair: 4 x 4
    EXPECT_EQ(OccupancyMap[24 * 40 + 3], 0);
    EXPECT_EQ(OccupancyMap[6 * 40 + 36], 3);        // port: 7 x 7
    EXPECT_EQ(OccupancyMap[7 * 40 + 36], 0);
    EXPECT_EQ(OccupancyMap[21 * 40 + 19], 5);       // kind 4: 8 x 10 from (12, 12)
    EXPECT_EQ(OccupancyMap[21 * 40 + 20], 0);
    // Occupancy_Clear zeroes the words and keeps the array, while Occupancy_Free releases it and
    // nulls the pointer.
    Occupancy_Clear();
    EXPECT_EQ(OccupancyMap[12 * 40 + 12], 0);
    Occupancy_Free();
    EXPECT_EQ(OccupancyMap, nullptr);
}

// Sea is open water in the sea section, Reef is land of section 5, and Marked matches exactly the
// cell the fill writes: land of island kind with id 0.
class FloodFillTest : public WorldTest {
protected:
    static constexpr u32 Sea = CELL_SEA_SECTION | CELL_KIND_WATER;
    static constexpr u32 Reef = CELL_LAND | 5u << CELL_SECTION_SHIFT;
    static bool Marked(int x, int y)
    {
        MapCell v = CellAt(x, y);
        return (v & CELL_LAND) && Cell_Kind(v) == CELL_KIND_ISLAND && Cell_Id(v) == 0;
    }
    // Only the rim of the rectangle becomes reef, so Box(9, 9, 11, 11) leaves one cell, (10, 10),
    // shut in.
    void Box(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (x == x0 || x == x1 || y == y0 || y == y1)
                    CellAt(x, y) = Reef;
    }
};

TEST_F(FloodFillTest, EnclosedWaterBecomesIslandGround)
{
    LoadOpenSea();
    Box(9, 9, 11, 11);   // one sea cell inside
    CellAt(10, 10) = Sea | CELL_COAST | 16u << CELL_ID_SHIFT;
    Flood_FillMap(0, 10, 10);
    // The filled cell takes island kind and the land flag, loses the coast flag and the id 16, and
    // keeps its sea section. The reef around it is untouched, and the fill does not leak to (12,
    // 10).
    EXPECT_EQ(CellAt(10, 10), CELL_SEA_SECTION | CELL_LAND | CELL_KIND_ISLAND);
    EXPECT_EQ(CellAt(9, 10), Reef);
    EXPECT_FALSE(Marked(12, 10));
    Flood_FillMap(0, 10, 10);   // again: re-marked, and it ends
    EXPECT_TRUE(Marked(10, 10));

    // A seed that is already land marks nothing.
    Flood_FillMap(0, 9, 9);   // a blocked seed marks nothing
    EXPECT_EQ(CellAt(9, 9), Reef);
    // The map is 32 cells, so valid seeds are 1..30; rim cells and points off the map are refused
    // without marking anything.
    for (auto [x, y] : {std::pair{0, 5}, {31, 5}, {5, 0}, {5, 31}, {-3, 5}, {5, 40}})
        Flood_FillMap(0, x, y);   // outside cells 1 to size - 2: refused
    EXPECT_FALSE(Marked(5, 5));
    EXPECT_TRUE(FloodState.count == 0 || FloodState.count == 1);
}

TEST_F(FloodFillTest, OpenSeaFillsToTheRimButNeverTheRim)
{
    LoadOpenSea();
    Box(4, 4, 20, 8);
    // Seeded outside the reef box, the fill reaches every open cell from 1 to 30 each way but
    // never a rim cell and never the water inside the box.
    Flood_FillMap(0, 2, 20);
    for (int i = 0; i < 32; ++i) {
        EXPECT_FALSE(Marked(i, 0));
        EXPECT_FALSE(Marked(0, i));
        EXPECT_FALSE(Marked(i, 31));
        EXPECT_FALSE(Marked(31, i));
    }
    EXPECT_TRUE(Marked(1, 1));
    EXPECT_TRUE(Marked(30, 30));
    EXPECT_FALSE(Marked(12, 6));   // closed off by the reef
    EXPECT_EQ(CellAt(4, 4), Reef);
}

TEST_F(FloodFillTest, WithoutCallbacksNothingHappensAndAFullStackDropsSeeds)
{
    LoadOpenSea(256, 256);
    // On a fresh 256 x 256 map with no callbacks installed, mode 1 changes nothing.
    Flood_FillMap(1, 5, 5);   // no callbacks were ever installed
    EXPECT_FALSE(Marked(5, 5));

    // Reef pillars on every other cell of every other row: each open cell
    // between two pillars is a run of its own, and the seeds pile up past
    // what the stack holds.
    for (int y = 2; y < 254; y += 2)
        for (int x = 2; x < 254; x += 2)
            CellAt(x, y) = Reef;
    // The capture-free lambda below can only reach a static, which records the stack depth each
    // time a cell is marked.
    static i32 deepest;
    deepest = 0;
    Flood_SetMode(0);
    FloodState.mark = [](const FloodPoint* p) {
        deepest = std::max(deepest, FloodState.count);
        Flood_CellMark(p);
    };
    Flood_Fill(1, 1);
    // The fill reached exactly FLOOD_STACK_SIZE seeds, dropped the rest, and still marked the far
    // corner (253, 1) and emptied the stack at the end.
    EXPECT_EQ(deepest, FLOOD_STACK_SIZE);
    EXPECT_EQ(FloodState.count, 0);
    EXPECT_TRUE(Marked(1, 1));
    EXPECT_TRUE(Marked(253, 1));
    for (int i = 0; i < 2000; ++i)
        Flood_Push(1, 1);
    EXPECT_EQ(FloodState.count, FLOOD_STACK_SIZE);
    FloodPoint first = {};
    EXPECT_EQ(Flood_First(&first), 0);
    // Index FLOOD_STACK_SIZE is one past the last seed, so nothing is removed.
    Flood_RemoveAt(FLOOD_STACK_SIZE);   // out of range: nothing moves
    EXPECT_EQ(FloodState.count, FLOOD_STACK_SIZE);
}
