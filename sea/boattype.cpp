#include "sea/boattype.h"

void BoatType_LoadAll()
{
    // not yet built
}

void BoatType_FreeAll()
{
    // not yet built
}
