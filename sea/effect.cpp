#include "sea/effect.h"


void Effect_Kill(i32)
{
    // not yet built
}
