#include "campaign/nation.h"

NationRecord NationTable[NATION_COUNT] = {};

i32 Nation_ScaleMen(i32 men, i32)
{
    // not yet built
    return men;
}
