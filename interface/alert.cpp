#include "interface/alert.h"

void Alert_UpdateAll()
{
    // not yet built
}

void Alert_Init()
{
    // not yet built
}

void Alert_Free()
{
    // not yet built
}

void Alert_JumpTo()
{
    // not yet built
}

i32 Alert_BoatState(i32)
{
    // not yet built
    return -1;
}

void Alert_BoatAttacked(i32, i32)
{
    // not yet built
}

void Alert_TownAttacked(i32, i32, i32)
{
    // not yet built
}

void Alert_BoatNeedsSupply(i32, i32)
{
    // not yet built
}

void Alert_BuildingDestroyed(const BuildingRecord*)
{
    // not yet built
}
