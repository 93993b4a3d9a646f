#include "sea/armada.h"

i32 ArmadaBoatReserve = 0;

void Armada_ClearMemberFlag(i32, i32)
{
    // not yet built
}

void Armada_ResetAll(i32)
{
    // not yet built
}

void Armada_Load(const IniHandle*, i32)
{
    // not yet built
}

ArmadaRecord ArmadaTable[ARMADA_RECORDS] = {};

i32 Armada_FindByName(const char*)
{
    // not yet built
    return -1;
}

i32 Armada_CheckBoat(i32, i32)
{
    // not yet built
    return 0;
}

void Armada_FillBoat(i32, i32)
{
    // not yet built
}
