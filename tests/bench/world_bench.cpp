// The sea view's hot path: sprites drawn into the map view, one whole
// world frame composed and presented, the two map passes, and one whole sea
// frame over a generated 512 x 512 map, on the headless display.
//
//   bench_world [--benchmark_filter=...] [--benchmark_repetitions=N]
//
// BM_SdlBlendedBlit is the yardstick, not game code: the same 1000 sprites
// drawn by SDL's own blended blit, per-pixel alpha into a 16-bit surface.

#include <SDL.h>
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
#include "engine/config.h"
#include "engine/font.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/pal.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "platform/sysclock.h"
#include "platform/sysrun.h"
#include "sea/anchor.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/seatex.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/world.h"
#include "engine/lang.h"
#include "interface/alert.h"
#include "interface/minimap.h"
#include "interface/parchment.h"
#include "interface/msgwin.h"
#include "tests/bench/seascene.h"
#include "sea/cloud.h"
#include "sea/effect.h"
#include "sea/gull.h"
#include "sea/wake.h"
#include "sea/whale.h"
#include "tools/ambientset.h"
#include "tools/anmwriter.h"
#include "tools/messageset.h"
#include "tools/cursorset.h"
#include "tools/fontset.h"
#include "tools/pictureset.h"
#include "tools/seaset.h"
#include "tools/worldset.h"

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
    std::string dir = SeaScene_StartHeadless("zz_bench_world");
    // The disc sprites stand on no explored map: with the fog of war on they
    // would fade out after a few frames and the frame would draw none.
    DisplaySwitches.fogOfWar = 0;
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

// The disc as SDL sees it: 32-bit colours with the blend level as alpha
// (clear pixels transparent, full ones opaque).
static SDL_Surface* DiscSurface()
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SPRITE_SIDE, SPRITE_SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    AnmPicture picture = DiscPicture();
    auto* pixels = static_cast<u32*>(surface->pixels);
    for (int y = 0; y < SPRITE_SIDE; ++y)
        for (int x = 0; x < SPRITE_SIDE; ++x) {
            size_t at = static_cast<size_t>(y) * SPRITE_SIDE + x;
            u16 colour = Scene.palette[picture.index[at]];
            u8 level = picture.level[at];
            u32 alpha = level == ANM_PIXEL_FULL ? 255u : level * 255u / 32u;
            u32 red = (colour >> 10 & 31) << 3, green = (colour >> 5 & 31) << 3, blue = (colour & 31) << 3;
            pixels[y * surface->pitch / 4 + x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

static void BM_SdlBlendedBlit(benchmark::State& state)
{
    SDL_Surface* sprite = DiscSurface();
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormat(0, VIEW_BUFFER_WIDTH, VIEW_BUFFER_HEIGHT, 16,
                                                       SDL_PIXELFORMAT_RGB555);
    if (!sprite || !view) {
        state.SkipWithError("SDL could not make the surfaces");
        return;
    }
    std::vector<SDL_Rect> places;
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        const SpritePos& pos = Scene.positions[i];
        places.push_back({pos.x - Scene.frame.hotX, pos.y - Scene.frame.hotY, SPRITE_SIDE, SPRITE_SIDE});
    }
    for (auto _ : state) {
        for (SDL_Rect place : places)   // the blit clips the rectangle it is given
            SDL_BlitSurface(sprite, nullptr, view, &place);
        benchmark::DoNotOptimize(static_cast<u16*>(view->pixels)[0]);
    }
    state.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * double{SPRITE_COUNT},
                           benchmark::Counter::kIsRate);
    SDL_FreeSurface(view);
    SDL_FreeSurface(sprite);
}
BENCHMARK(BM_SdlBlendedBlit)->Unit(benchmark::kMicrosecond);

// The camera, the sea's animation and the world frame, as the sea game
// draws them after its tick.
static void DrawSeaFrame()
{
    View_FollowTick();
    SeaTex_Update();
    Layer_RenderAndPresent();
    benchmark::DoNotOptimize(ViewBuffer[0]);
}

