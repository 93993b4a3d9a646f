#include "sea/boatmove.h"

void BoatMove_LoadSailSpeed()
{
    // not yet built
}

void BoatMove_Update(i32)
{
    // not yet built
}

void BoatMove_Rock(i32)
{
    // not yet built
}

void BoatMove_UpdateSails(BoatRecord*)
{
    // not yet built
}

void BoatMove_Stop(BoatRecord*)
{
    // not yet built
}
