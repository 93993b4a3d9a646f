#include "sea/anchor.h"

void Anchor_Init()
{
    // not yet built
}

void Anchor_Shutdown()
{
    // not yet built
}

void Anchor_AllocRecords(i32)
{
    // not yet built
}

void Anchor_FreeRecords()
{
    // not yet built
}
