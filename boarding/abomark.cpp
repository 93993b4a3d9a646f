#include "boarding/abomark.h"

void AboMark_Init()
{
    // not yet built
}

void AboMark_Free()
{
    // not yet built
}

void AboMark_Enemy(Fighter*, i32)
{
    // not yet built
}

void AboMark_Remove(Fighter*)
{
    // not yet built
}

i32 AboMark_HasHit(const Fighter*)
{
    // not yet built
    return 0;
}
