#include "interface/parchment.h"

void Parchment_DrawAll()
{
    // not yet built
}

void Parchment_Init()
{
    // not yet built
}

void Parchment_Free()
{
    // not yet built
}
