#include "sea/boattab.h"

// not yet built: nothing creates boats yet
BoatRecord BoatTable[BOAT_SLOTS];
i32 BoatListHead[BOAT_NATIONS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void Boattab_UpdateAll()
{
    // not yet built
}

i32 Boat_ComputeDamageState(i32)
{
    // not yet built
    return 0;
}

void BoatSprite_CreateAll()
{
    // not yet built
}

void BoatSprite_RemoveAll()
{
    // not yet built
}
