#include "sea/canball.h"

void Canball_UpdateAll()
{
    // not yet built
}

void Canball_LoadParams()
{
    // not yet built
}

void Canball_SetBoatAmmo(i32, i32)
{
    // not yet built
}
