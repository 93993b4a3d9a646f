#include "sea/boatai.h"

void BoatAi_ChooseBehaviour(i32)
{
    // not yet built
}

void BoatAi_AutoFire(i32)
{
    // not yet built
}
