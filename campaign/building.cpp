#include "campaign/building.h"

#include "sea/fort.h"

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

void Building_LoadAnims()
{
    // not yet built
}

void Building_FreeAnims()
{
    // not yet built
}

void Building_CreateTownSprites(i32)
{
    // not yet built
}

void Building_RemoveTownSprites(i32)
{
    // not yet built
}

i32 Building_LighthouseRange(i32 level)
{
    // not yet built: the level tables; until then a lighthouse lights as far
    // as a town without one.
    return level < 0 ? 0 : 7;
}

void Building_LoadLevels()
{
    // not yet built: the level tables; the fort settings follow them.
    Fort_LoadParams();
}

void Construction_ClearSlots()
{
    // not yet built
}

void Building_HitFortress(i32, i32, i32)
{
    // not yet built
}

void Building_HitDrydock(i32, i32, i32)
{
    // not yet built
}

void Building_HitLighthouse(i32, i32, i32)
{
    // not yet built
}

i32 Building_FortressCannons(i32)
{
    // not yet built
    return 0;
}

i32 Building_SpriteCentre(const BuildingRecord*, float*, float*)
{
    // not yet built
    return 0;
}

i32 Building_HouseMen(i32)
{
    // not yet built
    return 0;
}
