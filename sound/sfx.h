// The game's sound-effect interface: start-up and shut-down of the sound
// system and the requests game code makes, by bank letter.
#pragma once

#include "platform/systypes.h"

enum : i32 { SFX_BANK_A = 'A', SFX_BANK_B = 'B', SFX_BANK_N = 'N' };

extern i32 SfxInitialised;

int Sfx_Init();
void Sfx_Shutdown();
void Sfx_Update();
void Sfx_StopAll();
void Sfx_SetMasterVolume(i32 volume);

int Sfx_Play(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume);
int Sfx_PlayAtWorld(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume, i32 x, i32 y);
int Sfx_PlayAtBattleCell(i32 bankLetter, u32 sampleId, i32* handle, i32 loop, i32 volume,
                         i32 column, i32 row);
