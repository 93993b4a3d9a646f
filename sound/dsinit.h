// The sound object: opened once, its primary buffer set to 22050 Hz 16-bit stereo.
#pragma once

#include "platform/syswin.h"

extern i32 DsObjectOpen;

int DsInit_Open(SysWindow window);
void DsInit_Close();
