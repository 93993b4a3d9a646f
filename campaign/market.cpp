#include "campaign/market.h"

void Market_InitAll()
{
    // not yet built
}

void Market_FreeAll()
{
    // not yet built
}
