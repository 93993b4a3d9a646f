// A headless program directory with the data set's terrain, in which test
// maps are written and loaded; everything the world holds is freed after.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "engine/file.h"
#include "engine/path.h"
#include "engine/pal.h"
#include "interface/minimap.h"
#include "sea/flood.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "tests/engine/loaderfixture.h"
#include "tools/worldset.h"

class WorldTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        ASSERT_EQ(Config_Init(), 1);
        ASSERT_TRUE(WorldSet_GenerateTerrain(root));
        LoadSlot = -1;
        CurrentMission = 1;
        PlayerNation = 1;
        MapInMissionDir = 0;
        DisplaySwitches.oldMap = 1;
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        MiniMapState.image = nullptr;
        FloodState = {};
        Terrain_ClearPageTable();
        SysWin_ClearBoxes();
    }

    void TearDown() override
    {
        Terrain_CloseMapBank();
        Occupancy_Free();
        World_Free();
        Terrain_FreeSections();
        Terrain_FreeMapPalettes();
        MiniMapState.image = nullptr;
        LoadSlot = -1;
        Config_Free();
        EXPECT_EQ(LeakedBlocks(), 0);
        LoaderTest::TearDown();
    }

    // Writes the map set of a world as maps\<stem>.prm and its companions;
    // returns the map's host path.
    std::string WriteWorld(const WorldDescription& world, const BuiltWorld& built,
                           const std::string& stem = "MAP1")
    {
        WorldSet_WriteMapSet(root, "maps\\", stem, world, built);
        return MapPath(stem);
    }
    std::string MapPath(const std::string& stem = "MAP1")
    {
        return DataSet_HostPath(root, "maps/" + stem + ".prm");
    }
    std::string OldPath(const std::string& stem = "MAP1")
    {
        return DataSet_HostPath(root, "maps/v" + stem.substr(1) + ".prm");
    }
    int Load(const std::string& stem = "MAP1")
    {
        return World_Load(MapPath(stem).c_str(), OldPath(stem).c_str());
    }

    // An open sea of the given size with nothing else, loaded.
    void LoadOpenSea(int width = 32, int height = 32)
    {
        WorldDescription world = {width, height, {}, {}, {}, {}};
        WriteWorld(world, WorldSet_Build(world));
        ASSERT_EQ(Load(), 1);
    }

    static MapCell& CellAt(int x, int y) { return *World_CellAt(x, y); }

    static int BoxCount() { return SysWin_BoxCount(); }
};
