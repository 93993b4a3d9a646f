#include "sea/fow.h"

i32 Fow_StepFadeLevel(SpritePos*)
{
    // not yet built
    return 30;
}

void Fow_ClearDiscCache()
{
    // not yet built
}

void Fow_FreeDiscCache()
{
    // not yet built
}

void Fow_RevealDisc(i32, i32, i32, i32, i32, i32, i32)
{
    // not yet built
}

void Fow_HideDisc(i32, i32, i32)
{
    // not yet built
}

void Fow_InitFadeLevel(SpritePos*, i32)
{
    // not yet built
}
