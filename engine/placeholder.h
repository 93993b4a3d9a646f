// A plain screen for the states whose screens are still to come, so the
// program runs and quits through every state.
#pragma once

#include "platform/systypes.h"

enum : u16 { PLACEHOLDER_START_SCREEN_COLOUR = 0x1CE7 };

void Placeholder_PresentScreen(u16 colour);
