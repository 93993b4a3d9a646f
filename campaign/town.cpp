#include "campaign/town.h"

#include "sea/world.h"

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

void Town_LoadFlagSprites()
{
    // not yet built
}

void Town_FreeFlagSprites()
{
    // not yet built
}

void Town_UpdateBuildingWork()
{
    // not yet built
}

void Town_ProductionTick()
{
    // not yet built
}

i32 Town_CentrePixel(i32, i32*, i32*)
{
    // not yet built
    return 0;
}

i32 Town_Orientation(i32 town)
{
    if (town < 0 || town >= MapTownCount || town >= TOWN_SLOTS)
        return 0;
    return TownTable[town].orientation;
}

i32 TownOwnerHead[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void Town_LinkToOwner(i32 town, i32 owner)
{
    if (town < 0 || town >= TOWN_SLOTS || town >= MapTownCount || owner < 0 || owner > 10)
        return;
    TownRecord& t = TownTable[town];
    t.owner = static_cast<u8>(owner);
    t.prev = -1;
    t.next = TownOwnerHead[owner];
    if (t.next >= 0)
        TownTable[t.next].prev = town;
    TownOwnerHead[owner] = town;
}

void Town_RandomHarbourPoint(i32 town, i32* x, i32* y)
{
    // not yet built: the harbour's centre, without the draw and the free-cell search
    if (town < 0 || town >= MapTownCount || town >= TOWN_SLOTS) {
        *x = MapWidth / 2;
        *y = MapHeight / 2;
        return;
    }
    const TownRecord& t = TownTable[town];
    *x = (2 * t.harbourX + t.harbourW) * 32 / 2;
    *y = (2 * t.harbourY + t.harbourH) * 32 / 2;
}
