#include "campaign/town.h"

TownRecord TownTable[TOWN_SLOTS];
i32 MapTownCount = 0;

void Town_MakeShortNames()
{
    // not yet built
}

void Town_AnimateFlags()
{
    // not yet built
}
