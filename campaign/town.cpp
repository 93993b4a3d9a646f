#include "campaign/town.h"

void Town_AnimateFlags()
{
    // not yet built
}
