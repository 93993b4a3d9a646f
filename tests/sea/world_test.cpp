/*
 * Tests the world loader and its coordinate helpers on maps written into the fixture's program
 * directory. The first test loads a bare 40 by 30 sea and checks wrapping, neighbours across every
 * edge and snapping to cell centres. It also checks that the helpers cope once World_Free has
 * cleared the map. WorldFixtureMap builds a 32 by 32 grid in SetUp, and each test edits its arrays
 * before Write turns them into the map, the old map and the island, town and water companions for
 * Load to read back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/sea/worldfixture.h"
#include "tests/support/testkit.h"
#include "tools/mapwriter.h"

TEST_F(WorldTest, CoordinatesWrapAndStepAcrossEveryEdge)
{
    LoadOpenSea(40, 30);
    const i32 w = 40 * 32, h = 30 * 32;
    struct Wrap { i32 x, y, wx, wy; };
    // Wrapping is modular on both axes: -1 becomes w - 1, w + 5 becomes 5, and even -10 * w - 5
    // lands on w - 5 rather than staying negative.
    const Wrap wraps[] = {
        {-1, -1, w - 1, h - 1}, {w, h, 0, 0}, {w + 5, 2 * h + 7, 5, 7},
        {-10 * w - 5, -3 * h - 1, w - 5, h - 1}, {17, 23, 17, 23},
    };
    for (const Wrap& c : wraps) {
        i32 x = c.x, y = c.y;
        World_WrapPixel(&x, &y);
        EXPECT_EQ(x, c.wx) << c.x;
        EXPECT_EQ(y, c.wy) << c.y;
    }
    struct Neighbour { i32 x, y, dir, nx, ny; };
    // Directions run clockwise from the upper left: 0 is (-1, -1), 1 up, 2 (+1, -1), 3 right, 4
    // (+1, +1), 5 down, 6 (-1, +1), 7 left. Each case steps off an edge or corner and expects the
    // row-major index ny * 40 + nx on the far side.
    const Neighbour neighbours[] = {
        {0, 5, 7, 39, 5}, {39, 5, 3, 0, 5}, {6, 0, 1, 6, 29}, {6, 29, 5, 6, 0},
        {0, 0, 0, 39, 29}, {39, 29, 4, 0, 0}, {39, 0, 2, 0, 29}, {0, 29, 6, 39, 0},
    };
    for (const Neighbour& c : neighbours)
        EXPECT_EQ(World_NeighbourIndex(c.x, c.y, c.dir), c.ny * 40 + c.nx) << c.dir;
    struct Snap { float in, out; };
    // The input is cut toward zero, then rounded down to its cell. So -0.5 becomes 0 and gives
    // centre 16, while -1.5 becomes -1, which lies in the cell starting at -32 and gives -16.
    // 100.7 gives 96 + 16 = 112. The 3e9 case checks that a value beyond the i32 range ends near
    // its top instead of wrapping negative.
    const Snap snaps[] = {{0.9f, 16}, {31.9f, 16}, {32.0f, 48}, {-0.5f, 16}, {-1.5f, -16},
                          {100.7f, 112}, {3e9f, 2147483616.0f}};
    for (const Snap& c : snaps) {
        float pos[2] = {c.in, c.in};
        World_SnapToCellCentre(pos);
        EXPECT_EQ(pos[0], c.out) << c.in;
    }
    // x = -1 wraps to 1279, in cell 39. y = 1320 wraps to 1320 - 960 = 360, which lies in cell 11
    // (352 to 383). So the call both wraps the pixels and moves them to the cell centre.
    i32 cx, cy, x = -1, y = w + 40;
    World_ToCellCentre(&cx, &cy, &x, &y);
    EXPECT_EQ(cx, 39);
    EXPECT_EQ(x, 39 * 32 + 16);
    EXPECT_EQ(cy, 11);

    // With the map freed, every helper below must cope with zero sizes: the mouse lookup finds no
    // cell and setting visibility flags reports nothing.
    World_Free();
    EXPECT_EQ(MapWidth, 0);
    EXPECT_EQ(MapPixelWidth, 0);
    i32 px = -7, py = 99999;
    World_WrapPixel(&px, &py);   // the dots call it without a map
    EXPECT_EQ(px, -7);
    EXPECT_EQ(py, 99999);
    EXPECT_EQ(World_CellUnderMouse(&px, &py), 0u);
    World_SetVisFlags(1, 1, 1);
    EXPECT_TRUE(Codes().empty());
}

// A hand-made 32 x 32 map: everything the loader derives from the cells.
class WorldFixtureMap : public WorldTest {
protected:
    static constexpr int W = 32, H = 32;
    std::vector<uint32_t> cells = std::vector<uint32_t>(W * H, CELL_SEA_SECTION | CELL_KIND_WATER);
    // The first island point lies off the map; Load still puts island 0 at the map centre.
    std::vector<MapPoint> islands = {{99, 99}, {3, 4}};
    std::vector<MapTownEntry> towns = {{5, 5, 1, 0, "ALPHA"}, {20, 8, 2, 4, "ABCDEFGHIJKLMNOPQ"}};
    // Harbour rectangles read as x1, x2, y1, y2: town 0's {6, 12, 1, 4} loads as harbourX 6, width
    // 12 - 6 = 6 and height 4 - 1 = 3.
    std::vector<MapRect> harbours = {{6, 12, 1, 4}, {28, 31, 8, 14}};

    void Set(int x, int y, uint32_t v) { cells[y * W + x] = v; }
    static uint32_t Coast(uint32_t code, bool side)
    {
        return CELL_COAST | code << CELL_ID_SHIFT | (side ? CELL_COAST_SIDE : 0u);
    }
    void Write()
    {
        // The old map's name swaps the stem's first letter for v, as OldPath does, and is written
        // from the same cells with 1 as the third argument.
        DataSet_WriteFile(root, "maps\\MAP1.prm", MapWriter_Map(W, H, 0, cells));
        DataSet_WriteFile(root, "maps\\vAP1.prm", MapWriter_Map(W, H, 1, cells));
        DataSet_WriteFile(root, "maps\\MAP1.ISL", MapWriter_Islands(islands));
        DataSet_WriteFile(root, "maps\\MAP1.TOW", MapWriter_Towns(towns));
        DataSet_WriteFile(root, "maps\\MAP1.WTR", MapWriter_Water({{1, {2, 9, 3, 30}}}, harbours));
    }
    void SetUp() override
    {
        WorldTest::SetUp();
        // The same sea-section cell keeps tile 39 here but reads back with tile 0 when given tile
        // 40 at (2, 1).
        Set(1, 1, (1u << CELL_SECTION_SHIFT) | 39);
        Set(2, 1, (1u << CELL_SECTION_SHIFT) | 40);
        Set(10, 14, CELL_KIND_FORTRESS);   // town 0's fortress pair
        Set(13, 16, CELL_KIND_FORTRESS);
        // Load marks this land coast cell as island 5 from the cell above it; the diagonal island
        // 7 at (21, 21) does not win.
        Set(20, 20, CELL_LAND | CELL_COAST);   // a land coast cell
        Set(20, 19, CELL_KIND_ISLAND | 5u << CELL_ID_SHIFT);
        Set(21, 21, CELL_KIND_ISLAND | 7u << CELL_ID_SHIFT);
        // Load rewrites code 64 as coast code 4 with the side flag, and turns the two code 16
        // cells into land houses that keep id 16.
        Set(14, 4, Coast(64, false));   // town 0's shore patch
        Set(12, 5, Coast(16, false));
        Set(13, 5, Coast(16, false));
        Set(10, 26, Coast(1, false));
    }
};

TEST_F(WorldFixtureMap, NewGameDerivesTownsPointsAndCells)
{
    Write();
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(CellAt(1, 1) & CELL_TILE_MASK, 39u);
    EXPECT_EQ(CellAt(2, 1) & CELL_TILE_MASK, 0u);

    ASSERT_EQ(MapTownCount, 2);
    const TownRecord& alpha = TownTable[0];
    EXPECT_EQ(alpha.x, 5);
    EXPECT_EQ(alpha.island, 1);
    EXPECT_STREQ(alpha.name, "ALPHA");
    EXPECT_STREQ(TownTable[1].name, "ABCDEFGHIJKLMN");
    EXPECT_EQ(TownTable[1].orientation, 1);
    const BuildingRecord& fort = alpha.buildings[BUILDING_FORTRESS];
    // The head sits 14 pixels left of and 41 above the fortress cell's corner: 10 * 32 - 14 = 306
    // and 14 * 32 - 41 = 407.
    EXPECT_EQ(fort.head.x, 10 * 32 - 14);
    EXPECT_EQ(fort.head.y, 14 * 32 - 41);
    EXPECT_EQ(fort.level, 1);
    EXPECT_EQ(fort.health, 200);
    EXPECT_EQ(fort.displayEntry, 1u);
    EXPECT_EQ(TownTable[1].buildings[BUILDING_FORTRESS].displayEntry, 0u);
    EXPECT_EQ(alpha.harbourX, 6);
    EXPECT_EQ(alpha.harbourW, 6);
    EXPECT_EQ(alpha.harbourH, 3);

    EXPECT_EQ(IslandCount, 2);
    EXPECT_EQ(IslandTable[0].x, 16 * 32);         // the centre, not the file's point
    EXPECT_EQ(IslandTable[0].y, 16 * 32 + 16);
    EXPECT_EQ(IslandTable[1].x, 3 * 32);
    EXPECT_EQ(IslandTable[1].y, 4 * 32 + 16);
    EXPECT_EQ(IslandTable[256].x, 12 * 32 + 16);  // anchor (x + 2, y + 1)
    EXPECT_EQ(IslandTable[256].y, 15 * 32 + 16);
    EXPECT_EQ(WaterZones[0].used, 1);
    EXPECT_EQ(WaterZones[0].y2, 30);

    EXPECT_EQ(CellAt(20, 20), CELL_LAND | CELL_COAST | CELL_KIND_ISLAND | 5u << CELL_ID_SHIFT);
    EXPECT_EQ(CellAt(14, 4), Coast(4, true));
    EXPECT_EQ(CellAt(12, 5), CELL_LAND | CELL_KIND_HOUSE | 16u << CELL_ID_SHIFT);
    EXPECT_EQ(CellAt(13, 5), CELL_LAND | CELL_KIND_HOUSE | 16u << CELL_ID_SHIFT);
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(TestKit_ReportTexts().empty());
}

TEST_F(WorldFixtureMap, SavedGameKeepsTownRecordsButSetsAnchorsAndIslandIds)
{
    Write();
    // A non-negative slot means a saved game. The town records set below must survive Load, while
    // the anchor and the cells' island ids are still derived from the map.
    LoadSlot = 2;
    TownTable[0].x = 7;
    std::strcpy(TownTable[0].name, "SAVED");
    TownTable[0].harbourW = 9;
    TownTable[0].buildings[BUILDING_FORTRESS].level = 2;
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(MapTownCount, 2);
    EXPECT_EQ(TownTable[0].x, 7);
    EXPECT_STREQ(TownTable[0].name, "SAVED");
    EXPECT_EQ(TownTable[0].harbourW, 9);
    EXPECT_EQ(TownTable[0].buildings[BUILDING_FORTRESS].level, 2);
    EXPECT_EQ(TownTable[0].buildings[BUILDING_FORTRESS].displayEntry, 0u);
    EXPECT_EQ(IslandTable[256].x, 12 * 32 + 16);
    EXPECT_EQ(Cell_Id(CellAt(20, 20)), 5u);
}

TEST_F(WorldFixtureMap, HeadersThatDoNotFitLoadNoGrid)
{
    struct Case { int width, height; int shortBy; };
    // Widths or heights of 22, 1025 and -1 fail the header check; the last case has a valid header
    // but a body one byte short.
    const Case cases[] = {{22, 32, 0}, {32, 22, 0}, {1025, 32, 0}, {32, -1, 0}, {32, 32, 1}};
    for (const Case& c : cases) {
        Bytes map = MapWriter_Map(c.width, c.height, 0, cells);
        map.resize(map.size() - c.shortBy);
        DataSet_WriteFile(root, "maps\\MAP1.prm", map);
        // Clears earlier message boxes so that Codes returns only this case's error.
        SysWin_ClearBoxes();
        EXPECT_EQ(Load(), 0) << c.width;
        EXPECT_EQ(MapGrid, nullptr);
        EXPECT_EQ(MapWidth, 0);
        EXPECT_EQ(VisibilityMap, nullptr);
        EXPECT_EQ(Codes(), std::vector<u32>{ERR_FILE_READ}) << c.width;
    }
}

TEST_F(WorldFixtureMap, ExtensionIsTakenFromTheFileNameOnly)
{
    Write();
    // The directory name holds a dot, so only the final path component may supply the extension.
    DataSet_WriteFile(root, "a.b\\MAP1.prm", MapWriter_Map(W, H, 0, cells));
    DataSet_WriteFile(root, "a.b\\MAP1", MapWriter_Map(W, H, 0, cells));
    std::string old = OldPath();
    EXPECT_EQ(World_Load(DataSet_HostPath(root, "a.b/MAP1").c_str(), old.c_str()), 0);
    EXPECT_EQ(World_Load(DataSet_HostPath(root, "a.b/MAP1.prm").c_str(), old.c_str()), 1);
}

TEST_F(WorldFixtureMap, OutOfRangeValuesAreReportedOnceAndClamped)
{
    islands.assign(258, {2, 2});
    islands[5] = {0x7F7F7F7F, -40};
    towns.assign(33, {5, 5, 1, 0, "T"});
    towns[1] = {40, -3, 1, 7, "OUTSIDE"};   // cell off the map, unknown kind
    harbours.assign(33, {0, 5, 0, 5});
    harbours[2] = {-9, 99, 3, 4};
    Set(29, 10, CELL_KIND_FORTRESS);   // probe at width - 3 lands on the next row
    Set(0, 13, CELL_KIND_FORTRESS);   // where row-blind index arithmetic would look
    Set(10, 14, CELL_KIND_FORTRESS | 40u << CELL_ID_SHIFT);   // no such town
    Write();
    ASSERT_EQ(Load(), 1);
    // Each count is cut to its table, and each point is pulled onto the map: island 5 goes to cell
    // (31, 0), stored as 31 * 32 and 0 * 32 + 16.
    EXPECT_EQ(IslandCount, 256);
    EXPECT_EQ(IslandTable[5].x, 31 * 32);
    EXPECT_EQ(IslandTable[5].y, 16);
    EXPECT_EQ(MapTownCount, 32);
    EXPECT_EQ(TownTable[1].x, 31);
    EXPECT_EQ(TownTable[1].y, 0);
    EXPECT_EQ(TownTable[1].kind, 0);
    // Harbour {-9, 99, 3, 4} clamps to x 0 through 31, giving width 31.
    EXPECT_EQ(TownTable[2].harbourX, 0);
    EXPECT_EQ(TownTable[2].harbourW, 31);
    for (const TownRecord& town : TownTable)
        EXPECT_EQ(town.buildings[BUILDING_FORTRESS].displayEntry, 0u);
    // One report each: island count, island points, towns (count, cell and
    // kind together), fortress id, harbours; each names the line of its own
    // rule.
    EXPECT_EQ(Codes(), std::vector<u32>(5, ERR_WORLD_DATA));
    // Takes each report's " LINE:" token up to the next space; five distinct tokens show that five
    // separate rules fired.
    std::set<std::string> lines;
    for (const std::string& text : TestKit_ReportTexts()) {
        size_t at = text.find(" LINE:");
        ASSERT_NE(at, std::string::npos) << text;
        lines.insert(text.substr(at, text.find(' ', at + 1) - at));
    }
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(WorldFixtureMap, MissingAndShortCompanionsLeaveEmptyTables)
{
    Write();
    // A water file of 30 zero bytes is too short to read, and the town file is removed so that it
    // fails to open.
    DataSet_WriteFile(root, "maps\\MAP1.WTR", Bytes(30, 0));
    std::remove(DataSet_HostPath(root, "maps/MAP1.TOW").c_str());
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(MapTownCount, 0);
    EXPECT_EQ(WaterZones[1].used, 0);
    EXPECT_EQ(WaterZones[1].x1, 0);
    // The fortress pair names town 0 of a map without towns.
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_FILE_OPEN, ERR_WORLD_DATA, ERR_FILE_READ}));
}

TEST_F(WorldTest, MissionMapPathsFollowTheMapLookup)
{
    char map[PATH_BUFFER_SIZE], old[PATH_BUFFER_SIZE];
    MapInMissionDir = 1;
    // Mission 5 and nation 1 give folder MIS05 and nation folder RED; the old map differs only in
    // the first letter of the file name.
    ASSERT_EQ(World_MissionMapPaths(5, 1, map, old, sizeof map), 1);
    EXPECT_EQ(std::string(map), std::string(DataDirs.root) + "PRM\\MISSIONS\\MIS05\\RED\\MIS05RED.prm");
    EXPECT_EQ(std::string(old), std::string(DataDirs.root) + "PRM\\MISSIONS\\MIS05\\RED\\vIS05RED.prm");
    MapInMissionDir = 0;
    // With the switch off, the path lies under the data directory, and nation 9 gives the folder
    // and suffix 000.
    ASSERT_EQ(World_MissionMapPaths(12, 9, map, old, sizeof map), 1);
    EXPECT_EQ(std::string(map), std::string(DataDirs.data) + "MISSIONS\\MIS12\\000\\MIS12000.prm");
}
