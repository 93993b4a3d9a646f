#include "sound/cdmusic.h"

void CdMusic_Stop()
{
    // not yet built
}

void CdMusic_Update()
{
    // not yet built
}

void CdMusic_PlayMenuTheme()
{
    // not yet built
}
