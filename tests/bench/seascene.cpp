/*
 * Writes, loads and frees the generated 512 x 512 sea and places the benchmarks' boats on it.
 * SeaScene_StartHeadless comes first and gives the root directory the other calls take.
 * SeaScene_Write puts the terrain and map set under that root, and SeaScene_Load reads them and
 * builds the occupancy map. SeaScene_LoadBoatTypes then loads the texts and boat types and
 * installs the order handlers. After that, SeaScene_PlaceBoats creates one looping boat per leg,
 * SeaScene_TickBoats advances them, and the free functions undo the loads.
 */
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
    // Built only once the map has loaded; a failed load leaves no occupancy map.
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

// ---------------------------------------------------------------------------
// The boats.

#include "engine/lang.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/nav.h"
#include "sea/order.h"
#include "sea/orderhandler.h"
#include "sea/proximity.h"
#include "sea/session.h"
#include "sea/steer.h"
#include "sea/wind.h"
#include "tools/boatset.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"

namespace {

constexpr int BLOCK_CELLS = 64;   // the generated map tiles one island per block
constexpr int NEAR_CELL = 6;      // open sea near a block's top-left corner
constexpr int FAR_CELL = 58;      // and near its bottom-right one

Vector2 InBlock(int bx, int by, int cx, int cy)
{
    // The centre of cell (cx, cy) in block (bx, by), with cells 32 units wide. For example,
    // InBlock(1, 0, 6, 6) gives ((64 + 6) * 32 + 16, 6 * 32 + 16) = (2256, 208).
    return {static_cast<float>((bx * BLOCK_CELLS + cx) * 32 + 16),
            static_cast<float>((by * BLOCK_CELLS + cy) * 32 + 16)};
}

}  // namespace

BoatOrder SeaScene_GotoPoint(Vector2 p)
{
    BoatOrder order = {};
    order.kind = ORDER_GOTOPOINT;
    order.duration = ORDER_UNTIL_FINISHED;
    order.target = static_cast<i32>(p.x);
    order.targetY = static_cast<i32>(p.y);
    return order;
}

// The diamond islands are left out: their coasts have no corner cells, so
// the coast walk finds no way round them.
std::vector<SeaSceneLeg> SeaScene_Legs()
{
    std::vector<SeaSceneLeg> legs;
    const int blocks = int{SEA_SCENE_CELLS} / BLOCK_CELLS;
    // With 512 / 64 = 8 blocks a row, stepping b by 2 keeps columns 0, 2, 4 and 6 of every row (b
    // = 10 gives bx = 2, by = 1). That is 32 blocks with two legs each, stopping at 64 legs.
    for (int b = 0; b < blocks * blocks && static_cast<int>(legs.size()) < SEA_SCENE_BOATS; b += 2) {
        int bx = b % blocks, by = b / blocks;
        // The two legs cross the block on opposite diagonals, top-left to bottom-right and
        // top-right to bottom-left.
        legs.push_back({InBlock(bx, by, NEAR_CELL, NEAR_CELL), InBlock(bx, by, FAR_CELL, FAR_CELL)});
        legs.push_back({InBlock(bx, by, FAR_CELL, NEAR_CELL), InBlock(bx, by, NEAR_CELL, FAR_CELL)});
    }
    return legs;
}

bool SeaScene_LoadBoatTypes(const std::string& root, bool drawn)
{
    // Only the types document is written unless drawn asks for the whole boat set with its
    // pictures.
    bool written = drawn ? BoatSet_Generate(root)
                         : IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument());
    // The texts are generated before either result is checked, and Lang_Load reads them before the
    // types load.
    if (!TextSet_Generate(root) || !written)
        return false;
    Lang_Load();
    BoatType_LoadAll();
    if (BoatTypeCount <= 0)
        return false;
    BoatTypes[0].usedInMission = 1;
    Boattab_Init();
    OrderHandler_Install();
    return true;
}

bool SeaScene_PlaceBoats()
{
    PlayerNation = 1;
    Proximity_Init();
    Steer_ResetSpecialIslands();
    TRICEUPSPEED = 40;
    Wind_Setup(0, 200);
    std::vector<SeaSceneLeg> legs = SeaScene_Legs();
    // The first half go to the player: k = 31 sails for nation 1, and k = 32 for nation 2.
    for (int k = 0; k < SEA_SCENE_BOATS && k < static_cast<int>(legs.size()); ++k) {
        const SeaSceneLeg& leg = legs[k];
        // Any closed endpoint fails the whole placement, and boats already created stay in the
        // table.
        if (!World_IsNavigable(leg.from) || !World_IsNavigable(leg.to))
            return false;
        int nation = k < SEA_SCENE_BOATS / 2 ? int{PlayerNation} : int{SEA_SCENE_OTHER_NATION};
        i32 slot = Boattab_Create(0, static_cast<i32>(leg.from.x), static_cast<i32>(leg.from.y),
                                  BOAT_ID_KIND, 0, nation, 1, "BENCH");
        if (slot < 0)
            return false;
        BoatTable[slot].position = leg.from;
        Occupancy_PlaceBoat(slot);
        Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 2);
        BoatOrder there = SeaScene_GotoPoint(leg.to), back = SeaScene_GotoPoint(leg.from);
        Order_Append(slot, &there);
        Order_Append(slot, &back);
    }
    // True only when all 64 legs were there to place.
    return static_cast<int>(legs.size()) >= SEA_SCENE_BOATS;
}

void SeaScene_TickBoats()
{
    // The same steps as the sea bench's Tick, without the shot queue, balls or reloads.
    ++FrameCounter;
    Wind_Update();
    Boattab_UpdateAll();
}

i32 SeaScene_BoatsMoving()
{
    i32 moving = 0;
    // Empty slots give no record and are not counted.
    for (i32 s = 0; s < BOAT_SLOTS; ++s)
        if (const BoatRecord* boat = Boattab_Boat(s))
            moving += boat->motionState != MOTION_IDLE;
    return moving;
}

void SeaScene_FreeBoatTypes()
{
    // The boats go before the types they use, and the texts last.
    Boattab_DeleteAll();
    BoatType_FreeAll();
    Lang_Free();
}
