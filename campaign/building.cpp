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

void Building_SelectFromCell(u32)
{
    // not yet built
}

void Building_OnClick()
{
    // not yet built
}

void Building_Deselect()
{
    // not yet built
}
