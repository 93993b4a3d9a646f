#include "sea/bgtir.h"

void Bgtir_UpdateQueue()
{
    // not yet built
}

void Bgtir_FireBroadside(BoatRecord*)
{
    // not yet built
}

void Bgtir_ClearQueue()
{
    // not yet built
}

void Bgtir_Init()
{
    // not yet built
}

void Bgtir_Free()
{
    // not yet built
}
