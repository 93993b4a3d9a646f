/*
 * Builds and animates the sea texture. A 1024 x 64 picture holds two key frames, and ExpandPhases
 * blends them into seven 33-row phases kept in one heap block. SeaTex_Load picks the name and
 * decodes the file. SeaTex_LoadPicture checks the picture's size, builds the phases, and sets the
 * phase record and drift. SeaTex_Free releases the block. Each tick, SeaTex_Update moves the drift
 * and swings the phase record back and forth between the first and last phase.
 */
#include "sea/seatex.h"

#include <cstring>

#include "engine/app.h"
#include "engine/err.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/tga.h"
#include "sea/session.h"
#include "sea/terrain.h"

u16* SeaTexture = nullptr;
SeaPhaseRecord SeaPhase = {};
i32 SeaDrift = 0;

// A key frame is 1024 x 32 = 32768 pixels. Blend levels are in 1/32 steps, so phases 0 to 6 use
// 4/32 through 28/32 of key frame B.
enum : i32 { SEA_KEY_PIXELS = SEA_WIDTH * SEA_KEY_ROWS, SEA_LEVEL_STEP = 4, SEA_LEVELS = 32 };

// Mixes two 15-bit colours channel by channel, level/32 of b and the rest of a, truncating. For
// example, red 31 in a and 0 in b at level 4 gives 31*28/32 = 27.
static u16 BlendChannels(u32 a, u32 b, u32 level)
{
    u32 keep = SEA_LEVELS - level;
    u32 red = (((a >> 10) & 31) * keep + ((b >> 10) & 31) * level) / SEA_LEVELS;
    u32 green = (((a >> 5) & 31) * keep + ((b >> 5) & 31) * level) / SEA_LEVELS;
    u32 blue = ((a & 31) * keep + (b & 31) * level) / SEA_LEVELS;
    return static_cast<u16>(red << 10 | green << 5 | blue);
}

// Once per sea-game enter, so plain arithmetic is quick enough; it gives
// what the blend table gives.
void ExpandPhases(const u16* source, u16* destination)
{
    // The level never reaches 0 or 32, so no phase equals either key frame unblended.
    const u16* keyA = source;
    const u16* keyB = source + SEA_KEY_PIXELS;
    for (i32 k = 1; k <= SEA_PHASES; ++k) {
        u16* phase = destination + (k - 1) * SEA_PHASE_PIXELS;
        u32 level = static_cast<u32>(SEA_LEVEL_STEP * k);
        for (i32 p = 0; p < SEA_KEY_PIXELS; ++p)
            phase[p] = BlendChannels(keyA[p], keyB[p], level);
        // Runs after the blend loop, so row 32 repeats the blended row 0, not the source row.
        std::memcpy(phase + SEA_KEY_PIXELS, phase, SEA_WIDTH * sizeof(u16));
    }
}

static bool IsSeaPicture(const TgaImage& picture)
{
    return picture.pixels && picture.depth == 15 && picture.width == u32{SEA_WIDTH} &&
           picture.height == u32{SEA_PICTURE_HEIGHT};
}

void SeaTex_LoadPicture(TgaImage* picture, const char* path)
{
    // The old texture goes before the new one is built, so a refused picture leaves no texture at
    // all.
    if (SeaTexture)
        SeaTex_Free();
    // Nothing was decoded, so there is nothing to build and nothing to free.
    if (!picture->pixels)
        return;
    if (IsSeaPicture(*picture)) {
        // 7 phases x 33792 pixels x 2 bytes = 473088 bytes in one block.
        SeaTexture = static_cast<u16*>(
            OurMem_Alloc(SEA_PHASES * SEA_PHASE_PIXELS * sizeof(u16), ERR_MEM_ALLOC));
        if (SeaTexture) {
            ExpandPhases(reinterpret_cast<const u16*>(picture->pixels), SeaTexture);
            // Starts on phase 0 going forward, turning at phase 6.
            SeaPhase = {SeaTexture, SeaTexture, SeaTexture + (SEA_PHASES - 1) * SEA_PHASE_PIXELS, 1};
            SeaDrift = SEA_DRIFT_START;
        }
    } else {
        Err_ReportDetail(ERR_SEA_PICTURE, path, ERR_HERE);
    }
    // The decoded picture is released whether it was taken or refused; the phases hold the blended
    // result.
    OurMem_Free(&picture->pixels, ERR_MEM_FREE);
}

void SeaTex_Load(const char* name, i32 keepName)
{
    const char* water = Terrain_GetWaterName();
    // An empty or missing water name leaves the given name in use.
    if (!keepName && water && water[0])
        name = water;
    if (SeaTexture)
        SeaTex_Free();
    char path[PATH_BUFFER_SIZE];
    // A path too long for the buffer is cut short and kept terminated.
    std::strncpy(path, Path_InData(name), sizeof path - 1);
    path[sizeof path - 1] = 0;
    TgaImage picture = {};
    int result = Tga_Load(path, &picture);
    if (result != TGA_OK) {
        // A failed decode may still leave pixels behind; they are freed here because
        // SeaTex_LoadPicture is not reached.
        if (picture.pixels)
            OurMem_Free(&picture.pixels, ERR_MEM_FREE);
        return;
    }
    SeaTex_LoadPicture(&picture, path);
}

void SeaTex_Free()
{
    if (SeaTexture)
        OurMem_Free(&SeaTexture, ERR_MEM_FREE);
    // A null current pointer stops SeaTex_StepPhase; SeaDrift is left as it was.
    SeaPhase = {};
}

void SeaTex_ResetPhase()
{
    SeaPhase = {};
    SeaDrift = 0;
}

void SeaTex_Update()
{
    if (!DisplaySwitches.drawAndPace || !DisplaySwitches.seaAnimation)
        return;
    if ((FrameCounter & 1) == 0)
        Terrain_AnimateMapPalettes();
    SeaTex_StepDrift();
    SeaTex_StepPhase();
}

void SeaTex_StepDrift()
{
    SeaDrift = SeaDrift == 0 ? SEA_DRIFT_WRAP : SeaDrift - 1;
}

// At either end the direction turns and the phase stays put for one tick.
void SeaTex_StepPhase()
{
    // With no texture or after a reset, there is nothing to step.
    if (!SeaPhase.current)
        return;
    // Each turn costs a tick, so phases 6 and 0 are each shown for two ticks in a row.
    if (SeaPhase.forward) {
        if (SeaPhase.current >= SeaPhase.last)
            SeaPhase.forward = 0;
        else
            SeaPhase.current += SEA_PHASE_PIXELS;
    } else {
        if (SeaPhase.current <= SeaPhase.first)
            SeaPhase.forward = 1;
        else
            SeaPhase.current -= SEA_PHASE_PIXELS;
    }
}
