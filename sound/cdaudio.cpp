#include "sound/cdaudio.h"

int CdAudio_Open()
{
    // not yet built
    return 0;
}

int CdAudio_Close()
{
    // not yet built
    return 0;
}

int CdAudio_Stop()
{
    // not yet built
    return 0;
}
