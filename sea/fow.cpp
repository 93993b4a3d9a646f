#include "sea/fow.h"

i32 Fow_StepFadeLevel(SpritePos*)
{
    // not yet built
    return 30;
}

i32 Sighting_IsSeenBy(i32, i32)
{
    // not yet built
    return 0;
}
