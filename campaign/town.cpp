#include "campaign/town.h"

void Town_AnimateFlags()
{
    // not yet built
}

i32 Town_Orientation(i32)
{
    // not yet built
    return 0;
}
