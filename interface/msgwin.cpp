#include "interface/msgwin.h"

void MsgWin_Draw()
{
    // not yet built
}

i32 MsgWin_HitTest()
{
    // not yet built
    return -1;
}
