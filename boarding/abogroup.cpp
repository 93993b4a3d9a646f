#include "boarding/abogroup.h"

void AboGroup_Init()
{
    // not yet built
}

void AboGroup_Free()
{
    // not yet built
}

void AboGroup_Store(i32)
{
    // not yet built
}

void AboGroup_Select(i32)
{
    // not yet built
}

void AboGroup_Centre(i32)
{
    // not yet built
}
