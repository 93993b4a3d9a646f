#include "campaign/building.h"

void Building_DrawSelectedHealthBar()
{
    // not yet built
}

void Town_LoadConstructionAnims()
{
    // not yet built
}

void Town_FreeConstructionAnims()
{
    // not yet built
}
