#include "sea/anchor.h"

void Anchor_Init()
{
    // not yet built
}

void Anchor_Shutdown()
{
    // not yet built
}
