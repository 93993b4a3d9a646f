// The world of the data set: a builder of maps of any size (islands ringed
// by coast lines, towns with their grounds, harbours and fortresses,
// lagoons closed by reefs), the terrain banks and tiles that draw them,
// and the default mission's map set for the five colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bgwriter.h"
#include "tools/dataset.h"
#include "tools/mapwriter.h"

enum WorldIslandShape { WORLD_ISLAND_RECT, WORLD_ISLAND_DIAMOND };

struct WorldIsland {
    int number;                 // id of its ground cells, 1 to 255
    WorldIslandShape shape;
    int x0, y0, x1, y1;         // rectangle: the land cells, bounds included
    int cx, cy, radius;         // diamond round the top-left corner of cell (cx, cy): the
                                // coast line where (|2 dx + 1| + |2 dy + 1|) / 2 = radius,
                                // land inside, and a lane of coast water one cell outside
};

struct WorldTown {
    std::string name;
    uint8_t kind;               // 0, 4, 8, 12, 20 or 24
    int x, y;                   // footprint corner
    int island;
    MapRect harbour;            // town water
    int fortX, fortY;           // a 4 x 3 fortress ground from here; -1: none
};

// A ring of reef (blocking cells) round a pool of open water.
struct WorldLagoon {
    int x0, y0, x1, y1;         // the reef ring, bounds included
};

struct WorldDescription {
    int width, height;
    std::vector<WorldIsland> islands;
    std::vector<WorldTown> towns;
    std::vector<WorldLagoon> lagoons;
    std::vector<MapWaterZone> zones;
};

struct BuiltWorld {
    int width = 0, height = 0;
    std::vector<uint32_t> cells;      // the map
    std::vector<uint32_t> oldCells;   // the old chart of the same size
};

enum : int {
    WORLD_MAP_BANK = 0,         // BANK00 of CRK\BANKS.CRK: the map bank
    WORLD_OLD_BANK = 1,         // BANK01: the old-map bank
    // Map bank sections.
    WORLD_COAST_SECTION = 1,
    WORLD_SEA_SECTION = 2,
    WORLD_TOWN_SECTION = 3,
    WORLD_LAND_SECTION = 4,
    WORLD_REEF_SECTION = 5,
    // Old-map bank sections.
    WORLD_OLD_SEA_SECTION = 0,
    WORLD_OLD_COAST_SECTION = 1,
    WORLD_OLD_LAND_SECTION = 4,
};

// The default mission's world: 128 x 128, mostly open sea, three islands,
// seven towns (among them a port and a lair), a water zone and a lagoon.
// The mission writer reads the towns and the lagoon from here.
const WorldDescription& WorldSet_DefaultWorld();
// One cell inside the default world's lagoon (for the mission key
// POINTS_TRANSFORMWATERINISLAND0).
MapPoint WorldSet_DefaultLagoonPoint();
// A world of any size (the benchmarks take 512 x 512): islands tiled in
// blocks of 64 cells, towns on the first 32 rectangular ones.
WorldDescription WorldSet_ScaledWorld(int width, int height);

BuiltWorld WorldSet_Build(const WorldDescription& world);
// Cells a town of a kind covers from its corner: 10 x 8 (kinds 0 and 8),
// 8 x 10 (4 and 12), 7 x 7 (the port), 4 x 4 (the lair); 0 x 0 otherwise.
void WorldSet_FootprintSize(uint8_t kind, int* across, int* down);

// The files of a world.
Bytes WorldSet_MapFile(const BuiltWorld& built);
Bytes WorldSet_OldMapFile(const BuiltWorld& built);
Bytes WorldSet_IslandsFile(const WorldDescription& world);
Bytes WorldSet_TownsFile(const WorldDescription& world);
Bytes WorldSet_WaterFile(const WorldDescription& world);

// The colours with a default mission 1, and the stem of their files.
extern const char* const WorldSet_MissionColours[5];
std::string WorldSet_MissionStem(int mission, const std::string& colour);

// The banks file, the map and old-map banks, their tiles and palettes, the
// fog masks, and the default mission's maps for every colour.
bool WorldSet_Generate(const std::string& root);
// The terrain alone (banks, tiles, palettes, masks), for tests that bring
// their own maps.
bool WorldSet_GenerateTerrain(const std::string& root);
// A world's map, old map and companions as stem + ".prm", "v" + ..., beside
// each other in dir.
bool WorldSet_WriteMapSet(const std::string& root, const std::string& dir,
                          const std::string& stem, const WorldDescription& world,
                          const BuiltWorld& built);
