#include "campaign/save.h"

void Save_SetTitle(i32, const char*)
{
    // not yet built
}

i32 Save_Write(i32, i32)
{
    // not yet built
    return 0;
}

i32 Save_Replace(i32, i32)
{
    // not yet built
    return 0;
}

void Save_Load(i32)
{
    // not yet built
}

i32 Save_ApplyExploredBits()
{
    // not yet built
    return 0;
}
