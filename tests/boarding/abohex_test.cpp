/*
 * Checks the battle's hex grid against fixed numbers: cells to pixels and back, steps and
 * directions between cells, distances checked against a breadth-first walk, pixel directions and
 * twelve-way aims, the ring-by-ring fighter search, and the loaders for the hex, zone and way
 * images. Each TEST_F builds its grid through the BattleGridTest fixture, whose Fill, Load, Zone
 * and Man helpers set cell codes, load them and place men, so a test loads before it reads
 * HexCells or neighbours. Two more tests check how crews are capped for a battle and how fighter
 * kinds are read from an ini file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "tests/boarding/battlefixture.h"

using HexGridTest = BattleGridTest;

namespace {

struct Coords {
    i32 column, row;
};

// Returns the coordinates one step in dir from (column, row); AboHex_StepCoords moves its
// arguments in place, so the copies passed by value are what change and are handed back.
Coords Stepped(i32 column, i32 row, i32 dir)
{
    AboHex_StepCoords(&column, &row, dir);
    return {column, row};
}

// Steps over the six true neighbours from a cell to every other.
std::vector<i32> Breadth(i32 from)
{
    // Every cell starts at -1, meaning not reached; because the queue is first in first out, a
    // cell's first visit comes along a shortest walk, so its count is set once and never lowered.
    std::vector<i32> steps(HEX_CELLS, -1);
    std::deque<i32> queue = {from};
    steps[from] = 0;
    const i32 dirs[6] = {HEX_N, HEX_NE, HEX_SE, HEX_S, HEX_SW, HEX_NW};
    while (!queue.empty()) {
        i32 at = queue.front();
        queue.pop_front();
        for (i32 dir : dirs) {
            i32 next = AboHex_Step(at, dir);
            // A step off the grid gives -1 and is skipped, as is any cell already counted.
            if (next >= 0 && steps[next] < 0) {
                steps[next] = steps[at] + 1;
                queue.push_back(next);
            }
        }
    }
    return steps;
}

} // namespace

TEST_F(HexGridTest, CellsPixelsAndStepsAgree)
{
    i32 x, y;
    // Columns lie 24 pixels apart and rows 32, and these two points fit an odd column sitting 16
    // pixels lower: (1, 0) maps to (24, 16) while the even (2, 3) maps to (48, 96).
    AboHex_CellToPixel(1, 0, &x, &y);
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 16);
    AboHex_CellToPixel(2, 3, &x, &y);
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 96);
    for (i32 cell = 0; cell < HEX_CELLS; ++cell) {
        i32 column, row;
        // Round trip over the whole grid: the index is row * 80 + column, so each cell's pixel
        // must lead back to the same index.
        AboHex_CellToPixel(cell % 80, cell / 80, &x, &y);
        AboHex_PixelToCell(x, y, &column, &row);
        ASSERT_EQ(row * 80 + column, cell);
    }
    // The borders inside a cell's box: (offset x, offset y) -> cell moved by.
    const struct { i32 column, dx, dy, movedColumn, movedRow; } borders[] = {
        {4, 9, 15, 1, 0}, {4, 9, 14, 0, 0},     // even, upper: a = 2d + v >= 33
        {4, 8, 16, 0, 1}, {4, 9, 16, 1, 0},     // even, lower: b = v - 2d >= 0
        {5, 9, 0, 1, 0}, {5, 8, 0, 0, 0},       // odd, upper: b < -16
        {5, 17, 16, 1, 1}, {5, 16, 16, 0, 0},   // odd, lower: a > 48
    };
    // Each point is the box corner column * 24, 10 * 32 plus the offsets; for the first pair, (9,
    // 15) gives 2 * 9 + 15 = 33 and crosses into column 5, while (9, 14) gives 32 and stays.
    for (const auto& b : borders) {
        i32 column, row;
        AboHex_PixelToCell(b.column * 24 + b.dx, 10 * 32 + b.dy, &column, &row);
        EXPECT_EQ(column, b.column + b.movedColumn) << b.column << " " << b.dx << "," << b.dy;
        EXPECT_EQ(row, 10 + b.movedRow) << b.column << " " << b.dx << "," << b.dy;
    }
    // Eight walking frames of a direction cover the pixels between the cells.
    AboHex_InitDirections();
    // Both an even and an odd column, since their neighbouring rows differ; each direction's pixel
    // step times eight frames must equal the gap between the two cells' pixels, and DirectionTo
    // must give back the direction stepped.
    for (i32 column : {4, 5})
        for (i32 dir = 0; dir < HEX_DIRECTIONS; ++dir) {
            Coords to = Stepped(column, 10, dir);
            i32 x0, y0, x1, y1;
            AboHex_CellToPixel(column, 10, &x0, &y0);
            AboHex_CellToPixel(to.column, to.row, &x1, &y1);
            EXPECT_EQ(x1 - x0, 8 * HexDirections[dir].stepX) << column << " dir " << dir;
            EXPECT_EQ(y1 - y0, 8 * HexDirections[dir].stepY) << column << " dir " << dir;
            EXPECT_EQ(AboHex_DirectionTo(column, 10, to.column, to.row), dir) << column;
        }
    // North-east from an even column climbs a row and south-east keeps it; from an odd column
    // north-east keeps the row and south-east descends one.
    EXPECT_EQ(Stepped(4, 10, HEX_NE).row, 9);
    EXPECT_EQ(Stepped(4, 10, HEX_SE).row, 10);
    EXPECT_EQ(Stepped(5, 10, HEX_NE).row, 10);
    EXPECT_EQ(Stepped(5, 10, HEX_SE).row, 11);
    // Steps that leave the grid, off the top row or past column 79, give -1; after Load the
    // neighbour table holds the same answers.
    EXPECT_EQ(AboHex_Step(Cell(0, 0), HEX_N), -1);
    EXPECT_EQ(AboHex_Step(Cell(79, 5), HEX_E), -1);
    Load();
    EXPECT_EQ(HexCells[Cell(0, 0)].neighbour[HEX_NW], -1);
    EXPECT_EQ(HexCells[Cell(4, 10)].neighbour[HEX_NE], Cell(5, 9));
}

TEST_F(HexGridTest, DistanceCountsTheStepsOfTheShortestWalk)
{
    // Worked distances: three columns along row 10, four rows down column 4, and a mix of both
    // needing five steps.
    EXPECT_EQ(AboHex_Distance(Cell(4, 10), Cell(7, 10)), 3);
    EXPECT_EQ(AboHex_Distance(Cell(4, 10), Cell(4, 14)), 4);
    EXPECT_EQ(AboHex_Distance(Cell(4, 10), Cell(6, 6)), 5);
    // From even and odd columns, near the edges and in the middle, to every cell.
    for (i32 from : {Cell(4, 10), Cell(5, 10), Cell(0, 0), Cell(79, 37), Cell(40, 19), Cell(33, 2)}) {
        // Breadth walks only the six true neighbours, so Distance must match it for every cell and
        // not just nearby ones; ASSERT stops at the first mismatch instead of flooding the output.
        std::vector<i32> steps = Breadth(from);
        for (i32 cell = 0; cell < HEX_CELLS; ++cell)
            ASSERT_EQ(AboHex_Distance(from, cell), steps[cell]) << from << " to " << cell;
    }
}

TEST_F(HexGridTest, PixelDirectionsAndAimsSplitAtTheirBounds)
{
    // Moves from (100, 100): a zero move counts as south, and the cases sit on both sides of each
    // bound; with dx 10, dy 20 is still south-east and 21 already south, and dy -19 is north-east
    // while -20 is north.
    const struct { i32 dx, dy, dir; } moves[] = {
        {0, 5, HEX_S}, {0, 0, HEX_S}, {0, -5, HEX_N}, {10, 0, HEX_NE}, {-10, 0, HEX_SW},
        {10, 21, HEX_S}, {10, 20, HEX_SE}, {10, 1, HEX_SE}, {10, -19, HEX_NE}, {10, -20, HEX_N},
        {-10, -21, HEX_N}, {-10, -20, HEX_NW}, {-10, -1, HEX_NW}, {-10, 19, HEX_SW}, {-10, 20, HEX_S},
    };
    for (const auto& m : moves)
        EXPECT_EQ(AboPath_Direction(100, 100, 100 + m.dx, 100 + m.dy), m.dir) << m.dx << "," << m.dy;
    // Aims number twelve sectors clockwise from straight up: 3 is due right, 6 straight down and 9
    // due left; each pair such as (100, 26) giving 3 and (100, 27) giving 4 pins one sector bound.
    const struct { i32 dx, dy, aim; } aims[] = {
        {0, 1, 6}, {0, -1, 0}, {100, 374, 6}, {100, 373, 5}, {100, 100, 4}, {100, 27, 4},
        {100, 26, 3}, {100, 0, 3}, {100, -26, 2}, {100, -100, 1}, {100, -373, 0},
        {-100, -374, 0}, {-100, -373, 11}, {-100, -100, 10}, {-100, -27, 10}, {-100, -26, 9},
        {-100, 0, 9}, {-100, 26, 8}, {-100, 100, 7}, {-100, 373, 6},
    };
    for (const auto& a : aims)
        EXPECT_EQ(AboPath_AimDirection(0, 0, a.dx, a.dy), a.aim) << a.dx << "," << a.dy;
}

TEST_F(HexGridTest, FightersAroundAreListedRingByRingAndTheListHoldsAHundred)
{
    // The whole grid is walkable, so any ring cell can hold a man.
    Fill(0, 0, 79, 37, 1);
    Load();
    i32 near = Man(20, 9);          // ring 1, N
    i32 far = Man(22, 10);          // ring 2
    i32 dead = Man(21, 10, FIGHTER_DEAD);
    Man(20, 10);                    // the centre is not looked at
    // Radius 3 reaches both live men; the dead man in ring 1 and the man on the centre are left
    // out, and the ring-1 man is listed before the ring-2 one.
    ASSERT_EQ(AboHex_FightersAround(20, 10, 3), 2);
    EXPECT_EQ(FightersAroundList[0], near);
    EXPECT_EQ(FightersAroundList[1], far);
    (void)dead;
    // A crowd: the count is what the list holds; a radius of 999 is held to
    // the grid.
    for (i32 r = 0; r < 38; r += 2)
        for (i32 c = 0; c < 80; c += 8)
            if (!HexCells[Cell(c, r)].sprite)
                Man(c, r);
    // The crowd adds a man every eight columns on every second row wherever no sprite stands,
    // enough to fill the list, so the count stops at HEX_AROUND_MAX; a negative radius finds
    // nobody.
    EXPECT_EQ(AboHex_FightersAround(40, 19, 999), HEX_AROUND_MAX);
    EXPECT_EQ(AboHex_FightersAround(40, 19, -3), 0);
}

TEST_F(HexGridTest, TheHexFileMakesCellsJumpPointsAndNodes)
{
    // One walkable strip on row 5, columns 10 to 20; the other codes are set over it before the
    // file is written.
    Fill(10, 5, 20, 5, 1);
    codes[Cell(5, 20)] = 1;     // past the file's end
    codes[Cell(12, 5)] = 31;
    codes[Cell(14, 5)] = 200;   // past the decor slots
    codes[Cell(16, 5)] = 7;     // decor without its sprite file
    Bytes hex = TerrainWriter_Hex(codes);
    // Cutting to 1000 bytes drops every cell index from 1000 on, so (5, 20), index 1605, stays
    // blocked though coded walkable; (3, 3), index 243, is set straight in the bytes below the cut
    // and loads as walkable.
    hex.resize(1000);           // the lower rows are missing
    hex[Cell(3, 3)] = 1;
    AboHex_LoadHexImage(hex.data(), static_cast<u32>(hex.size()));
    // Code 31 makes the only jump point, facing direction 1, and its cell stays walkable.
    EXPECT_EQ(JumpPointCount, 1);
    EXPECT_EQ(JumpPoints[0].cell, Cell(12, 5));
    EXPECT_EQ(JumpPoints[0].direction, 1);
    EXPECT_EQ(HexCells[Cell(12, 5)].walkable, 1);
    for (i32 blocked : {Cell(14, 5), Cell(16, 5), Cell(10, 6), Cell(0, 0), Cell(5, 20)})
        EXPECT_EQ(HexCells[blocked].walkable, 0) << blocked;
    // A plain walkable cell loads with no occupant and no jump point.
    EXPECT_EQ(HexCells[Cell(11, 5)].walkable, 1);
    EXPECT_EQ(HexCells[Cell(11, 5)].occupant, -1);
    EXPECT_EQ(HexCells[Cell(11, 5)].jumpPoint, -1);
    // Nodes for the walkable cells and the jump point, numbered in cell order.
    EXPECT_EQ(PathNodeCount, 1 + 9);
    // Count traced: row 5 columns 10 to 20 give 11 cells, less the blocked 14 and 16 leaves 9, and
    // (3, 3) adds one; as the lowest index (3, 3) gets node 0 and (10, 5) node 1.
    EXPECT_EQ(HexCells[Cell(3, 3)].pathNode, 0);
    u32 secondCell = PathNodes[1].cell;   // a packed field: read by value
    EXPECT_EQ(secondCell, static_cast<u32>(Cell(10, 5)));
    EXPECT_EQ(HexCells[Cell(14, 5)].pathNode, -1);
    // The short file and the bad code give one report; the missing decor its
    // own from the file services.
    std::vector<u32> codesSeen = Codes();
    EXPECT_EQ(std::count(codesSeen.begin(), codesSeen.end(), u32{ERR_ABO_TERRAIN}), 1);
}

TEST_F(HexGridTest, ZonesAndWayAreTakenOnlyWhenTheyFitTheGrid)
{
    // Two halves of a fully walkable grid, columns 0 to 39 in zone 1 and 40 to 79 in zone 2, with
    // zone 0 left empty, so each real zone holds 40 * 38 cells.
    Fill(0, 0, 79, 37, 1);
    Load();
    Zone(0, 0, 39, 37, 1);
    Zone(40, 0, 79, 37, 2);
    LoadZonesAndWay(3);
    ASSERT_EQ(ZoneCount, 3);
    EXPECT_EQ(BattleZones[0].cellCount, 0);
    EXPECT_EQ(BattleZones[1].cellCount, 40 * 38);
    EXPECT_EQ(MaxZoneCells, 40 * 38);
    EXPECT_EQ(BattleZones[2].gangplank, -1);
    EXPECT_EQ(HexCells[Cell(50, 3)].zone, 2);
    ASSERT_EQ(WayN, 3);
    // The way table is ZoneCount by ZoneCount read row by row, so entry 2 * 3 + 1 is row 2, column
    // 1.
    EXPECT_EQ(WayTable[2 * 3 + 1].next, 2);

    Bytes good = TerrainWriter_Zones(zones, 3);
    const size_t firstCellOfZone1 = 3040 * 8 + 4 + 12 + 12;   // zone 0's record, then zone 1's head
    struct Case {
        const char* what;
        size_t at;
        u32 value;
        size_t size;
    };
    // Each case writes its value over four bytes at its offset, lowest byte first, then loads that
    // many bytes; 8 * 7 is the start of the eighth 8-byte record in the first 3040 * 8 bytes, and
    // a size of exactly 3040 * 8 ends before the zone count.
    const Case hostile[] = {
        {"a cell outside the grid", firstCellOfZone1, 5000, good.size()},
        {"a zone outside the zones", 8 * 7, 99, good.size()},
        {"a short file", 0, 1, good.size() - 3},
        {"no zone count", 0, 1, 3040 * 8},
    };
    for (const Case& c : hostile) {
        Bytes bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[c.at + k] = static_cast<u8>(c.value >> (8 * k));
        // Every rejected image must drop all zones, clear the zone of each cell loaded before, and
        // raise exactly one message box.
        i32 boxes = SysWin_BoxCount();
        AboHex_LoadZonesImage(bytes.data(), static_cast<u32>(c.size));
        EXPECT_EQ(ZoneCount, 0) << c.what;
        EXPECT_EQ(BattleZones, nullptr) << c.what;
        EXPECT_EQ(HexCells[Cell(50, 3)].zone, 0) << c.what;
        EXPECT_EQ(SysWin_BoxCount(), boxes + 1) << c.what;
    }

    // The good zones are loaded again first, since the way loader checks its table against the
    // current zone count of 3.
    AboHex_LoadZonesImage(good.data(), static_cast<u32>(good.size()));
    // Three bad tables: a count of 2 against 3 zones, nine entries whose next zone 3 is past the
    // last zone 2, and eight entries where nine are needed.
    const struct { const char* what; Bytes way; } ways[] = {
        {"another zone count", TerrainWriter_WayEntries(2, std::vector<std::pair<int, int>>(4, {1, 1}))},
        {"a next zone outside", TerrainWriter_WayEntries(3, std::vector<std::pair<int, int>>(9, {3, 1}))},
        {"a short table", TerrainWriter_WayEntries(3, std::vector<std::pair<int, int>>(8, {1, 1}))},
    };
    for (const auto& w : ways) {
        AboHex_LoadWayImage(w.way.data(), static_cast<u32>(w.way.size()));
        EXPECT_EQ(WayTable, nullptr) << w.what;
        EXPECT_EQ(WayN, 0) << w.what;
    }
}

#include "boarding/abobattle.h"

TEST(BattleSidesTest, ACappedSideKeepsTheRatioOfTheCrews)
{
    // The expectations fit this trace: the local crew is capped first and the opponent scaled by
    // the same ratio with the fraction dropped, then the opponent is capped and the local scaled
    // again, and each side gains one. 30 against 10 gives 20 and 10 * 20 / 30 = 6, so 21 and 7; 30
    // against 60 becomes 20 against 40, then 20 against 10 after the second cap, so 11 and 21.
    const struct { i32 l, o, lmax, omax, fl, fo; } cases[] = {
        {30, 10, 20, 20, 21, 7},    // the local side is capped
        {10, 50, 20, 20, 5, 21},    // the opponent is capped
        {8, 12, 20, 20, 9, 13},     // both within their caps
        {30, 60, 20, 20, 11, 21},   // both capped, the second cap last
        {10, 5, -5, 20, 1, 1},      // a cap below 0 fields the leader alone
        {0, 50, 20, 20, 1, 21},
        {50, 0, 20, 20, 21, 1},
    };
    for (const auto& c : cases) {
        i32 fl = -1, fo = -1;
        AboBattle_FieldedMen(c.l, c.o, c.lmax, c.omax, &fl, &fo);
        EXPECT_EQ(fl, c.fl) << c.l << " against " << c.o;
        EXPECT_EQ(fo, c.fo) << c.l << " against " << c.o;
    }
}

#include "tools/iniwriter.h"

TEST_F(HexGridTest, FighterKindsComeFromTheirSectionsWithTheirDefaults)
{
    // The checks below show section MATELOT filling kind 3 and LIEUTENANT VILLE kind 6; keys a
    // section lacks keep their defaults, such as detect 999 and guard ray 2 for kind 6.
    IniDocument doc = {
        {"MATELOT", {{"PDV", "12"}, {"DETECT", "6"}, {"TOUCHER1PORTEE1", "50"}, {"DEGAT1ARME1", "3"},
                     {"NB", "0"}, {"RECHARGE", "20"}, {"PORTEE1ARME2", "4"}, {"DEGAT1ARME2", "5"},
                     {"GUARD_RAY", "3"}, {"PORTEE", "7"}, {"APPORT", "8"}}},
        {"LIEUTENANT VILLE", {{"PDV", "20"}}},
        {"REGEN", {{"NB_FRAMES", "30"}, {"REGEN_HP", "1"}}},
    };
    ASSERT_TRUE(IniWriter_Write(root, "ABO.CRK", doc));
    IniHandle abo = {};
    Ini_Open(DataSet_HostPath(root, "ABO.CRK").c_str(), &abo);
    // The kinds are read before Ini_Close and checked after it, so the values checked are those
    // held in FighterKinds.
    AboFighter_LoadKinds(&abo);
    Ini_Close(&abo);
    const FighterKind& sailor = FighterKinds[3];
    EXPECT_EQ(sailor.pdv, 12);
    EXPECT_EQ(sailor.detect, 6);
    EXPECT_EQ(sailor.portee, 7);
    EXPECT_EQ(sailor.apport, 8);
    EXPECT_EQ(sailor.swordChance, 50);
    EXPECT_EQ(sailor.swordDamage, 3);
    EXPECT_EQ(sailor.shots, 0);
    EXPECT_EQ(sailor.reload, 20);
    EXPECT_EQ(sailor.gunRange, 4);
    EXPECT_EQ(sailor.gunDamage, 5);
    EXPECT_EQ(sailor.guardRay, 3);
    EXPECT_EQ(FighterKinds[6].pdv, 20);
    EXPECT_EQ(FighterKinds[6].detect, 999);
    EXPECT_EQ(FighterKinds[6].guardRay, 2);
    // Kind 0 has no section in this file and reads 999 hit points.
    EXPECT_EQ(FighterKinds[0].pdv, 999);
    EXPECT_EQ(RegenFrames, 30);
    EXPECT_EQ(RegenHp, 1);
}
