#include "sea/fort.h"

void Fort_ScanUpdate()
{
    // not yet built
}

void Fort_UpdateShots()
{
    // not yet built
}
