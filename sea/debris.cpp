#include "sea/debris.h"

void Debris_AttachSmoke(i32, i32)
{
    // not yet built
}

void Debris_LoadAnims()
{
    // not yet built
}

void Debris_FreeAnims()
{
    // not yet built
}

void Debris_SpawnWreck(i32)
{
    // not yet built
}
