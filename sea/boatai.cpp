#include "sea/boatai.h"

void BoatAi_ChooseBehaviour(i32)
{
    // not yet built
}

void BoatAi_AutoFire(i32)
{
    // not yet built
}

i32 BoatAi_CanTakeTown(i32, i32)
{
    // not yet built: no computer assault until then
    return 0;
}
