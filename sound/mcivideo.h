// Full-screen video playback.
#pragma once

#include "platform/systypes.h"
#include "platform/syswin.h"

void MCIVideoPlayFile(const char* path, i32 x1, i32 y1, i32 x2, i32 y2, SysWindow window, i32 forward);
