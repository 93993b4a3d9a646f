#include "sound/mcivideo.h"

void MCIVideoPlayFile(const char*, i32, i32, i32, i32, SysWindow, i32)
{
    // not yet built
}