static void CountFrameRate(benchmark::State& state)
{
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One full world frame: 1000 sprites on plane 6, 300 boats with pick spans
// on plane 2, the dots and the rest of the composition, then the present.
static void BM_WorldFrame(benchmark::State& state)
{
    for (auto _ : state) {
        Layer_RenderAndPresent();
        benchmark::DoNotOptimize(ViewBuffer[0]);
    }
    CountFrameRate(state);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The sea on a generated 512 x 512 map: the sea texture, the anchors of its
// 32 towns, the fixed and map palettes, and the fog with explored patches
// round the view, which stands at the top-left limit (the bars in view).

struct SeaScene {
    bool ready = false;
    std::vector<MapCell> explored;     // the grid as explored
    std::vector<u8> exploredOld;
    std::vector<MapCell> allShown;     // every cell explored, no fog border
    std::vector<u8> allShownOld;
};

static SeaScene Sea;

// The disc sprites of the frame benchmarks leave the planes: the sea frame
// has the map's own sprites only.
static void RemoveDiscSprites()
{
    for (size_t i = 0; i < Scene.entries.size(); ++i)
        PsListe_Remove(nullptr, i < SPRITE_COUNT ? 6 : 2, Scene.entries[i]);
    Scene.entries.clear();
}

static bool LoadSeaWorld()
{
    std::string root = (std::filesystem::temp_directory_path() / "zz_bench_world").string();
    if (!SeaScene_Write(root) || !PictureSet_Generate(root) || !SeaSet_Generate(root) || !Config_Init())
        return false;
    DisplaySwitches.oldMap = 1;
    if (!SeaScene_Load(root))
        return false;
    Terrain_OpenMapBank();
    Pal_LoadAll();
    Terrain_CloseMapBank();
    SeaTex_Load("water.TGA", 0);
    Anchor_AllocRecords(999);
    Anchor_Init();
    return SeaTexture != nullptr;
}

static void SwapGrid(const std::vector<MapCell>& cells, const std::vector<u8>& old)
{
    std::copy(cells.begin(), cells.end(), MapGrid);
    std::copy(old.begin(), old.end(), OldMapCells);
}

static bool EnsureSeaScene()
{
    if (Sea.ready)
        return true;
    RemoveDiscSprites();
    if (!LoadSeaWorld())
        return false;
    for (MapPoint centre : {MapPoint{8, 8}, MapPoint{16, 14}, MapPoint{6, 18}})
        Fow_ExploreDisc(centre.x, centre.y, 5);
    size_t cells = static_cast<size_t>(MapWidth) * MapHeight;
    Sea.explored.assign(MapGrid, MapGrid + cells);
    Sea.exploredOld.assign(OldMapCells, OldMapCells + cells);
    Sea.allShown = Sea.explored;
    Sea.allShownOld = Sea.exploredOld;
    for (size_t i = 0; i < cells; ++i) {
        Sea.allShown[i] |= CELL_EXPLORED;
        Sea.allShownOld[i] &= static_cast<u8>(~OLDMAP_FOG_BORDER);
    }
    ViewState = {2, 2, 0, 0, nullptr};
    Sea.ready = true;
    return true;
}

// The two map passes alone; argument 1 with the fog (explored patches in an
// old chart), 0 with the whole map explored.
static void BM_MapPasses(benchmark::State& state)
{
    if (!EnsureSeaScene()) {
        state.SkipWithError("the generated map could not be loaded");
        return;
    }
    bool fog = state.range(0) != 0;
    SwapGrid(fog ? Sea.explored : Sea.allShown, fog ? Sea.exploredOld : Sea.allShownOld);
    for (auto _ : state) {
        World_DrawCells();
        World_DrawFog();
        benchmark::DoNotOptimize(ViewBuffer[0]);
    }
    SwapGrid(Sea.explored, Sea.exploredOld);
}
BENCHMARK(BM_MapPasses)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The minimap's whole-map terrain operation in town colours, the map fully
// explored; /128 and /256 take every 4th or 2nd cell of the 512 map.
static void BM_MiniMapRedraw(benchmark::State& state)
{
    if (!EnsureSeaScene()) {
        state.SkipWithError("the generated map could not be loaded");
        return;
    }
    SwapGrid(Sea.allShown, Sea.allShownOld);
    const i32 side = static_cast<i32>(state.range(0)), step = MapWidth / side;
    const i32 fullWidth = MapWidth, fullHeight = MapHeight;
    MapCell* const fullGrid = MapGrid;
    std::vector<MapCell> cells(static_cast<size_t>(side) * side);
    for (i32 y = 0; y < side; ++y)
        for (i32 x = 0; x < side; ++x)
            cells[static_cast<size_t>(y) * side + x] = fullGrid[(y * step) * fullWidth + x * step];
    const MiniMapStateRecord kept = MiniMapState;
    MiniMapState.image = nullptr;
    MapGrid = cells.data();
    MapWidth = MapHeight = side;
    MiniMap_Init();
    MiniMapState.style = 1;
    MiniMapState.drawRect = side == 128   ? MiniMap_DrawRectTowns128
                            : side == 256 ? MiniMap_DrawRectTowns256
                                          : MiniMap_DrawRectTowns512;
    for (auto _ : state) {
        MiniMap_DrawRect(0, 0, side, side);
        benchmark::DoNotOptimize(MiniMapState.image[0]);
    }
    MiniMap_Free();
    MiniMapState = kept;
    MapGrid = fullGrid;
    MapWidth = fullWidth;
    MapHeight = fullHeight;
    SwapGrid(Sea.explored, Sea.exploredOld);
}
BENCHMARK(BM_MiniMapRedraw)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

// The 64 boats of the boat benchmarks on that sea, with their sprites,
// labels (the small font) and the selection markers of eight of the
// player's; the fog on, the view following boat 0 as the camera does.
enum : int { SELECTED_BOATS = 8, BOAT_WARM_UP_TICKS = 300 };

static bool SeaBoatsReady = false;

static bool EnsureSeaBoats()
{
    if (SeaBoatsReady)
        return true;
    std::string root = (std::filesystem::temp_directory_path() / "zz_bench_world").string();
    if (!SeaScene_LoadBoatTypes(root, true) || !CursorSet_Generate(root) || !FontSet_Generate(root))
        return false;
    FontSmall = Font_Load(Path_InData("VSMALL.FNT"));
    DisplaySwitches.fogOfWar = 1;
    if (!FontSmall || !SeaScene_PlaceBoats())
        return false;
    BoatSprite_LoadAnims();
    BoatSprite_CreateAll();
    for (i32 s = 0; s < SELECTED_BOATS; ++s)
        Select_Add(&BoatTable[s]);
    View_Follow(&BoatTable[0].head);
    for (int i = 0; i < BOAT_WARM_UP_TICKS; ++i) {
        SeaScene_TickBoats();
        View_FollowTick();
    }
    SeaBoatsReady = true;
    return true;
}

static i32 BoatsInTable()
{
    i32 count = 0;
    for (i32 s = 0; s < BOAT_SLOTS; ++s)
        count += Boattab_Boat(s) != nullptr;
    return count;
}

// One sea frame without the pacing wait: the tick of the world's boats (the
// frame counted, the wind, every boat) and the camera, the sea animated,
// and the world frame composed and presented with the boats.
static void BM_SeaFrame(benchmark::State& state)
{
    if (!EnsureSeaScene() || !EnsureSeaBoats()) {
        state.SkipWithError("the generated map or its boats could not be set up");
        return;
    }
    for (auto _ : state) {
        SeaScene_TickBoats();
        DrawSeaFrame();
    }
    CountFrameRate(state);
    state.counters["boats"] = BoatsInTable();
    // The followed boat stands in the view: a frame that drew no boat
    // measured nothing of them.
    if (!(BoatTable[0].head.pick & SPRITE_DRAWN))
        state.SkipWithError("the followed boat was not drawn");
}
BENCHMARK(BM_SeaFrame)->Unit(benchmark::kMillisecond);

// BM_SeaFrame with the panel's frame work off (/0: no panel buffer, so no
// minimap copy, view frame or boat dots, and no parchments) and on (/1: the
// minimap with the 64 boats' dots and the parchments of the towns in view,
// all made known, their names in the main font).
static void BM_SeaFramePanel(benchmark::State& state)
{
    if (!EnsureSeaScene() || !EnsureSeaBoats()) {
        state.SkipWithError("the generated map or its boats could not be set up");
        return;
    }
    const bool panel = state.range(0) != 0;
    u16* const keptPanel = PanelBuffer;
    std::vector<u16> small(126 * 30, 0x5A94), big(188 * 30, 0x5A94);
    small[0] = big[0] = 0x7C1F;
    if (panel) {
        FontMain = Font_Load(Path_InData("VESP1.F32"));
        ParchmentSmall = {small.data(), 126, 30};
        ParchmentBig = {big.data(), 188, 30};
        for (i32 t = 0; t < MapTownCount; ++t) {
            TownTable[t].notKnown = 0;
            TownTable[t].nameWidth = FontMain ? Text_Width(FontMain, TownTable[t].localName) : 0;
        }
    } else {
        PanelBuffer = nullptr;
    }
    for (auto _ : state) {
        SeaScene_TickBoats();
        DrawSeaFrame();
    }
    CountFrameRate(state);
    PanelBuffer = keptPanel;
    ParchmentSmall = {};
    ParchmentBig = {};
    if (FontMain) {
        Text_Free(FontMain);
        FontMain = nullptr;
    }
}
BENCHMARK(BM_SeaFramePanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bench's own clock for the whales' timers: a paced frame's 60 ms a call
// of the frame below.
static u32 AmbientClockNow = 0;
static u32 AmbientClock() { return AmbientClockNow; }

static bool AmbientReady = false;

static bool EnsureAmbient()
{
    if (AmbientReady)
        return true;
    std::string root = (std::filesystem::temp_directory_path() / "zz_bench_world").string();
    if (!AmbientSet_Generate(root))
        return false;
    Pal_FreeAll();
    Terrain_OpenMapBank();
    Pal_LoadAll();
    Terrain_CloseMapBank();
    Effect_Init();
    Wake_Init();
    WakeConfig = {6, 1};
    WhaleClock = AmbientClock;
    AmbientReady = true;
    return true;
}

// Argument 1: the sea's life on (128 clouds, 30 gulls, a used water zone
// under the view with animals appearing on the bench's clock, wakes behind
// the moving boats); 0: the same steps with none of it.
static void SetAmbient(bool on)
{
    Gull_Shutdown();
    Cloud_Shutdown();
    Whale_Shutdown();
    DisplaySwitches.ambient = on ? 1 : 0;
    for (WaterZone& zone : WaterZones)
        zone = {};
    if (on)
        WaterZones[0] = {1, ViewState.scrollX, ViewState.scrollX + 19, ViewState.scrollY, ViewState.scrollY + 19};
    Whale_Init();
    // The first appearance at once, and then every 25 to 35 s of bench time.
    WhaleTimer.appearDelay = 0;
    if (on) {
        Cloud_Init();
        Gull_Init();
    }
}

static void BM_SeaFrameAmbient(benchmark::State& state)
{
    if (!EnsureSeaScene() || !EnsureSeaBoats() || !EnsureAmbient()) {
        state.SkipWithError("the generated map, its boats or the sea's life could not be set up");
        return;
    }
    bool on = state.range(0) != 0;
    SetAmbient(on);
    for (auto _ : state) {
        AmbientClockNow += 60;
        SeaScene_TickBoats();
        Effect_UpdateAll();
        Whale_UpdateAll();
        Cloud_UpdateAll();
        Gull_UpdateAll();
        DrawSeaFrame();
    }
    CountFrameRate(state);
    state.counters["clouds"] = CloudCount;
    state.counters["gulls"] = GullCount;
    state.counters["effects"] = EffectLiveCount;
    state.counters["animals"] = WhalePool.count;
    if (on && (CloudCount != CLOUD_RECORDS || GullCount != GULL_RECORDS))
        state.SkipWithError("the sea's life was not all made");
    SetAmbient(false);
}
BENCHMARK(BM_SeaFrameAmbient)->Name("BM_SeaFrame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// BM_SeaFrame with the objective window open on a six-page text, the
// status line on and the icons of the player's boats outside the view at
// its edge.
static std::vector<u16> MessagePixels[MSG_SPRITES];
static std::string MessageText;

static void OpenLongMessage()
{
    for (i32 k = 0; k < MSG_SPRITES; ++k) {
        i32 w = k == MSG_SPRITE_BACKGROUND ? 480 : k == MSG_SPRITE_STRIP ? 496 : 18;
        i32 h = k == MSG_SPRITE_BACKGROUND ? 160 : k == MSG_SPRITE_STRIP ? 32 : 18;
        MessagePixels[k].assign(static_cast<size_t>(w * h), static_cast<u16>(0x5294 + k));
        for (size_t i = 0; i < MessagePixels[k].size(); i += 7)
            MessagePixels[k][i] = MSG_PICTURE_KEY;
        MessageSprites[k] = {MessagePixels[k].data(), w, h};
    }
    MessageText.clear();
    for (int i = 0; i < 60; ++i)
        MessageText += "The governor asks for gold and guns before the storm season ";
    TextTable[VS_MISSIONACCOMPLISHED] = MessageText.data();
    MsgWin_ShowNow(-1, 0, VS_MISSIONACCOMPLISHED);
}

static void BM_SeaFrameMessages(benchmark::State& state)
{
    std::string root = (std::filesystem::temp_directory_path() / "zz_bench_world").string();
    if (!EnsureSeaScene() || !EnsureSeaBoats() || !MessageSet_Generate(root)) {
        state.SkipWithError("the generated map, its boats or the alert icons could not be set up");
        return;
    }
    FontBook = Font_Load(Path_InData("BOOK.F32"));
    FontMain = Font_Load(Path_InData("VESP1.F32"));
    Alert_Init();
    char* keptText = TextTable[VS_MISSIONACCOMPLISHED];
    OpenLongMessage();
    i32 icons = 0;
    for (auto _ : state) {
        // Kept open and on: the window re-justifies its text every frame.
        ObjectiveMessages.state.countdown = MSG_OPEN_FRAMES;
        MsgWin_SetStatus("A sail on the horizon", 0);
        SeaScene_TickBoats();
        DrawSeaFrame();
    }
    for (i32 s = 0; s < BOAT_SLOTS; ++s) {
        const BoatRecord* boat = Boattab_Boat(s);
        icons += boat && boat->nation == PlayerNation && !(boat->head.pick & SPRITE_DRAWN);
    }
    CountFrameRate(state);
    state.counters["edge icons"] = icons;
    MsgWin_Reset();
    for (MessagePicture& p : MessageSprites)
        p = {};   // the pictures are the benchmark's own
    TextTable[VS_MISSIONACCOMPLISHED] = keptText;
    Alert_Free();
    Text_Free(FontBook);
    Text_Free(FontMain);
    FontBook = FontMain = nullptr;
}
BENCHMARK(BM_SeaFrameMessages)->Unit(benchmark::kMillisecond);

static void FreeSeaScene()
{
    if (SeaBoatsReady) {
        Select_Clear();
        BoatSprite_RemoveAll();
        BoatSprite_FreeAnims();
        SeaScene_FreeBoatTypes();
        Text_Free(FontSmall);
        FontSmall = nullptr;
        SeaBoatsReady = false;
    }
    if (AmbientReady) {
        Gull_Shutdown();
        Cloud_Shutdown();
        Whale_Shutdown();
        Wake_Free();
        Effect_Shutdown();
        WhaleClock = SysClock_Now;
        AmbientReady = false;
    }
    if (!Sea.ready)
        return;
    Anchor_Shutdown();
    Anchor_FreeRecords();
    SeaTex_Free();
    Pal_FreeAll();
    SeaScene_Free();
}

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
    FreeSeaScene();
    Layer_FreeAll();
    SsListe_Free();
    SysRun_StopHeadless();
    return 0;
}
