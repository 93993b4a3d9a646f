#include "campaign/nation.h"

i32 Nation_ScaleMen(i32 men, i32)
{
    // not yet built
    return men;
}

void Nation_SetCaptainName(i32, const char*)
{
    // not yet built
}
