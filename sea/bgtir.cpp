#include "sea/bgtir.h"

void Bgtir_UpdateQueue()
{
    // not yet built
}

void Bgtir_FireBroadside(BoatRecord*)
{
    // not yet built
}
