#include <gtest/gtest.h>

#include "tests/sea/worldfixture.h"

class CoastTest : public WorldTest {
protected:
    static MapCell Coast(u32 code, bool side)
    {
        return CELL_COAST | code << CELL_ID_SHIFT | (side ? CELL_COAST_SIDE : 0u);
    }
    // A rectangle of land from (x0, y0) to (x1, y1) ringed by coast lines.
    void Ring(int x0, int y0, int x1, int y1)
    {
        WorldDescription world = {32, 32, {{1, WORLD_ISLAND_RECT, x0, y0, x1, y1, 0, 0, 0}}, {}, {}, {}};
        WriteWorld(world, WorldSet_Build(world));
        ASSERT_EQ(Load(), 1);
    }
};

TEST_F(CoastTest, OneStepByCodeSideAndReverse)
{
    LoadOpenSea();
    struct Case { u32 code; bool side; int reverse; int dx, dy, diagonal; };
    const Case cases[] = {
        {1, 1, 0, 1, 0, 0},  {1, 0, 0, 0, 1, 0},   {2, 1, 0, 0, 1, 0},  {2, 0, 0, -1, 0, 0},
        {4, 1, 0, -1, 0, 0}, {4, 0, 0, 0, -1, 0},  {8, 1, 0, 0, -1, 0}, {8, 0, 0, 1, 0, 0},
        {16, 0, 0, -1, 0, 0}, {16, 1, 0, 1, 0, 0}, {16, 0, 1, 1, 0, 0}, {32, 1, 0, 0, -1, 0},
        {32, 0, 0, 0, 1, 0}, {48, 1, 0, 1, 1, 1},  {48, 0, 0, -1, -1, 1}, {64, 1, 0, 1, -1, 1},
        {64, 0, 0, -1, 1, 1}, {64, 1, 1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        CellAt(10, 10) = Coast(c.code, c.side);
        CoastLastDiagonal = 1 - c.diagonal;
        i32 x = 10, y = 10;
        EXPECT_EQ(World_CoastStep(&x, &y, c.reverse), 1);
        EXPECT_EQ(x - 10, c.dx) << c.code << " " << c.side << " " << c.reverse;
        EXPECT_EQ(y - 10, c.dy) << c.code << " " << c.side << " " << c.reverse;
        EXPECT_EQ(CoastLastDiagonal, c.diagonal) << c.code;
    }
    CellAt(10, 10) = Coast(5, false);   // no direction: nothing moves, the flag stays
    i32 x = 10, y = 10;
    EXPECT_EQ(World_CoastStep(&x, &y, 0), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(CoastLastDiagonal, 1);
    CellAt(10, 10) = 0;
    EXPECT_EQ(World_CoastStep(&x, &y, 0), 0);
    CellAt(31, 10) = Coast(16, true);   // a step off the map fails
    x = 31;
    EXPECT_EQ(World_CoastStep(&x, &y, 0), 0);
    EXPECT_EQ(x, 31);
}

TEST_F(CoastTest, NormalsPointAwayFromTheLand)
{
    LoadOpenSea();
    const float a = 0.707f;
    struct Case { u32 code; bool side; float nx, ny; };
    const Case cases[] = {
        {16, 0, 0, -1}, {16, 1, 0, 1},  {32, 0, -1, 0}, {32, 1, 1, 0},  {1, 0, -a, -a}, {1, 1, a, a},
        {2, 0, a, -a},  {2, 1, -a, a},  {4, 0, a, a},   {4, 1, -a, -a}, {8, 0, -a, a},  {8, 1, a, -a},
        {48, 0, a, -a}, {48, 1, -a, a}, {64, 0, -a, -a}, {64, 1, a, a},
    };
    for (const Case& c : cases) {
        CellAt(3, 4) = Coast(c.code, c.side);
        float pos[2] = {3 * 32 + 31.9f, 4 * 32 + 0.5f}, normal[2] = {9, 9};
        EXPECT_EQ(World_CoastNormal(pos, normal), 1);
        EXPECT_FLOAT_EQ(normal[0], c.nx) << c.code << " " << c.side;
        EXPECT_FLOAT_EQ(normal[1], c.ny) << c.code << " " << c.side;
    }
    CellAt(3, 4) = Coast(3, false);
    float pos[2] = {100, 140}, normal[2] = {9, 9};
    EXPECT_EQ(World_CoastNormal(pos, normal), 1);
    EXPECT_EQ(normal[0], 9);
    CellAt(3, 4) = CELL_SEA_SECTION;
    EXPECT_EQ(World_CoastNormal(pos, normal), 0);
    float off[2][2] = {{-1, 5}, {32 * 32, 5}};
    for (float* p : off)
        EXPECT_EQ(World_CoastNormal(p, normal), 0);
}

TEST_F(CoastTest, WalksFindTheWantedCornerAndStepOffIt)
{
    Ring(10, 10, 15, 13);   // coast ring from (9, 9) to (16, 14)
    // Mask 1 walked backward looks for code 4, the bottom-right corner, and
    // the target then moves one cell out of it.
    i32 x = 12, y = 9;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 0, 1), 1);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 15);
    // A start on a matching corner moves once, without a step.
    x = 16, y = 14;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 1, 4), 1);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 15);
    // Forward walks the other way round: from the top edge right to code 2.
    x = 12, y = 9;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 1, 2), 1);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 8);
    x = 12, y = 11;   // not a coast line
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 1, 2), 0);
    EXPECT_TRUE(Codes().empty());
    // A mask without an edge bit is reported and walks until its bound.
    x = 12, y = 9;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 1, 0x80), 0);
    EXPECT_EQ(Codes(), std::vector<u32>{17});
}

