#include "sound/sfx.h"

int Sfx_Init()
{
    // not yet built
    return 0;
}

void Sfx_Shutdown()
{
    // not yet built
}

void Sfx_Update()
{
    // not yet built
}

void Sfx_StopAll()
{
    // not yet built
}
