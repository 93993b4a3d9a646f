#include "sea/wake.h"

void Wake_EmitAll()
{
    // not yet built
}

void Wake_Init()
{
    // not yet built
}

void Wake_Free()
{
    // not yet built
}
