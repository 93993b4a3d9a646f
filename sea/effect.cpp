#include "sea/effect.h"

void Effect_UpdateAll()
{
    // not yet built
}

void Effect_Kill(i32)
{
    // not yet built
}
