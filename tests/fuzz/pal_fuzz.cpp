// libFuzzer entry: any bytes as a .555 palette file. Loading, stepping and
// brightening must keep every 256-colour read inside the blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/app.h"
#include "engine/pal.h"

static const std::string& ScratchPath()
{
    static const std::string path = "/tmp/zz_pal_fuzz_" + std::to_string(getpid());
    return path;
}

// Each of the PAL_COLOURS entries is summed through a volatile, so the reads cannot be dropped and
// a short block shows up as an out-of-bounds read. A palette whose load left no block is skipped.
static void ReadWholePalette(const T_PALETTE* palette)
{
    if (!palette->PalStart)
        return;
    volatile u16 sum = 0;
    for (u32 i = 0; i < PAL_COLOURS; ++i)
        sum = sum + palette->PalStart[i];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentErrors = 1;
    std::string file = ScratchPath() + ".555";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    Pal_Load(6, ScratchPath().c_str());
    // Every animation step is preceded by a full read of slot 6.
    for (int step = 0; step < 8; ++step) {
        ReadWholePalette(&PaletteTable[6]);
        Pal_Animate(6);
    }
    // Slot 8 is read once after this call, then both slots are freed.
    Pal_MakeBrighter(8, 6);
    ReadWholePalette(&PaletteTable[8]);
    Pal_Free(8);
    Pal_Free(6);
    // The scratch name includes the process id, and the file is removed after each input.
    std::remove(file.c_str());
    return 0;
}
