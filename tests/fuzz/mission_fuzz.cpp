// libFuzzer entry: any text as the mission file (.sno) over a small
// generated map (loaded once, put back before each input) with the data
// set's boat types. Towns, boats, roads,
// scenarios, lists and relations must stay inside their tables, and every
// block the file makes is freed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/ourmem.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/anchor.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/route.h"
#include "sea/steer.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "tools/boatset.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/worldset.h"

static const std::string& ScratchRoot()
{
    static const std::string root = "/tmp/zz_mission_fuzz_" + std::to_string(getpid());
    return root;
}

// The map the seeds are written for: two islands, an ordinary town, a port
// and a lair.
static WorldDescription MissionFuzz_World()
{
    return {64,
            64,
            {{1, WORLD_ISLAND_RECT, 8, 8, 27, 23, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 36, 36, 50, 50, 0, 0, 0}},
            {{"ALPHA", 0, 10, 8, 1, {11, 16, 2, 6}, -1, -1},
             {"PORTO", 20, 37, 37, 2, {38, 42, 30, 34}, -1, -1},
             {"LAIR", 24, 45, 45, 2, {52, 55, 45, 48}, -1, -1}},
            {},
            {}};
}

// Every road point and follower step on every road, for every boat.
static void WalkRoads()
{
    for (i32 road = 0; road < ROUTE_SLOTS; ++road) {
        i32 x = 0, y = 0;
        for (i32 i = 0; i < Route_PointCount(road); ++i)
            Route_PointPosition(road, i, &x, &y);
        for (i32 s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS; s = BoatTable[s].next) {
            Route_NearestPoint(road, s);
            Route_StepFollower(road, s, &x, &y);
        }
    }
}

// The map is loaded once; what a mission file changes in it (cells, sight
// and fog words, towns) is put back from this copy before each input, so an
// input costs its own reading and not a load of the map and its terrain.
struct WorldCopy {
    std::vector<MapCell> cells;
    std::vector<u16> sight;
    std::vector<u8> oldCells;
    std::vector<TownRecord> towns;
    std::vector<IslandRecord> islands;
    i32 townCount = 0;
};
static WorldCopy Loaded;

static bool LoadWorldOnce()
{
    std::string map = ScratchRoot() + "/maps/MAP1.prm", old = ScratchRoot() + "/maps/vAP1.prm";
    if (!World_Load(map.c_str(), old.c_str()) || !VisibilityMap || !OldMapCells)
        return false;
    size_t count = static_cast<size_t>(MapWidth) * MapHeight;
    Loaded.cells.assign(MapGrid, MapGrid + count);
    Loaded.sight.assign(VisibilityMap, VisibilityMap + count);
    Loaded.oldCells.assign(OldMapCells, OldMapCells + count);
    Loaded.towns.assign(TownTable, TownTable + TOWN_SLOTS);
    Loaded.islands.assign(IslandTable, IslandTable + WORLD_ISLAND_TABLE);
    Loaded.townCount = MapTownCount;
    return true;
}

static void RestoreWorld()
{
    std::copy(Loaded.cells.begin(), Loaded.cells.end(), MapGrid);
    std::copy(Loaded.sight.begin(), Loaded.sight.end(), VisibilityMap);
    std::copy(Loaded.oldCells.begin(), Loaded.oldCells.end(), OldMapCells);
    std::copy(Loaded.towns.begin(), Loaded.towns.end(), TownTable);
    std::copy(Loaded.islands.begin(), Loaded.islands.end(), IslandTable);
    MapTownCount = Loaded.townCount;
    Steer_ResetSpecialIslands();
}

// One mission file read over the map as loaded, then everything it made freed.
static void ReadOnce(const std::string& path)
{
    RestoreWorld();
    Occupancy_Build();
    Nation_LoadTuning();
    for (i32& head : TownOwnerHead)
        head = -1;
    Boattab_Init();
    Route_CreatePool();
    Order_ClearScenarios();
    Ini_Open(path.c_str(), &MissionFile);
    Mission_ReadFile(path.c_str());
    if (MissionFile.data)
        Ini_Close(&MissionFile);
    WalkRoads();
    Anchor_FreeRecords();
    Order_FreeScenarios();
    Route_DeleteAll();
    Boattab_DeleteAll();
    Occupancy_Free();
    Nation_FreeAttackGroupPools();
    SysWin_ClearBoxes();
}

static bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}

static void StartOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    std::filesystem::create_directories(ScratchRoot());
    WorldSet_GenerateTerrain(ScratchRoot());
    // The types alone: their pictures are never drawn here, and writing
    // them would cost seconds of every short run.
    IniWriter_Write(ScratchRoot(), "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument());
    WorldDescription world = MissionFuzz_World();
    WorldSet_WriteMapSet(ScratchRoot(), "maps\\", "MAP1", world, WorldSet_Build(world));
    SysRunOptions options;
    options.headless = true;
    options.root = ScratchRoot();
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;
    MapInMissionDir = 0;
    Config_Init();
    BoatType_LoadAll();
    PlayerNation = 2;
    LoadSlot = -1;
    if (!LoadWorldOnce())
        std::abort();   // the generated map must load
    // A first mission with a boat of every type fills the caches the boats
    // keep for good (sight discs and the like).
    std::string text = IniWriter_Text(MissionSet_MissionFile("RED"));
    std::string warm = ScratchRoot() + "/warm.sno";
    if (WriteInput(warm, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        ReadOnce(warm);
    // Sight discs of every radius: a mutated boat may see farther than any
    // of the warm mission's.
    for (i32 r = 0; r < FOW_DISC_RADII; ++r)
        Fow_BuildDiscSpans(r);
}


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    std::string path = ScratchRoot() + "/fuzz.sno";
    if (!WriteInput(path, data, size))
        return 0;
    i32 live = OurMem_LiveBlocks();
    ReadOnce(path);
    // What the file made must all be freed again.
    if (OurMem_LiveBlocks() != live)
        std::abort();
    return 0;
}
