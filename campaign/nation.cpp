#include "campaign/nation.h"

NationRecord NationTable[NATION_COUNT] = {};

i32 Nation_ScaleMen(i32 men, i32)
{
    // not yet built
    return men;
}

void Nation_AddBoat(i32)
{
    // not yet built
}

void Nation_RemoveBoat(i32)
{
    // not yet built
}

void Nation_SetFlagshipLost(i32)
{
    // not yet built
}

void Nation_NoteBoatTaken(i32, i32)
{
    // not yet built
}

void Nation_SetCaptainName(i32, const char*)
{
    // not yet built
}
