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

void Armada_PackAll(u8*)
{
    // not yet built
}

void Armada_UnpackAll(const u8*)
{
    // not yet built
}
