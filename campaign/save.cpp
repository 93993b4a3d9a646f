#include "campaign/save.h"

void Save_Load(i32)
{
    // not yet built
}

i32 Save_ApplyExploredBits()
{
    // not yet built
    return 0;
}
