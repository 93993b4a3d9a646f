#include "sea/boatmove.h"

void BoatMove_LoadSailSpeed()
{
    // not yet built
}
