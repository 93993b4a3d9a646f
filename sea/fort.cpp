#include "sea/fort.h"

void Fort_ScanUpdate()
{
    // not yet built
}

void Fort_UpdateShots()
{
    // not yet built
}

void Fort_RevealRange(i32)
{
    // not yet built
}

void Fort_HideRange(i32)
{
    // not yet built
}

void Fort_Init()
{
    // not yet built
}

void Fort_ScanInit()
{
    // not yet built
}

void Fort_ScanFree()
{
    // not yet built
}

void Fort_Free()
{
    // not yet built
}
