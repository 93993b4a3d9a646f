// Video playback through the video device "vid": every call waits until
// done; errors are shown in boxes captioned with the operation.
#pragma once

#include "platform/systypes.h"
#include "platform/syswin.h"

void MCIVideoError(u32 code, const char* caption);
int MCIVideoOpen(const char* path);
void MCIVideoClose();
void MCIVideoSetHwndDest(SysWindow window);
void MCIVideoSetOutPutRect(i32 x1, i32 y1, i32 x2, i32 y2);
void MCIVideoPutOffSound();
void MCIVideoPutOnSound();
void MCIVideoSetSens(i32 forward);
void MCIVideoPlay(i32 forward);
void MCIVideoRectToClient(SysWindow window, i32* x1, i32* y1, i32* x2, i32* y2);
void MCIVideoPlayFile(const char* path, i32 x1, i32 y1, i32 x2, i32 y2, SysWindow window, i32 forward);
// The desk video of the office, played in a window in either direction.
i32 MCIVideoOpen(const char* path);
void MCIVideoClose();
void MCIVideoSetHwndDest(SysWindow window);
void MCIVideoSetOutPutRect(i32 x1, i32 y1, i32 x2, i32 y2);
void MCIVideoSetSens(i32 forward);
void MCIVideoPlay(i32 forward);
