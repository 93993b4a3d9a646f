// The audio mixer's line volumes: seven lines found by component type, the
// volumes found at start-up kept and restored at exit.
#pragma once

#include "platform/systypes.h"

enum : i32 { MIXER_LINE_COUNT = 7 };

struct MixerLine {
    u32 componentType;
    i32 line;          // the device's line, -1 when not found
    u32 keptVolume;    // at start-up
};

extern MixerLine MixerLines[MIXER_LINE_COUNT];

void Mixer_Open();
void Mixer_Close();
int Mixer_IsOpen();
void Mixer_SetLineVolume(i32 line, i32 value);
i32 Mixer_GetLineVolume(i32 line);
void Mixer_SaveVolumes();
void Mixer_RestoreVolumes();
