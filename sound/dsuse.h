// Starting, stopping and duplicating buffers.
#pragma once

#include "platform/syssound.h"

struct SoundChannel;

int DsUse_Start(SoundChannel* channel);
int DsUse_Stop(SysSoundBuffer buffer);
SysSoundBuffer DsUse_Duplicate(SysSoundBuffer buffer);
// 1 while the buffer plays or loops.
int DsUse_IsPlaying(SysSoundBuffer buffer);
