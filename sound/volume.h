// The three volume settings of the main settings file.
#pragma once

#include "platform/systypes.h"

extern i32 CdVolume;      // mixer units 0 .. 65535
extern i32 SfxVolume;     // effects, 0 .. 256
extern i32 VoiceVolume;   // voices and announcements, 0 .. 256

void Volume_LoadSettings();
void Volume_SaveSettings();
