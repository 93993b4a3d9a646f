#include "sound/volume.h"

i32 CdVolume = 32767;
i32 SfxVolume = 200;
i32 VoiceVolume = 200;

void Volume_LoadSettings()
{
    // not yet built
}

void Volume_SaveSettings()
{
    // not yet built
}
