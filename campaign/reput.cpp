#include "campaign/reput.h"

void Reput_DecayAggression()
{
    // not yet built
}

void Reput_ForgetStep()
{
    // not yet built
}

i32 Reput_DecayPeriod()
{
    // not yet built
    return 999;
}

void Reput_RecordHostileAct(i32, i32, i32, i32)
{
    // not yet built
}

i32 Reput_AtWar(i32, i32)
{
    // not yet built
    return 0;
}
