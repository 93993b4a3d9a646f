#include "sea/effect.h"

void Effect_UpdateAll()
{
    // not yet built
}

void Effect_Kill(i32)
{
    // not yet built
}

i32 Effect_CreateSimple(DisplayEntry*, i32, i32, i32, AnmFrame*, const u16*, i32)
{
    // not yet built
    return -1;
}

void Effect_Init()
{
    // not yet built
}

void Effect_Shutdown()
{
    // not yet built
}
