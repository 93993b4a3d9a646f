#include "tests/bench/seascene.h"

#include <filesystem>

#include "engine/app.h"
#include "platform/sysrun.h"

#include "campaign/mission.h"
#include "sea/occupancy.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "tools/dataset.h"
#include "tools/worldset.h"

bool SeaScene_Write(const std::string& root)
{
    WorldDescription world = WorldSet_ScaledWorld(SEA_SCENE_CELLS, SEA_SCENE_CELLS);
    return WorldSet_GenerateTerrain(root) &&
           WorldSet_WriteMapSet(root, "maps\\", "MAP1", world, WorldSet_Build(world));
}

bool SeaScene_Load(const std::string& root)
{
    LoadSlot = -1;
    std::string map = DataSet_HostPath(root, "maps/MAP1.prm");
    std::string old = DataSet_HostPath(root, "maps/vAP1.prm");
    if (!World_Load(map.c_str(), old.c_str()))
        return false;
    Occupancy_Build();
    return true;
}

void SeaScene_Free()
{
    Occupancy_Free();
    World_Free();
    Terrain_FreeSections();
}

std::string SeaScene_StartHeadless(const char* name)
{
    std::filesystem::path root = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(root);
    SysRunOptions options;
    options.headless = true;
    options.root = root.string();
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;   // a pool run dry must not stop the clock with boxes
    return root.string();
}
