#include "sea/fow.h"

i32 Fow_StepFadeLevel(SpritePos*)
{
    // not yet built
    return 30;
}
