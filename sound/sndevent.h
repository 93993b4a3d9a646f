// The game's sound requests.
#pragma once

#include "platform/systypes.h"

// Sample (a, b, c) of the alert bank at (x, y), remembered for the jump key.
void SndEvent_PlayAlert(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat);
