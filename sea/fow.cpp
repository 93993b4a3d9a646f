#include "sea/fow.h"

i32 Fow_StepFadeLevel(SpritePos*)
{
    // not yet built
    return 30;
}

int Fow_IsPixelVisible(i32, i32)
{
    // not yet built
    return 1;
}
