#include "sea/supply.h"

void Boat_RemoveFromPlay(i32, i32, i32)
{
    // not yet built
}

void Boat_DropTransientCharacters(u32*)
{
    // not yet built
}

void Supply_AutoResupply(i32)
{
    // not yet built
}

i32 Supply_ComputeNeeds(i32)
{
    // not yet built
    return 0;
}

void Supply_BuyNeeded(i32)
{
    // not yet built
}

void Supply_Refit(i32)
{
    // not yet built
}

void Supply_ShareGold()
{
    // not yet built
}

void Supply_AddGold(i32, i32)
{
    // not yet built
}

i32 Boat_MoveCharacters(u32*, u32*)
{
    // not yet built
    return 0;
}

i32 Boat_MoveItems(u32*, u32*)
{
    // not yet built
    return 0;
}
