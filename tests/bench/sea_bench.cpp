// The cost of the world's boats: one sea tick of 64 boats sailing across
// the generated 512 x 512 map of many islands, and the path search alone.
//
//   bench_sea [--benchmark_filter=...] [--benchmark_repetitions=N]
//
// 32 boats are the player's and 32 another nation's at peace with it (no
// boarding); each loops a FREE behaviour of two GOTOPOINT orders between
// two open-sea points with an island between them (two boats round each
// rectangular island of the map), with the fog of war on.
//
// BM_SaveGame writes that sea as a new saved game and checks the file
// again (the quick save's cost), then deletes it.
//
// BM_SeaBattle puts 64 boats of the two nations at war on the same legs,
// each of the player's boats sailing with an enemy beside it; their balls
// do no damage, so nobody sinks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/save.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/lang.h"
#include "game/app.h"
#include "platform/sysfile.h"
#include "platform/sysrun.h"
#include "sea/armada.h"
#include "sea/bgtir.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/nav.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/orderhandler.h"
#include "sea/proximity.h"
#include "sea/reload.h"
#include "sea/session.h"
#include "sea/steer.h"
#include "sea/wind.h"
#include "tests/bench/seascene.h"
#include "tools/boatset.h"
#include "tools/dataset.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"

constexpr int BOATS = SEA_SCENE_BOATS;
constexpr int WARM_UP_TICKS = 300;
constexpr int MIN_MOVING = 48;
constexpr int OTHER_NATION = SEA_SCENE_OTHER_NATION;

using Leg = SeaSceneLeg;

static std::vector<Leg> Legs;   // boat k sails Legs[k] and back
static bool WarmedUp = false;

static BoatOrder GotoPoint(Vector2 p)
{
    return SeaScene_GotoPoint(p);
}

static std::string BenchDir;

static bool SetUpSea()
{
    std::string dir = SeaScene_StartHeadless("zz_bench_sea");
    BenchDir = dir;
    if (!SeaScene_Write(dir) || !Config_Init() || !SeaScene_LoadBoatTypes(dir, false))
        return false;
    CurrentMission = 1;
    MapInMissionDir = 0;
    DisplaySwitches.fogOfWar = 1;
    DisplaySwitches.oldMap = 1;
    if (!SeaScene_Load(dir))
        return false;
    // What a mission load resets before its file fills the tables: no
    // armada, item or character yet, so a save of this sea is the game's own.
    ArmadaBoatReserve = 0;
    Armada_ResetAll(MISSION_ARMADAS);
    Item_ResetLinks(MISSION_ITEMS);
    Character_ResetLinks(MISSION_CHARACTERS);
    Legs = SeaScene_Legs();
    return SeaScene_PlaceBoats();
}

// The world work of a frame that the boats take part in, in the frame's
// order; fired, when given, counts the delayed shots that went off.
static void Tick(double* fired = nullptr)
{
    ++FrameCounter;
    Wind_Update();
    i32 queued = ShotQueue.last;
    Bgtir_UpdateQueue();
    if (fired)
        *fired += queued - ShotQueue.last;
    Canball_UpdateAll();
    Reload_UpdateAll();
    Boattab_UpdateAll();
}


// One world tick of the boats: the frame counted, the wind, every boat's
// orders, motion, cells and fog; no drawing, pacing or input.
static void BM_SeaTick(benchmark::State& state)
{
    if (!WarmedUp) {
        for (int i = 0; i < WARM_UP_TICKS; ++i)
            Tick();
        WarmedUp = true;
    }
    i32 searchesBefore = NavFreshSearches;
    for (auto _ : state)
        Tick();
    double ticks = static_cast<double>(state.iterations());
    int moving = SeaScene_BoatsMoving();
    state.counters["ticks/s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
    state.counters["searches/tick"] = ticks > 0 ? (NavFreshSearches - searchesBefore) / ticks : 0.0;
    state.counters["moving"] = moving;
    if (moving < MIN_MOVING)
        state.SkipWithError("fewer than 48 boats are moving");
}
BENCHMARK(BM_SeaTick)->Unit(benchmark::kMicrosecond);

// Boat 2k is the player's, boat 2k + 1 an enemy two cells beside it on the
// same leg; every boat armed for good.
static bool PlaceBattle()
{
    Boattab_DeleteAll();
    Bgtir_ClearQueue();
    Canball_ClearAll();
    for (int k = 0; k < BOATS; ++k) {
        Leg leg = Legs[k / 2];
        if (k & 1) {
            Vector2 beside[2] = {{leg.from.x + 64, leg.from.y}, {leg.from.x, leg.from.y + 64}};
            leg.from = World_IsNavigable(beside[0]) ? beside[0] : beside[1];
        }
        if (!World_IsNavigable(leg.from) || !World_IsNavigable(leg.to))
            return false;
        int nation = k & 1 ? OTHER_NATION : int{PlayerNation};
        i32 slot = Boattab_Create(0, static_cast<i32>(leg.from.x), static_cast<i32>(leg.from.y), BOAT_ID_KIND, 0,
                                  nation, 1, "BATTLE");
        if (slot < 0)
            return false;
        BoatRecord& boat = BoatTable[slot];
        boat.position = leg.from;
        boat.stock[GOODS_MEN] = 40;
        boat.stock[GOODS_CANNONS] = 12;
        boat.stock[GOODS_CANNONBALLS] = 1000000000;
        Occupancy_PlaceBoat(slot);
        Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 2);
        BoatOrder there = GotoPoint(leg.to), back = GotoPoint(leg.from);
        Order_Append(slot, &there);
        Order_Append(slot, &back);
    }
    return true;
}

