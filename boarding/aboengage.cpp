#include "boarding/aboengage.h"

void AboEngage_LoadTables()
{
    // not yet built
}

void AboEngage_Update()
{
    // not yet built
}

i32 AboEngage_PanelAtMouse()
{
    // not yet built
    return -1;
}

void AboEngage_HoldBoat(i32)
{
    // not yet built
}
