// libFuzzer entry: any bytes as the sea picture "water.TGA". Loading must
// refuse every picture that is not 16-bit 1024 x 64, and a texture it keeps
// must serve every phase and drift: each phase step and each drift step
// runs, and one sea cell is drawn at a few drifts and at every phase, so a
// read past the phases shows up as an overrun. Pictures above about a
// million pixels are skipped, as the TGA entry does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app.h"
#include "engine/path.h"
#include "interface/flashlib.h"
#include "sea/seatex.h"
#include "sea/world.h"

static const uint64_t MaxPixels = 1u << 20;

static bool TooBig(const uint8_t* data, size_t size)
{
    if (size < 16)
        return false;
    uint64_t width = data[12] | data[13] << 8;
    uint64_t height = data[14] | data[15] << 8;
    return width * height > MaxPixels;
}

static std::string& DataDirectory()
{
    static std::string dir = "/tmp/zz_seatex_fuzz_" + std::to_string(getpid()) + "/";
    return dir;
}

// An open sea of 20 x 20 explored cells and a strip of view rows for a cell.
static MapCell Cells[20 * 20];
static std::vector<u16> Strip(640 * 32);

static void DrawCells()
{
    for (i32 block : {0, 19, 147, 399})
        FlashLib_FlashBlock(block, Strip.data(), block / 20);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (TooBig(data, size))
        return 0;
    SilentErrors = 1;
    std::string& dir = DataDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::string file = dir + "water.TGA";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    DataDirs.data = dir.data();
    for (MapCell& cell : Cells)
        cell = CELL_SEA_SECTION | CELL_EXPLORED;
    MapGrid = Cells;
    MapWidth = MapHeight = 20;
    MapDrawWindow = {0, 0};

    SeaTex_Load("water.TGA", 1);
    if (SeaTexture) {
        for (int step = 0; step < 2 * SEA_PHASES + 1; ++step) {
            DrawCells();
            SeaTex_StepPhase();
        }
        for (int step = 0; step <= SEA_DRIFT_WRAP + 1; ++step) {
            if (step % 257 == 0 || SeaDrift >= SEA_DRIFT_WRAP - 1 || SeaDrift <= 1)
                DrawCells();
            SeaTex_StepDrift();
        }
    }
    SeaTex_Free();
    SeaTex_ResetPhase();
    MapGrid = nullptr;
    MapWidth = MapHeight = 0;
    DataDirs.data = nullptr;
    std::remove(file.c_str());
    return 0;
}
