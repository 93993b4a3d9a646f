#include "sea/effect.h"

void Effect_UpdateAll()
{
    // not yet built
}
