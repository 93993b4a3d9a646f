#include <gtest/gtest.h>

#include "engine/util.h"
#include "platform/sysrand.h"
#include "tests/boarding/battlefixture.h"

using BattlePathTest = BattleGridTest;

namespace {

i32 Last(const Fighter& f)
{
    return f.pathLength > 0 ? f.path.cells[f.pathLength - 1] : -1;
}

bool PathAvoids(const Fighter& f, const std::vector<u8>& codes)
{
    for (i32 k = 0; k < f.pathLength; ++k)
        if (codes[f.path.cells[k]] != 1)
            return false;
    return true;
}

} // namespace

TEST_F(BattlePathTest, AClearLineAndAWallOfCratesAreWalkedCellByCell)
{
    Fill(8, 2, 71, 16, 1);
    Load();
    Fighter* straight = Walker(10, 8, 30, 12);
    EXPECT_EQ(AboPath_Plan(straight), 1);
    EXPECT_EQ(Last(*straight), Cell(30, 12));
    EXPECT_TRUE(StepsAreNeighbours(*straight));

    // A wall of crates across the deck but for its last row.
    Fill(20, 2, 20, 15, 2);
    Load();
    Fighter* around = Walker(10, 8, 30, 8);
    EXPECT_EQ(AboPath_Line(around, Cell(10, 8), Cell(30, 8)), 0);
    EXPECT_EQ(AboPath_Plan(around), 1);
    EXPECT_EQ(Last(*around), Cell(30, 8));
    EXPECT_TRUE(StepsAreNeighbours(*around));
    EXPECT_TRUE(PathAvoids(*around, codes));
    // The search's way goes through the gap, and no longer than the walk
    // round the wall's end and back.
    Fighter* probe = Walker(10, 8, 30, 8);
    ASSERT_EQ(AboPath_Search(probe, Cell(30, 8)), 1);
    bool throughGap = false;
    for (i32 k = 0; k < probe->pathLength; ++k)
        throughGap |= probe->path.cells[k] == Cell(20, 16);
    EXPECT_TRUE(throughGap);
    EXPECT_LE(probe->pathLength, 8 + 10 + 8);
    EXPECT_EQ(probe->pathIndex, 0);
    // Every node the search touched is left unreached.
    for (i32 n = 0; n < PathNodeCount; ++n) {
        i32 cost = PathNodes[n].cost;   // packed fields: read by value
        u8 closed = PathNodes[n].closed;
        ASSERT_EQ(cost, static_cast<i32>(PATH_COST_UNREACHED));
        ASSERT_EQ(closed, 0);
    }
}

TEST_F(BattlePathTest, AnUnreachableTargetIsApproachedThroughTheZones)
{
    // Two decks joined by nothing: the walker gets as near as the zones lead.
    Fill(8, 2, 71, 16, 1);
    Fill(8, 21, 71, 35, 1);
    Zone(8, 2, 39, 16, 1);
    Zone(40, 2, 71, 16, 2);
    Zone(8, 21, 71, 35, 3);
    Load();
    // Zone 2 leads on to zone 3 in the routing table, as a bridge would.
    Bytes z = TerrainWriter_Zones(zones, 4);
    AboHex_LoadZonesImage(z.data(), static_cast<u32>(z.size()));
    std::vector<std::pair<int, int>> way(16, {0, 0});
    for (int from = 0; from < 4; ++from)
        way[3 * 4 + from] = {from == 1 ? 2 : 3, 1};
    Bytes w = TerrainWriter_WayEntries(4, way);
    AboHex_LoadWayImage(w.data(), static_cast<u32>(w.size()));
    ASSERT_EQ(WayN, 4);

    Fighter* f = Walker(12, 10, 50, 30);
    EXPECT_EQ(AboPath_Search(f, Cell(50, 30)), 1);
    ASSERT_GT(f->pathLength, 0);
    // The fall-back cell is in zone 2, the nearest of the hops; the line on
    // toward the target runs from there.
    bool reachedZone2 = false;
    for (i32 k = 0; k < f->pathLength; ++k)
        reachedZone2 |= HexCells[f->path.cells[k]].zone == 2;
    EXPECT_TRUE(reachedZone2);
    EXPECT_EQ(Last(*f), Cell(50, 30));

    // Without zones there is no fall-back.
    AboHex_FreeWay();
    AboHex_FreeZones();
    Fighter* g = Walker(12, 10, 50, 30);
    EXPECT_EQ(AboPath_Search(g, Cell(50, 30)), 0);
}

