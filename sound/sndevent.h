// The sound-effect requests game code makes.
#pragma once

#include "platform/systypes.h"

void SndEvent_PlayEffect(i32 a, i32 b, i32 c);
void SndEvent_PlayVoice(i32 a, i32 b, i32 c);
