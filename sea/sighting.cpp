#include "sea/sighting.h"


u32 Sighting_ClearAll(i32)
{
    // not yet built
    return 0;
}

void Sighting_Restore(i32, u32)
{
    // not yet built
}

i32 Sighting_IsSeenBy(i32, i32)
{
    // not yet built
    return 0;
}