TEST_F(BattlePathTest, ATakenTargetSendsTheWalkerToTheFreeCellNearestHim)
{
    Fill(8, 2, 71, 16, 1);
    Load();
    Man(30, 8);   // a friend on the target
    EXPECT_EQ(AboPath_NearestFree(Cell(30, 8), Cell(20, 8)), Cell(29, 8));
    Fighter* f = Walker(20, 8, 30, 8);
    EXPECT_EQ(AboPath_Plan(f), 1);
    EXPECT_EQ(Last(*f), Cell(30, 8));   // on toward the target
    EXPECT_EQ(f->path.cells[f->pathLength - 2], Cell(29, 8));

    // Standing next to the target: no free cell, the straight line, blocked.
    Man(31, 8);
    Fighter* next = Walker(30, 9, 30, 8);
    EXPECT_EQ(AboPath_NearestFree(Cell(30, 8), Cell(30, 9)), -1);
    EXPECT_EQ(AboPath_Plan(next), 0);
    ASSERT_GT(next->pathLength, 0);
    EXPECT_EQ(next->path.cells[0], Cell(30, 8));

    // An attack goes to the free cell beside the target nearest the walker.
    Fighter* attacker = Walker(40, 8, 30, 8, ORDER_ATTACK);
    EXPECT_EQ(AboPath_FreeCellNearTarget(Cell(30, 8), Cell(40, 8)), Cell(31, 7));
    EXPECT_EQ(AboPath_Plan(attacker), 1);
}

TEST_F(BattlePathTest, LinesStopAtTheGridsEdge)
{
    Fill(0, 0, 79, 37, 1);
    Load();
    // A move to the right heads NE: on row 0 that leaves the grid.
    Fighter* f = Walker(10, 0, 30, 0);
    EXPECT_EQ(AboPath_Line(f, Cell(10, 0), Cell(30, 0)), 0);
    AboPath_LineUnchecked(f, Cell(10, 0), Cell(30, 0));
    for (i32 k = 0; k < f->pathLength; ++k)
        ASSERT_LT(f->path.cells[k], HEX_CELLS);
    EXPECT_LE(f->pathLength, 1);
    // The buffer grows past its first size and keeps the path.
    Fighter* g = Walker(8, 30, 70, 4);
    AboPath_LineUnchecked(g, Cell(8, 30), Cell(70, 4));
    EXPECT_EQ(Last(*g), Cell(70, 4));
    EXPECT_TRUE(StepsAreNeighbours(*g));
    i32 length = g->pathLength;
    ASSERT_EQ(AboPath_Reserve(g, 2000), 1);
    EXPECT_GE(g->path.capacity, 2000);
    EXPECT_EQ(g->pathLength, length);
    EXPECT_EQ(Last(*g), Cell(70, 4));
}

TEST_F(BattlePathTest, AZigZagBecomesAHopOnlyPastEmptyCells)
{
    Fill(8, 2, 71, 16, 1);
    Load();
    // From (10, 8): NE (11, 7), then SE (12, 8).
    struct Case {
        const char* what;
        u8 ne, se;
        bool crate, man;
        i32 index;
    };
    const Case cases[] = {
        {"both open", 1, 1, false, false, 1},
        {"one blocked", 0, 1, false, false, 1},
        {"both blocked", 0, 0, false, false, 0},
        {"a crate", 0, 1, true, false, 0},
        {"a man", 1, 1, false, true, 0},
    };
    BattleSprite crate = {};
    for (const Case& c : cases) {
        codes[Cell(11, 7)] = c.ne;
        codes[Cell(11, 8)] = c.se;
        AboFighter_FreePool();
        AboLay_CreateLists();
        AboJump_FreePool();
        Load();
        if (c.crate)
            HexCells[Cell(11, 7)].sprite = &crate;
        if (c.man)
            Man(11, 7);
        Fighter* f = Walker(10, 8, 12, 8);
        AboPath_Reserve(f, 2);
        f->path.cells[0] = static_cast<u16>(Cell(11, 7));
        f->path.cells[1] = static_cast<u16>(Cell(12, 8));
        f->pathLength = 2;
        EXPECT_EQ(AboPath_Peek(f), c.index) << c.what;
        // The hop's cell is free; the zig-zag's first is not in these cases.
        EXPECT_EQ(AboPath_Advance(f), c.index == 1 ? 1 : 0) << c.what;
        EXPECT_EQ(f->pathIndex, c.index) << c.what;
    }
    Fighter* empty = Walker(10, 8, 12, 8);
    EXPECT_EQ(AboPath_Peek(empty), -1);
    EXPECT_EQ(AboPath_Advance(empty), 0);
}

