// libFuzzer entry: any bytes as a saved game of mission 9 (red) over a
// small generated map. The file is checked; when accepted it is applied to
// the tables, the game written again, and that file must pass the check
// too and write the same bytes once applied in turn. Every block the files
// make is freed again. Then a few ticks of the world are played from it
// (boats, balls, shots, the view, objectives and the frame count), so that
// what the check let through also meets the arithmetic done on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/nation.h"
#include "campaign/save.h"
#include "engine/ourmem.h"
#include "platform/syswin.h"
#include "sea/bgtir.h"
#include "sea/boattab.h"
#include "sea/canball.h"
#include "sea/reload.h"
#include "sea/route.h"
#include "sea/session.h"
#include "sea/view.h"
#include "tests/fuzz/savefuzzworld.h"

static const std::string& ScratchRoot()
{
    static const std::string root = "/tmp/zz_save_fuzz_" + std::to_string(getpid());
    return root;
}

// What an applied file made: orders, road points, the attack-group pools
// and the kept map blocks.
static void ClearApplied()
{
    Boattab_DeleteAll();
    Route_CreatePool();
    Nation_FreeAttackGroupPools();
    Save_ApplyExploredBits();
    SysWin_ClearBoxes();
}

static void StartOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    std::filesystem::create_directories(ScratchRoot());
    if (!SaveFuzz_WriteMission(ScratchRoot()) || !SaveFuzz_StartMission(ScratchRoot()))
        std::abort();   // the generated mission must load
    ClearApplied();
}

// As a load does: the tables, then (the sea game's enter) the explored
// bits and the sight counts on the map.
static void Apply(const SaveImage& image)
{
    ClearApplied();
    Save_ApplyImage(image);
    Save_ApplyExploredBits();
}

enum : int { PLAYED_TICKS = 40 };

// The sea game's per-tick world work that needs no picture.
static void PlayTicks()
{
    for (int t = 0; t < PLAYED_TICKS; ++t) {
        i32 f = ++FrameCounter;
        Bgtir_UpdateQueue();
        Canball_UpdateAll();
        Reload_UpdateAll();
        Boattab_UpdateAll();
        View_FollowTick();
        View_EdgeRecentre();
        Session_RunSchedule(f);
        AboEngage_Update();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > SAVE_FILE_LIMIT)
        return 0;
    SaveImage image;
    if (!Save_CheckBytes(data, static_cast<u32>(size), &image))
        return 0;
    Apply(image);
    std::vector<u8> again;
    Save_BuildImage(&again);
    // The pools a file makes stay for the next one: what a second file
    // applied leaves must be what the first left.
    ClearApplied();
    i32 live = OurMem_LiveBlocks();
    SaveImage second;
    if (!Save_CheckBytes(again.data(), static_cast<u32>(again.size()), &second))
        std::abort();   // the game's own file must pass its check
    Apply(second);
    std::vector<u8> third;
    Save_BuildImage(&third);
    if (third != again)
        std::abort();   // a loaded game saves the same bytes
    ClearApplied();
    if (OurMem_LiveBlocks() != live)
        std::abort();
    Apply(second);
    PlayTicks();
    ClearApplied();
    return 0;
}
