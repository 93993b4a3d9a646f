#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "sea/nav.h"
#include "tests/sea/worldfixture.h"
#include "tools/pictureset.h"

static bool IsEdgeCode(u32 code)
{
    return code == 1 || code == 2 || code == 4 || code == 8 || code == 16 || code == 32 ||
           code == 48 || code == 64;
}

// Walks from (x, y) one way round; true when every cell reached is a coast
// line and the walk comes round to a cell it has passed within the bound.
// (A diagonal coast's walk skips a corner cell at each tip, and a cell of
// its outer lane joins the coast line, so not every cell is passed again.)
static bool WalkGoesRound(i32 x, i32 y, i32 reverse, int bound)
{
    std::set<std::pair<i32, i32>> passed = {{x, y}};
    for (int step = 1; step <= bound; ++step) {
        if (!World_CoastStep(&x, &y, reverse))
            return false;
        MapCell v = *World_CellAt(x, y);
        if ((v & CELL_LAND) || !IsEdgeCode(Cell_Id(v)))
            return false;
        if (!passed.insert({x, y}).second)
            return true;
    }
    return false;
}

// The path-finder leaves the coast from (x, y) on open water, going either
// way round, whatever its heading.
static bool LeftForEveryHeading(i32 x, i32 y)
{
    for (i32 side = 0; side < 2; ++side)
        for (i32 h = 0; h < 16; ++h) {
            Vector2 exit;
            if (!Nav_CoastExit(x, y, side, h, &exit))
                return false;
            MapCell v = *World_CellAt(static_cast<i32>(exit.x) >> 5, static_cast<i32>(exit.y) >> 5);
            if (v & (CELL_LAND | CELL_COAST))
                return false;
        }
    return true;
}

static bool CoastIsWalkable(i32 x, i32 y)
{
    return WalkGoesRound(x, y, 0, 200) && WalkGoesRound(x, y, 1, 200) && LeftForEveryHeading(x, y);
}

TEST_F(WorldTest, DefaultMapSetLoadsCleanInTheMissionsOrder)
{
    ASSERT_TRUE(WorldSet_Generate(root));
    const WorldDescription& world = WorldSet_DefaultWorld();
    MapPoint lagoon = WorldSet_DefaultLagoonPoint();
    for (i32 lookup = 1; lookup >= 0; --lookup)
        for (i32 nation = 1; nation <= 5; ++nation) {
            SCOPED_TRACE(testing::Message() << "nation " << nation << " lookup " << lookup);
            MapInMissionDir = lookup;
            PlayerNation = static_cast<u8>(nation);
            char map[PATH_BUFFER_SIZE], old[PATH_BUFFER_SIZE];
            ASSERT_EQ(World_MissionMapPaths(1, nation, map, old, sizeof map), 1);
            ASSERT_EQ(World_Load(map, old), 1);
            Terrain_OpenMapBank();
            Occupancy_Build();
            Flood_FillMap(0, lagoon.x, lagoon.y);
            Terrain_LoadMapPalettes(TerrainBankFile);
            Terrain_CloseMapBank();
            EXPECT_EQ(BoxCount(), 0);
            ASSERT_EQ(MapWidth, 128);
            EXPECT_GT(CoastWalkLimit, 100);
            ASSERT_EQ(MapTownCount, static_cast<i32>(world.towns.size()));
            EXPECT_EQ(MapPaletteCount, 2);
            EXPECT_EQ(MapPaletteTable[1].Inc, 256);   // the shore's surf cycles
            EXPECT_EQ(OldMapTileCount, 24);
            EXPECT_EQ(OldMapCells[3 * 128 + 3], 5);

            // Coast lines: valid codes, and every one is walked round and left.
            for (i32 y = 0; y < 128; ++y)
                for (i32 x = 0; x < 128; ++x) {
                    MapCell v = CellAt(x, y);
                    if (!(v & CELL_COAST) || (v & CELL_LAND))
                        continue;
                    ASSERT_TRUE(IsEdgeCode(Cell_Id(v))) << x << "," << y;
                    ASSERT_TRUE(CoastIsWalkable(x, y)) << x << "," << y;
                }
            // Land coast cells joined their island.
            EXPECT_EQ(Cell_Kind(CellAt(18, 30)), CELL_KIND_ISLAND);
            EXPECT_EQ(Cell_Id(CellAt(18, 30)), 1u);
            // The lagoon floods; its reef stays.
            MapCell pool = CellAt(lagoon.x, lagoon.y);
            EXPECT_TRUE((pool & CELL_LAND) && Cell_Kind(pool) == CELL_KIND_ISLAND && !Cell_Id(pool));
            EXPECT_EQ(Cell_Section(CellAt(38, 86)), 5u);
            EXPECT_EQ(Cell_Kind(CellAt(lagoon.x, 80)), CELL_KIND_ISLAND);
            EXPECT_EQ(Cell_Id(CellAt(lagoon.x, 80)), 3u);
            // Banks: sections, palettes of cells and the towns' footprints.
            for (i32 s : {1, 3, 4, 5})
                EXPECT_NE(PageTable[s * 128], nullptr) << s;
            EXPECT_EQ(PageTable[2 * 128], nullptr);
            EXPECT_EQ(CellAt(17, 19) & CELL_PALETTE_MASK, 1u << CELL_PALETTE_SHIFT);
            EXPECT_EQ(CellAt(30, 30) & CELL_PALETTE_MASK, 0u);

            std::set<i32> kinds, harbourWidths;
            for (size_t t = 0; t < world.towns.size(); ++t) {
                const WorldTown& plan = world.towns[t];
                const TownRecord& town = TownTable[t];
                EXPECT_EQ(town.kind, plan.kind);
                EXPECT_EQ(town.x, plan.x);
                kinds.insert(town.kind);
                harbourWidths.insert(town.harbourW);
                const BuildingRecord& fort = town.buildings[BUILDING_FORTRESS];
                EXPECT_EQ(fort.displayEntry, plan.fortX >= 0 ? 1u : 0u) << t;
                if (plan.fortX >= 0) {
                    EXPECT_EQ(fort.head.x, plan.fortX * 32 - 14);
                    EXPECT_EQ(IslandTable[256 + t].x, (plan.fortX + 2) * 32 + 16);
                    EXPECT_EQ(OccupancyMap[plan.fortY * 128 + plan.fortX], 0x200 + t);
                }
                if (plan.kind < 16) {
                    EXPECT_NE(CellAt(plan.x + 1, plan.y + 1) & CELL_TRANSPARENT, 0u);
                }
                EXPECT_EQ(Cell_Kind(CellAt(plan.harbour.x1 + 1, plan.harbour.y1 + 1)),
                          CELL_KIND_TOWN_WATER);
            }
            EXPECT_TRUE(kinds.count(20) && kinds.count(24) && kinds.count(0) && kinds.count(4));
            EXPECT_TRUE(harbourWidths.count(5) && harbourWidths.count(6));
            EXPECT_EQ(WaterZones[0].used, 1);
            EXPECT_TRUE(Codes().empty());

            Occupancy_Free();
            World_Free();
            Terrain_FreeSections();
            Terrain_FreeMapPalettes();
        }
}

