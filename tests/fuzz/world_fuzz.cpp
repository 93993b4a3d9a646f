// libFuzzer entry: any bytes as a map, its old map and its companions
// (split as tests/fuzz/worldframe.h says, the maps 23 to 64 cells). Loading, coast walks, the coast
// measure, the occupancy map and flood fills must stay inside the blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/ourmem.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/flood.h"
#include "sea/occupancy.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "tests/fuzz/worldframe.h"
#include "tools/worldset.h"

// The scratch folder carries the process id, so fuzz processes running side by side write their
// own files.
static const std::string& ScratchRoot()
{
    static const std::string root = "/tmp/zz_world_fuzz_" + std::to_string(getpid());
    return root;
}

// A headless program directory with the data set's terrain, made once.
static void StartOnce()
{
    // Everything here runs once per process; each later input reuses the terrain and the headless
    // program.
    static bool started = false;
    if (started)
        return;
    started = true;
    std::filesystem::create_directories(ScratchRoot());
    WorldSet_GenerateTerrain(ScratchRoot());
    SysRunOptions options;
    options.headless = true;
    options.root = ScratchRoot();
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;
    MapInMissionDir = 0;
    Config_Init();
}

// Up to 16 coast cells, in row order, each start a walk. Odd walks pass 1 as the third argument
// and even walks pass 0. The mask is 1 << (walks % 7), so walk 7 passes 1 and walk 8 passes 2. The
// normal is then taken at the walked-to cell times 32, plus 5.
static void WalkSomeCoasts()
{
    int walks = 0;
    for (i32 y = 0; y < MapHeight && walks < 16; ++y)
        for (i32 x = 0; x < MapWidth && walks < 16; ++x) {
            if (!(MapGrid[MapRowTable[y] + x] & CELL_COAST))
                continue;
            ++walks;
            i32 wx = x, wy = y;
            World_CoastWalkTo(&wx, &wy, walks & 1, 1u << (walks % 7));
            float pos[2] = {static_cast<float>(wx * 32 + 5), static_cast<float>(wy * 32 + 5)};
            float normal[2] = {0, 0};
            World_CoastNormal(pos, normal);
        }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    std::vector<WorldFrameBytes> parts = WorldFrame_Decode(data, size);
    // WorldFrame_Decode always yields five parts, so the first two can be shrunk even for a short
    // input; parts that did not arrive are written as empty files.
    WorldFrame_SmallMap(&parts[0]);
    WorldFrame_SmallMap(&parts[1]);
    const char* const names[WORLD_FRAME_PARTS] = {"MAP1.prm", "vAP1.prm", "MAP1.ISL", "MAP1.TOW",
                                                  "MAP1.WTR"};
    for (int i = 0; i < WORLD_FRAME_PARTS; ++i) {
        FILE* out = std::fopen((ScratchRoot() + "/" + names[i]).c_str(), "wb");
        if (!out)
            return 0;
        std::fwrite(parts[i].data(), 1, parts[i].size(), out);
        std::fclose(out);
    }
    std::string map = ScratchRoot() + "/MAP1.prm", old = ScratchRoot() + "/vAP1.prm";
    if (World_Load(map.c_str(), old.c_str())) {
        Terrain_OpenMapBank();
        Terrain_CloseMapBank();
        Occupancy_Build();
        WalkSomeCoasts();
        World_MeasureCoast();
        // There are up to four fills, and never more than there are input bytes. Fill i starts at
        // data[i] mod the width and data[size - 1 - i] mod the height, so with 10 bytes the first
        // fill uses data[0] and data[9].
        for (int i = 0; i < 4 && i < static_cast<int>(size); ++i)
            Flood_FillMap(0, data[i] % MapWidth, data[size - 1 - i] % MapHeight);
    }
    // The world is freed whether or not it loaded, so nothing from this input carries over to the
    // next.
    Occupancy_Free();
    World_Free();
    Terrain_FreeSections();
    SysWin_ClearBoxes();
    return 0;
}
