#include "sound/mixer.h"

void Mixer_Open()
{
    // not yet built
}

void Mixer_Close()
{
    // not yet built
}

void Mixer_SetLineVolume(i32, i32)
{
    // not yet built
}

i32 Mixer_GetLineVolume(i32)
{
    // not yet built
    return 0;
}
