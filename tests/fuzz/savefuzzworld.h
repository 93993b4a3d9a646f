// The mission the saved-game fuzz entry and its seeds share: mission 9 of
// the red nation over a 64 x 64 map of two islands, two towns and three
// boats, written into a scratch root and read once.
#pragma once

#include <string>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/occupancy.h"
#include "sea/route.h"
#include "sea/world.h"
#include "tools/boatset.h"
#include "tools/iniwriter.h"
#include "tools/worldset.h"

enum : int { SAVE_FUZZ_MISSION = 9 };

inline WorldDescription SaveFuzz_World()
{
    return {64,
            64,
            {{1, WORLD_ISLAND_RECT, 8, 8, 27, 23, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 36, 36, 50, 50, 0, 0, 0}},
            {{"ALPHA", 0, 10, 8, 1, {11, 16, 2, 6}, -1, -1},
             {"PORTO", 20, 37, 37, 2, {38, 42, 30, 34}, -1, -1}},
            {},
            {}};
}

inline IniSection SaveFuzz_Boat(int i, const char* nation, int cx, int cy)
{
    auto pixel = [](int cell) { return std::to_string(cell * 16 + 8); };
    return {"BOAT_0" + std::to_string(i),
            {{"NAME", "Boat" + std::to_string(i)}, {"NATION", nation}, {"TYPE", "TN0"},
             {"POSX", pixel(cx)}, {"POSY", pixel(cy)}}};
}

inline bool SaveFuzz_WriteMission(const std::string& root)
{
    const char dir[] = "DATA\\MISSIONS\\MIS09\\RED\\";
    WorldDescription world = SaveFuzz_World();
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "2"}, {"BOATS_NUMBER", "3"}}},
        {"TOWN_00", {{"NATION", "PLAYER_NATION"}}},
        {"TOWN_01", {{"NATION", "WHITE"}}},
        SaveFuzz_Boat(0, "RED", 4, 40),
        SaveFuzz_Boat(1, "BLUE", 30, 4),
        SaveFuzz_Boat(2, "RED", 6, 44),
    };
    return WorldSet_GenerateTerrain(root) &&
           IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument()) &&
           WorldSet_WriteMapSet(root, dir, "MIS09RED", world, WorldSet_Build(world)) &&
           IniWriter_Write(root, std::string(dir) + "MIS09RED.sno", doc);
}

// The program started headless in root, the map loaded and the mission file
// read: the tables hold a game a save can be made of.
inline bool SaveFuzz_StartMission(const std::string& root)
{
    SysRunOptions options;
    options.headless = true;
    options.root = root;
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;
    MapInMissionDir = 0;
    Config_Init();
    BoatType_LoadAll();
    CurrentMission = SAVE_FUZZ_MISSION;
    PlayerNation = 1;
    LoadSlot = -1;
    char map[MISSION_PATH_SIZE], oldMap[MISSION_PATH_SIZE];
    if (!World_MissionMapPaths(SAVE_FUZZ_MISSION, 1, map, oldMap, sizeof map) ||
        !World_Load(map, oldMap) || !MapGrid)
        return false;
    Occupancy_Build();
    Nation_LoadTuning();
    for (i32& head : TownOwnerHead)
        head = -1;
    Boattab_Init();
    Route_CreatePool();
    Nation_CreateAttackGroupPools();
    std::string sno = std::string(map).substr(0, std::string(map).size() - 4) + ".sno";
    Ini_Open(sno.c_str(), &MissionFile);
    i32 read = Mission_ReadFile(sno.c_str());
    if (MissionFile.data)
        Ini_Close(&MissionFile);
    SysWin_ClearBoxes();
    return read != 0;
}
