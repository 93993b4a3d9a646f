// The sea view's hot path: sprites drawn into the map view, and one whole
// world frame composed and presented, on the headless display.
//
//   bench_world [--benchmark_filter=...] [--benchmark_repetitions=N]

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/anm.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/layer.h"
#include "game/app.h"
#include "game/worldframe.h"
#include "engine/ourmem.h"
#include "engine/psliste.h"
#include "engine/ssliste.h"
#include "engine/util.h"
#include "platform/sysrun.h"
#include "sea/view.h"
#include "tools/anmwriter.h"

enum : int { SPRITE_SIDE = 64, SPRITE_COUNT = 1000, BOAT_COUNT = 300 };

// A disc with a soft rim of mixed pixels and a mixed band across it, so
// every row has full and mixed runs.
static AnmPicture DiscPicture()
{
    AnmPicture picture;
    picture.width = picture.height = SPRITE_SIDE;
    picture.index.assign(SPRITE_SIDE * SPRITE_SIDE, 0);
    picture.level.assign(SPRITE_SIDE * SPRITE_SIDE, ANM_PIXEL_CLEAR);
    const int centre = SPRITE_SIDE / 2;
    for (int y = 0; y < SPRITE_SIDE; ++y)
        for (int x = 0; x < SPRITE_SIDE; ++x) {
            int dx = x - centre, dy = y - centre;
            int distance = dx * dx + dy * dy;
            size_t at = static_cast<size_t>(y) * SPRITE_SIDE + x;
            picture.index[at] = static_cast<uint8_t>(1 + (x + y) % 200);
            if (distance < 26 * 26)
                picture.level[at] = (x / 8) % 3 == 1 ? 16 : ANM_PIXEL_FULL;
            else if (distance < 31 * 31)
                picture.level[at] = static_cast<uint8_t>(1 + (31 * 31 - distance) % 31);
        }
    return picture;
}

struct BenchScene {
    Bytes data;
    AnmFrame frame = {};
    u16 palette[256];
    std::vector<SpritePos> positions;
    std::vector<DisplayEntry*> entries;
};

static BenchScene Scene;

static u32 NextRandom(u32* state)
{
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

// Sprites spread over the whole view and a little beyond, so some are clipped.
static void PlaceSprites(i32 plane, int count, u32 pick, u32* seed)
{
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(plane, &array, &capacity);
    for (int i = 0; i < count; ++i) {
        SpritePos& pos = Scene.positions.emplace_back();
        i32 x = static_cast<i32>(NextRandom(seed) % 700) - 30;
        i32 y = static_cast<i32>(NextRandom(seed) % 700) - 30;
        pos.pick = pick + static_cast<u32>(i % 64);
        pos.fade = 30;
        i32 index = PsListe_Insert(array, &Scene.frame, plane, Scene.palette, &pos, x, y);
        if (index >= 0)
            Scene.entries.push_back(&array[index]);
    }
}

static bool SetUpScene()
{
    std::filesystem::path root = std::filesystem::temp_directory_path() / "zz_bench_world";
    std::filesystem::create_directories(root);
    SysRunOptions options;
    options.headless = true;
    options.root = root.string();
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;   // a span pool run dry must not stop the clock with boxes
    if (!App_CreateWindow(1, 1) || !Blit_AllocViewBuffer() || !Util_BuildTables())
        return false;
    PanelBuffer = static_cast<u16*>(OurMem_Alloc(192 * 600 * 2, ERR_MEM_ALLOC));
    SsListe_Create();
    Layer_CreateAll();
    View_ClearScroll();
    if (AnmWriter_EncodeRuns(DiscPicture(), &Scene.data) != ANM_ENCODED)
        return false;
    Anm_SetFrameData(&Scene.frame, Scene.data.data(), static_cast<u32>(Scene.data.size()),
                     SPRITE_SIDE, SPRITE_SIDE);
    Scene.frame.hotX = Scene.frame.hotY = SPRITE_SIDE / 2;
    for (u32 i = 0; i < 256; ++i)
        Scene.palette[i] = static_cast<u16>((i * 0x0123 + 0x1041) & 0x7FFF);
    Scene.positions.reserve(SPRITE_COUNT + BOAT_COUNT);
    u32 seed = 12345;
    PlaceSprites(6, SPRITE_COUNT, 0xF0000, &seed);   // opaque, no pick
    PlaceSprites(2, BOAT_COUNT, 0x10000, &seed);     // opaque, painting pick spans
    return true;
}

static void BM_DrawSprites(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < SPRITE_COUNT; ++i)
            PsListe_Draw(Scene.entries[i], 1, 0);
        benchmark::DoNotOptimize(ViewBuffer[0]);
    }
    state.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * double{SPRITE_COUNT},
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawSprites)->Unit(benchmark::kMicrosecond);

static void BM_DrawSpritesFaded(benchmark::State& state)
{
    for (auto _ : state) {
        SsListe_Reset();
        for (int i = 0; i < SPRITE_COUNT; ++i)
            PsListe_DrawFaded(Scene.entries[i], 12, 1);
        benchmark::DoNotOptimize(ViewBuffer[0]);
    }
}
BENCHMARK(BM_DrawSpritesFaded)->Unit(benchmark::kMicrosecond);

// One full world frame: 1000 sprites on plane 6, 300 boats with pick spans
// on plane 2, the dots and the rest of the composition, then the present.
static void BM_WorldFrame(benchmark::State& state)
{
    for (auto _ : state) {
        Layer_RenderAndPresent();
        benchmark::DoNotOptimize(ViewBuffer[0]);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    App_InstallCallUps();   // the engine's calls up, as the program has them
    if (!SetUpScene()) {
        std::fprintf(stderr, "bench_world: the headless display could not be set up\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Layer_FreeAll();
    SsListe_Free();
    SysRun_StopHeadless();
    return 0;
}
