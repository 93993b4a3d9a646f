#include "interface/flashlib.h"

void FlashLib_AfficheMiniMap(u16*)
{
    // not yet built
}

void FlashLib_Rect(i32, i32, i32, i32, u16, u16*)
{
    // not yet built
}
