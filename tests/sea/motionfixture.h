// Boat types, a boat table and a small loaded map, for the motion,
// path-finding and cell tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "engine/lang.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/nav.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/proximity.h"
#include "sea/session.h"
#include "sea/steer.h"
#include "sea/terrain.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "tests/engine/loaderfixture.h"
#include "tools/boatset.h"
#include "tools/textset.h"
#include "tools/worldset.h"

// Fixture for the motion tests. On top of LoaderTest it writes the text set, the boat types
// document and the terrain under root, then loads the config, language, boat types and an empty
// boat table. Each test starts with no map, so it must call LoadMap or LoadIsland before NewBoat
// places a boat in the occupancy map.
class MotionTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // The generated files are written before Config_Init and the loaders below run, and each
        // step asserts so a failed write stops the test before anything is loaded.
        ASSERT_TRUE(TextSet_Generate(root));
        ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument()));
        ASSERT_TRUE(WorldSet_GenerateTerrain(root));
        ASSERT_EQ(Config_Init(), 1);
        Lang_Load();
        BoatType_LoadAll();
        Boattab_Init();
        // These globals outlive a test in the same process, so every one the motion code reads is
        // set to a known value here rather than taken from an earlier test.
        LoadSlot = -1;
        CurrentMission = 1;
        PlayerNation = 1;
        MapInMissionDir = 0;
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        Terrain_ClearPageTable();
        TRICEUPSPEED = 40;
        Wind_Setup(0, WIND_START_STRENGTH);
        // Wind_Setup may leave a change flagged; clearing it means the first tick does not react
        // to a wind change.
        WindState.changed = 0;
        Steer_ResetSpecialIslands();
    }

    void TearDown() override
    {
        // Boattab_Init after Boattab_DeleteAll leaves an empty but usable table. Clearing
        // OrderHandlerTable drops any handlers a test installed, real or fake.
        Boattab_DeleteAll();
        Boattab_Init();
        OrderHandlerTable = {};
        Terrain_CloseMapBank();
        Occupancy_Free();
        World_Free();
        Terrain_FreeSections();
        Terrain_FreeMapPalettes();
        BoatType_FreeAll();
        Lang_Free();
        Config_Free();
        PlayerNation = 0;
        LoaderTest::TearDown();
    }

    // A 32 x 32 sea with the land cells x0..x1, y0..y1 ringed by coast lines.
    void LoadMap(std::vector<WorldIsland> islands)
    {
        // The map is 32 x 32 cells of 32 px each, so the whole sea spans 1024 px each way.
        WorldDescription world = {32, 32, std::move(islands), {}, {}, {}};
        WorldSet_WriteMapSet(root, "maps\\", "MAP1", world, WorldSet_Build(world));
        std::string map = DataSet_HostPath(root, "maps/MAP1.prm");
        std::string old = DataSet_HostPath(root, "maps/vAP1.prm");
        // World_Load is given both paths, the one named MAP1 and the one named vAP1, and must
        // return 1.
        ASSERT_EQ(World_Load(map.c_str(), old.c_str()), 1);
        // The occupancy map and the proximity grid are built only after the world has loaded, so
        // they match the new map's size.
        Occupancy_Build();
        Proximity_Init();
    }
    // One rectangular island of land cells 12..18, which is pixels 384..607 each way.
    void LoadIsland() { LoadMap({{1, WORLD_ISLAND_RECT, 12, 12, 18, 18, 0, 0, 0}}); }

    i32 NewBoat(float x, float y, i32 heading = 0, i32 nation = 1, i32 type = 0)
    {
        // Boattab_Create takes whole pixels. The float position is written afterwards so
        // fractional start points survive, and only then is the boat entered in the occupancy map.
        i32 slot = Boattab_Create(type, static_cast<i32>(x), static_cast<i32>(y), BOAT_ID_KIND, heading,
                                  nation, 0, "B");
        EXPECT_GE(slot, 0);
        BoatTable[slot].position = {x, y};
        Occupancy_PlaceBoat(slot);
        return slot;
    }

    static bool OnLand(const BoatRecord& b)
    {
        // Cells are 32 px, so a head at x 400 lies in cell 12. A position off the map has no cell
        // and counts as land.
        const MapCell* c = World_CellAt(b.head.x >> 5, b.head.y >> 5);
        return !c || (*c & CELL_LAND);
    }

    // Ticks the motion as the boat update does, without the rest.
    static void Tick(i32 slot)
    {
        // The counter is raised first, so the first tick from FrameCounter 0 is odd and rocks.
        // After that, rocking and sail updates alternate, and the motion update runs on every
        // tick.
        ++FrameCounter;
        BoatRecord& b = BoatTable[slot];
        if (FrameCounter & 1)
            BoatMove_Rock(slot);
        else
            BoatMove_UpdateSails(&b);
        BoatMove_Update(slot);
    }
};
