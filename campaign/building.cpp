#include "campaign/building.h"

#include "sea/fort.h"
#include "campaign/town.h"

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

void Building_CreateTownSprites(i32 town)
{
    // not yet built: no sprites yet, only the drydock's position, which the
    // dock point and the drydock berth are measured from.
    if (!Town_IsMapTown(town) || TownTable[town].kind >= TOWN_KIND_SITES)
        return;
    TownRecord& t = TownTable[town];
    SpritePos& drydock = t.buildings[BUILDING_DRYDOCK].head;
    drydock.x = t.x * 32 + (t.kind == TOWN_KIND_NORTH ? 100 : 0);
    drydock.y = t.y * 32;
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

i32 Building_MaxHealth(i32, i32, i32)
{
    // not yet built
    return 0;
}

i32 Building_ShipBuildTime(i32, i32)
{
    // not yet built: the time of a shipyard without a drydock
    return 100;
}

void Building_StartRepair(BuildingRecord*)
{
    // not yet built
}

void Building_StartUpgrade(BuildingRecord*)
{
    // not yet built
}

void Construction_PackSlots(u8*)
{
    // not yet built
}

void Construction_UnpackSlots(const u8*)
{
    // not yet built
}
