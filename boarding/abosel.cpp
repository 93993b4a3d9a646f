#include "boarding/abosel.h"

void AboSel_Init()
{
    // not yet built
}

void AboSel_Free()
{
    // not yet built
}

void AboSel_Remove(Fighter*)
{
    // not yet built
}

i32 AboSel_Contains(const Fighter*)
{
    // not yet built
    return 0;
}
