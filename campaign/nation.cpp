#include "campaign/nation.h"

i32 Nation_ScaleMen(i32 men, i32)
{
    // not yet built
    return men;
}
