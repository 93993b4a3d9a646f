// The audio mixer's line volumes.
#pragma once

#include "platform/systypes.h"

void Mixer_Open();
void Mixer_Close();
void Mixer_SetLineVolume(i32 line, i32 value);
i32 Mixer_GetLineVolume(i32 line);