TEST_F(BattlePathTest, JumpPointsLandOnTheSecondFreeCellAndKeepTheHalvesEven)
{
    Fill(8, 2, 71, 16, 1);
    Fill(8, 21, 71, 35, 1);
    for (i32 c : {10, 20})
        codes[Cell(c, 16)] = 31;
    for (i32 c : {30, 40, 50})
        codes[Cell(c, 21)] = 31;
    codes[Cell(60, 16)] = 31;   // its column below is blocked to the edge
    Fill(60, 21, 60, 35, 0);
    Load();
    ASSERT_EQ(JumpPointCount, 6);
    // Down from row 16: rows 17-20 are sea, 21 the first free cell, 22 the second.
    AboJump_Activate(0);
    AboJump_Update(0);
    EXPECT_EQ(JumpPoints[0].landing, Cell(10, 22));
    EXPECT_EQ(JumpPoints[0].usable, 1);
    EXPECT_EQ(HexCells[Cell(10, 16)].jumpPoint, 0);
    EXPECT_EQ(AboHex_IsFreeCell(Cell(10, 16)), 0);
    // Up from row 21 the same (the points are made in cell order).
    AboJump_Activate(3);
    AboJump_Update(3);
    EXPECT_EQ(JumpPoints[3].landing, Cell(30, 15));
    // To the grid's edge without a landing.
    AboJump_Activate(2);
    AboJump_Update(2);
    EXPECT_EQ(JumpPoints[2].cell, Cell(60, 16));
    EXPECT_EQ(JumpPoints[2].usable, 0);
    EXPECT_EQ(JumpPoints[2].landing, -1);
    EXPECT_EQ(ActiveJumpPoints, 3);

    // Two up, one down active: the next is picked below.
    SysRand_Seed(7);
    for (int k = 0; k < 20; ++k) {
        i32 pick = AboJump_PickInactive();
        ASSERT_GE(pick, 0);
        EXPECT_GT(JumpPoints[pick].cell, HEX_UPPER_CELLS);
        EXPECT_LT(JumpPoints[pick].sprite, 0);
    }
    AboJump_UpdateAll();
    EXPECT_EQ(ActiveJumpPoints, JUMP_ACTIVE_MAX);

    // None created: nothing to pick, nothing activated.
    AboJump_FreePool();
    EXPECT_EQ(AboJump_PickInactive(), -1);
    AboJump_UpdateAll();
    EXPECT_EQ(ActiveJumpPoints, 0);
}

#include "tools/battleset.h"

// The data set's terrains: the bridge is the only way between the decks, and
// every swing lands two rows into the other deck.
TEST_F(BattlePathTest, TheGeneratedTerrainsJoinTheDecksByTheBridgeAndTheSwingsCrossIt)
{
    for (bool quay : {false, true}) {
        SCOPED_TRACE(quay ? "QUAY" : "DECKS");
        AboJump_FreePool();   // a new battle's points
        AboJump_CreatePool();
        codes = BattleSet_Codes(quay);
        zones = BattleSet_Zones(codes);
        Load();
        LoadZonesAndWay(BATTLESET_ZONES);
        ASSERT_EQ(ZoneCount, BATTLESET_ZONES);
        ASSERT_EQ(WayN, BATTLESET_ZONES);
        EXPECT_EQ(HexCells[Cell(39, 18)].zone, 6);
        EXPECT_EQ(HexCells[Cell(30, 18)].walkable, 0);   // the sea between the ships
        EXPECT_EQ(HexCells[Cell(7, 8)].walkable, 0);

        // From the upper deck's first zone to the lower deck's last, through the bridge.
        std::vector<int> route;
        for (int at = 1, hops = 0; at != 11 && hops < BATTLESET_ZONES; ++hops)
            route.push_back(at = WayTable[11 * BATTLESET_ZONES + at].next);
        EXPECT_EQ(route, (std::vector<int>{2, 3, 6, 9, 10, 11}));

        Fighter* across = Walker(10, 8, 66, 33);
        ASSERT_EQ(AboPath_Plan(across), 1);
        EXPECT_TRUE(StepsAreNeighbours(*across));
        EXPECT_TRUE(PathAvoids(*across, codes));

        ASSERT_EQ(JumpPointCount, 4);
        for (i32 i = 0; i < JumpPointCount; ++i) {
            AboJump_Update(i);
            const JumpPoint& point = JumpPoints[i];
            bool upper = point.cell / HEX_COLUMNS == BATTLESET_UPPER_LAST;
            EXPECT_EQ(point.usable, 1) << point.cell;
            EXPECT_EQ(point.landing, point.cell + (upper ? 6 : -6) * HEX_COLUMNS) << point.cell;
        }
    }
}
