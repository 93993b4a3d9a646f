/*
 * Sets up sound effects: Sfx_Init opens the sound device, a decoding scratch buffer, banks A, B
 * and N and the exclusive slot in that order. Sfx_Shutdown stops the voices before tearing these
 * down. Plays go by bank letter to Voice_Play; the world and battle variants first drop sounds far
 * from the view, and the world one halves the volume outside the near area.
 */
#include "sound/sfx.h"

#include <cstdio>

#include "boarding/abobattle.h"
#include "boarding/abohex.h"
#include "engine/app.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "sea/view.h"
#include "sound/dsinit.h"
#include "sound/sndbank.h"
#include "sound/voice.h"

i32 SfxInitialised = 0;

static int OpenBank(const char* (*pathOf)(const char*), const char* name, SoundBank* bank)
{
    char path[1024];
    // Copied into a local buffer, cut at 1023 characters.
    std::snprintf(path, sizeof path, "%s", pathOf(name));
    return SndBank_Open(path, bank);
}

static void CloseEverything()
{
    if (ExclusiveSlot)
        OurMem_Free(&ExclusiveSlot, ERR_MEM_FREE);
    // Banks are closed in the reverse of their opening order.
    SndBank_Close(SoundBankN);
    SndBank_Close(SoundBankB);
    SndBank_Close(SoundBankA);
    if (AdpcmScratch)
        OurMem_Free(&AdpcmScratch, ERR_MEM_FREE);
    AdpcmScratchSize = 0;
    DsInit_Close();
}

// A failure part-way closes what was opened, so a later init can succeed.
int Sfx_Init()
{
    if (SfxInitialised)
        return 0;
    if (!DsInit_Open(MainWindow))
        return 0;
    // The size stays 0 when the allocation fails, so size and pointer agree.
    AdpcmScratch = static_cast<u8*>(OurMem_Alloc(ADPCM_SCRATCH_SIZE, ERR_MEM_ALLOC));
    AdpcmScratchSize = AdpcmScratch ? u32{ADPCM_SCRATCH_SIZE} : 0u;
    bool ok = AdpcmScratch != nullptr;
    // Banks A and N come from the localised sound path, B from the shared one; each step runs only
    // if all earlier ones succeeded.
    ok = ok && OpenBank(Path_InSoundLocalised, "A", SoundBankA);
    ok = ok && OpenBank(Path_InSound, "B", SoundBankB);
    ok = ok && OpenBank(Path_InSoundLocalised, "N", SoundBankN);
    if (ok)
        ExclusiveSlot = static_cast<BufferSlot*>(OurMem_Alloc(sizeof(BufferSlot), ERR_MEM_ALLOC));
    if (!ok || !ExclusiveSlot) {
        CloseEverything();
        return 0;
    }
    Voice_ClearAll();
    SfxInitialised = 1;
    return 1;
}

// Every voice and the exclusive channel stop before the object goes.
void Sfx_Shutdown()
{
    if (!SfxInitialised)
        return;
    // Voices stop before the banks and buffers they use are freed, and the voice table is cleared
    // again afterwards.
    Voice_StopAll();
    Voice_StopExclusive();
    CloseEverything();
    Voice_ClearAll();
    SfxInitialised = 0;
}

void Sfx_Update()
{
    Voice_Update();
}

void Sfx_StopAll()
{
    Voice_StopAll();
}

void Sfx_SetMasterVolume(i32 volume)
{
    // Clamped to 0..VOICE_VOLUME_MAX, with a flag marking the change.
    MasterVolume = volume < 0 ? 0 : volume > VOICE_VOLUME_MAX ? VOICE_VOLUME_MAX : volume;
    MasterVolumeChanged = 1;
}

static SoundBank* BankOf(i32 letter)
{
    switch (letter) {
    case SFX_BANK_A: return SoundBankA;
    case SFX_BANK_B: return SoundBankB;
    case SFX_BANK_N: return SoundBankN;
    // Any other letter makes Sfx_Play return 0 without playing.
    default: return nullptr;
    }
}

int Sfx_Play(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume)
{
    SoundBank* bank = BankOf(bankLetter);
    if (!bank)
        return 0;
    return Voice_Play(sampleId, bank, handle, loop, volume);
}

int Sfx_PlayAtWorld(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume, i32 x, i32 y)
{
    i32 sx = ViewState.scrollX, sy = ViewState.scrollY;
    // Pixels become 32-pixel cells; sounds more than 10 cells outside the 20-cell view from the
    // scroll cell are dropped. Strictly inside the view they play at full volume, otherwise at
    // half; e.g. scroll (100, 50) and pixel (3700, 1700) is cell (115, 53), full volume, while
    // cell (125, 53) plays at half.
    i32 cx = x >> 5, cy = y >> 5;
    if (cx < sx - 10 || cx > sx + 30 || cy < sy - 10 || cy > sy + 30)
        return 0;
    bool near = sx < cx && cx < sx + 20 && sy < cy && cy < sy + 20;
    return Sfx_Play(bankLetter, sampleId, handle, loop, near ? volume : volume >> 1);
}

int Sfx_PlayAtBattleCell(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume,
                         i32 column, i32 row)
{
    i32 x = 0, y = 0;
    AboHex_CellToPixel(column, row, &x, &y);
    // Made relative to the battle camera; only points within 0..608 by 0..600 play, always at full
    // volume.
    x -= BattleCamX;
    y -= BattleCamY;
    if (x < 0 || x > 608 || y < 0 || y > 600)
        return 0;
    return Sfx_Play(bankLetter, sampleId, handle, loop, volume);
}

