#include "sea/bgtir.h"

void Bgtir_UpdateQueue()
{
    // not yet built
}

void Bgtir_FireBroadside(i32)
{
    // not yet built
}