TEST_F(CoastTest, AfterADiagonalTheOtherWayIsTriedOnceAndUndoneWhenItMisses)
{
    LoadOpenSea();
    // A diagonal run down-left onto a left edge going down.
    CellAt(10, 10) = Coast(64, false);
    CellAt(9, 11) = Coast(32, false);
    CellAt(9, 12) = Coast(32, false);
    CellAt(9, 13) = Coast(8, false);
    i32 x = 10, y = 10;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 0, 2), 1);   // mirrored to 8
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 14);
    // Where the cell behind matches, the retry ends the walk there.
    CellAt(9, 10) = Coast(8, false);
    x = 10, y = 10;
    EXPECT_EQ(World_CoastWalkTo(&x, &y, 0, 2), 1);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 11);
}

TEST_F(CoastTest, MeasureAndBorderFlags)
{
    Ring(10, 10, 15, 13);   // an 8 x 6 ring: 24 cells
    EXPECT_EQ(CoastWalkLimit, 23 + 100);
    EXPECT_EQ(VisibilityMap[9 * 32 + 9] & FOW_BORDER_COAST, 0);

    // Coast lines on the second rim get the border flag, others not.
    CellAt(5, 1) = CellAt(1, 7) = CellAt(30, 8) = CellAt(7, 30) = CELL_COAST;
    CellAt(30, 30) = CELL_COAST;   // corner past the columns walked
    World_FlagBorderCoast();
    for (auto [x, y, flagged] : {std::tuple{5, 1, 1}, {1, 7, 1}, {30, 8, 1}, {7, 30, 1},
                                 {30, 30, 0}, {12, 9, 0}})
        EXPECT_EQ((VisibilityMap[y * 32 + x] & FOW_BORDER_COAST) != 0, flagged != 0) << x << "," << y;

    // No coast at all: the bare bound; a coast that never closes stops at
    // the map's cell count.
    std::memset(MapGrid, 0, 32 * 32 * 4);
    World_MeasureCoast();
    EXPECT_EQ(CoastWalkLimit, 100);
    for (int x = 2; x < 30; ++x)
        CellAt(x, 5) = Coast(16, true);
    World_MeasureCoast();
    EXPECT_EQ(CoastWalkLimit, 32 * 32 + 100);
}
