// The boarding battle's hot path: one frame of the fight on the generated
// decks, 100 men a side walking to and fro between the two ships.
//
//   bench_battle [--benchmark_filter=...] [--benchmark_repetitions=N]
//
// The two crews are raised to 99 men and their captains (the ships' caps
// with them) and every weapon does no damage, so nobody dies and the fight
// never ends. Whenever a man stands idle he is sent to a random free cell of
// the other ship's deck; the camera stays on the bridge.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/abopath.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "game/app.h"
#include "platform/sysclock.h"
#include "platform/sysrun.h"
#include "tests/bench/battlescene.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"
#include "tools/boardingset.h"
#include "tools/iniwriter.h"

enum : int { CREW = 99, SIDE_MEN = CREW + 1 };

namespace {

std::vector<i32> UpperCells, LowerCells;

u32 NextRandom(u32* state)
{
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

// ABO.CRK of the data set with room for both crews and harmless weapons.
IniDocument BenchAboDocument()
{
    IniDocument doc = BoardingSet_AboDocument();
    for (auto& section : doc) {
        for (auto& [key, value] : section.entries) {
            if (section.name.rfind("CAT", 0) == 0 && key == "MAX_MEN")
                value = std::to_string(CREW);
            if (key == "DEGAT1ARME1" || key == "DEGAT1ARME2")
                value.assign(1, '0');   // no damage
        }
    }
    return doc;
}

bool WriteBattleData(const std::string& root)
{
    return BoardingSet_Generate(root) && IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", BenchAboDocument()) &&
           BattleSet_Generate(root) && BattlePics_Generate(root);
}

// The walkable cells of each deck, where the idle men are sent.
void CollectDeckCells()
{
    std::vector<uint8_t> codes = BattleSet_Codes(false);
    for (i32 cell = 0; cell < HEX_CELLS; ++cell) {
        if (codes[static_cast<size_t>(cell)] != 1)
            continue;
        i32 row = cell / HEX_COLUMNS;
        if (row >= BATTLESET_UPPER_FIRST && row <= BATTLESET_UPPER_LAST)
            UpperCells.push_back(cell);
        else if (row >= BATTLESET_LOWER_FIRST && row <= BATTLESET_LOWER_LAST)
            LowerCells.push_back(cell);
    }
}

// The battle entered on the grappled boats and its preparation played out;
// false when any of it fails.
bool EnterBattle()
{
    if (!Blit_AllocBattleBuffer())
        return false;
    AboBattle_Enter();
    for (i32 i = 0; i < BATTLE_PREP_FRAMES && std::string(AboBattle_PhaseName()) == "prep"; ++i)
        AboBattle_PrepFrame();
    return std::string(AboBattle_PhaseName()) == "fight" && SideLocal.fielded == SIDE_MEN &&
           SideOpp.fielded == SIDE_MEN;
}

// Every idle man sent to a random free cell of the other deck.
void SendIdleMen(u32* seed)
{
    for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next) {
        Fighter* f = AboFighter_Get(at);
        if (f->order != ORDER_NONE || f->state == FIGHTER_WALKING || f->state >= 14)
            continue;
        const std::vector<i32>& deck = f->row <= BATTLESET_UPPER_LAST ? LowerCells : UpperCells;
        for (i32 tries = 0; tries < 8; ++tries) {
            i32 cell = deck[NextRandom(seed) % deck.size()];
            if (HexCells[cell].occupant >= 0)
                continue;
            f->order = ORDER_MOVE;
            f->orderColumn = cell % HEX_COLUMNS;
            f->orderRow = cell / HEX_COLUMNS;
            f->replanMove = 1;
            f->retries = -1;
            break;
        }
    }
}

i32 Walking()
{
    i32 n = 0;
    for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next)
        n += AboFighter_Get(at)->state == FIGHTER_WALKING;
    return n;
}

bool Ready = false;

}  // namespace

// One fight frame: a tick every iteration (jump points, smoke, the sea's
// drift and phase, every man's think and step), then the battle drawn and
// presented.
static void BM_BattleFrame(benchmark::State& state)
{
    if (!Ready) {
        state.SkipWithError("the battle could not be entered");
        return;
    }
    u32 seed = 12345;
    i64 searches = 0;
    for (auto _ : state) {
        SendIdleMen(&seed);
        BattleLastTick = SysClock_Now() - 1000;   // the tick is due
        BattleFrameStart = BattleLastTick;         // and the frame, without its wait
        BattleCamX = 960 - 304;
        BattleCamY = 608 - 300;
        AboBattle_FightFrame();
        searches += PathSearchesThisTick;
    }
    if (std::string(AboBattle_PhaseName()) != "fight")
        state.SkipWithError("the fight ended");
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fighters"] = LiveFighters;
    state.counters["walking"] = Walking();
    state.counters["searches/tick"] =
        static_cast<double>(searches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    App_InstallCallUps();
    std::string root = BattleScene_Start("zz_bench_battle", CREW);
    if (!root.empty() && WriteBattleData(root)) {
        CollectDeckCells();
        Ready = EnterBattle();
    }
    if (!Ready)
        std::fprintf(stderr, "bench_battle: the battle could not be set up\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Ready)
        AboBattle_Leave();
    Blit_FreeViewBuffer();
    BattleScene_Free();
    SysRun_StopHeadless();
    return Ready ? 0 : 1;
}
