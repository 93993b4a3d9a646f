#include "campaign/building.h"

void Building_DrawSelectedHealthBar()
{
    // not yet built
}
