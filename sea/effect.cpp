#include "sea/effect.h"

void Effect_UpdateAll()
{
    // not yet built
}

void Effect_Kill(i32)
{
    // not yet built
}

void Effect_Init()
{
    // not yet built
}

void Effect_Shutdown()
{
    // not yet built
}
