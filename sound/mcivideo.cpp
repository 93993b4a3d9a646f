#include "sound/mcivideo.h"

void MCIVideoPlayFile(const char*, i32, i32, i32, i32, SysWindow, i32)
{
    // not yet built
}

i32 MCIVideoOpen(const char*)
{
    // not yet built
    return 0;
}

void MCIVideoClose()
{
    // not yet built
}

void MCIVideoSetHwndDest(SysWindow)
{
    // not yet built
}

void MCIVideoSetOutPutRect(i32, i32, i32, i32)
{
    // not yet built
}

void MCIVideoSetSens(i32)
{
    // not yet built
}

void MCIVideoPlay(i32)
{
    // not yet built
}
