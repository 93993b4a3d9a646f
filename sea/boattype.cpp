#include "sea/boattype.h"

void BoatType_LoadAll()
{
    // not yet built
}

void BoatType_FreeAll()
{
    // not yet built
}

void BoatSprite_LoadAnims()
{
    // not yet built
}

void BoatSprite_FreeAnims()
{
    // not yet built
}

i32 BoatType_SightRadius(i32)
{
    // not yet built
    return 0;
}