// One world tick of a running sea battle: the boats' ticks with their
// threat scans and decisions, the delayed shots, the balls and the reloads.
static void BM_SeaBattle(benchmark::State& state)
{
    for (i32& range : CanballSettings.range)
        range = 320;
    for (i32& damage : CanballSettings.damage)
        damage = 0;
    Nation_SetAggression(PlayerNation, OTHER_NATION, 200);
    Nation_SetAggression(OTHER_NATION, PlayerNation, 200);
    if (!Reput_AtWar(PlayerNation, OTHER_NATION) || !PlaceBattle()) {
        state.SkipWithError("the battle could not be set up");
        return;
    }
    for (int i = 0; i < WARM_UP_TICKS; ++i)
        Tick();
    double balls = 0, shots = 0;
    for (auto _ : state) {
        Tick(&shots);
        balls += CannonballTable.last + 1;
    }
    double ticks = static_cast<double>(state.iterations());
    state.counters["ticks/s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
    state.counters["balls"] = ticks > 0 ? balls / ticks : 0.0;
    state.counters["shots/tick"] = ticks > 0 ? shots / ticks : 0.0;
}
BENCHMARK(BM_SeaBattle)->Unit(benchmark::kMicrosecond);

// Fresh searches over the 64 legs, each across an island.
static void BM_FindPath(benchmark::State& state)
{
    i32 found = 0;
    for (auto _ : state)
        for (const Leg& leg : Legs)
            found += Nav_FindPath(nullptr, leg.from, leg.to, 1);
    state.counters["searches/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * double{BOATS},
                                                      benchmark::Counter::kIsRate);
    state.counters["found"] = state.iterations() ? static_cast<double>(found) / state.iterations() : 0.0;
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

// A saved game's check wants the mission's files: the sea's map as mission
// 1 of the red nation, with an empty mission file.
static bool WriteSeaAsMission()
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string dir = DataSet_HostPath(BenchDir, "DATA/MISSIONS/MIS01/RED");
    fs::create_directories(dir, error);
    for (const char* ext : {".prm", ".TOW"})
        fs::copy_file(DataSet_HostPath(BenchDir, std::string("maps/MAP1") + ext),
                      dir + "/MIS01RED" + ext, fs::copy_options::overwrite_existing, error);
    std::FILE* sno = std::fopen((dir + "/MIS01RED.sno").c_str(), "wb");
    if (sno)
        std::fclose(sno);
    return sno && !error;
}

// A quick save of the 64-boat sea: the file written as new, then read and
// checked whole; the file is deleted outside the timing.
static void BM_SaveGame(benchmark::State& state)
{
    CurrentMission = 1;
    PlayerNation = 1;
    if (!WriteSeaAsMission()) {
        state.SkipWithError("the sea could not be written as a mission");
        return;
    }
    Save_SetTitle(SAVE_QUICK_SLOT, "BENCH");
    for (auto _ : state) {
        SaveImage image;
        if (!Save_Write(SAVE_QUICK_SLOT, 1) || !Save_Check(Save_CurrentPath(), &image)) {
            state.SkipWithError("the save was not written or not accepted");
            break;
        }
        state.PauseTiming();
        SysFile_Delete(Save_CurrentPath());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    App_InstallCallUps();
    if (!SetUpSea()) {
        std::fprintf(stderr, "bench_sea: the generated sea or its boats could not be set up\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Boattab_DeleteAll();
    SeaScene_Free();
    BoatType_FreeAll();
    Lang_Free();
    Config_Free();
    SysRun_StopHeadless();
    return 0;
}