TEST_F(WorldTest, ScaledWorldLoadsAtTheBenchmarkSize)
{
    WorldDescription world = WorldSet_ScaledWorld(512, 512);
    EXPECT_EQ(world.towns.size(), 32u);
    WriteWorld(world, WorldSet_Build(world));
    ASSERT_EQ(Load(), 1);
    const u16* image = MiniMapState.image;   // the map's own minimap
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(MapTownCount, 32);
    EXPECT_GT(CoastWalkLimit, 100);
    for (i32 y = 0; y < 512; ++y)
        for (i32 x = 0; x < 512; ++x) {
            MapCell v = CellAt(x, y);
            if ((v & CELL_COAST) && !(v & CELL_LAND)) {
                ASSERT_TRUE(IsEdgeCode(Cell_Id(v)) && CoastIsWalkable(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(image[8 * MINIMAP_SIZE + 8], OLDMAP_PLAIN_LAND);   // cells (32, 32): an island
    EXPECT_EQ(image[0], OLDMAP_WATER_COLOUR);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_TRUE(Codes().empty());
}

// The old chart's palette shares no colour with any other palette of the
// map's terrain and sea, and none of those holds black, so the chart shows
// on screen. The boats' own palettes draw sprites, not cells.
TEST_F(WorldTest, ParchmentColoursAreTheOldChartsOwn)
{
    ASSERT_TRUE(WorldSet_Generate(root));
    ASSERT_TRUE(PictureSet_Generate(root));
    std::set<u16> parchment, others;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".555")
            continue;
        std::string bytes = TestKit_ReadFile(entry.path().string());
        if (entry.path().parent_path().filename() == "Bateaux")
            continue;
        bool isParchment = entry.path().filename() == "Vc_mer0.555";
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            u16 colour = static_cast<u16>(static_cast<u8>(bytes[i]) | static_cast<u8>(bytes[i + 1]) << 8);
            (isParchment ? parchment : others).insert(colour);
        }
    }
    ASSERT_GT(parchment.size(), 30u);
    EXPECT_FALSE(parchment.count(0));
    EXPECT_FALSE(others.count(0));
    for (u16 colour : parchment)
        EXPECT_FALSE(others.count(colour)) << std::hex << colour;
}
