// The mission state (state 4) and the mission loader.
#pragma once

#include "platform/systypes.h"

// The nation the player plays, set by the front-end before the mission starts.
extern u8 PlayerNation;

void Mission_Enter();
void Mission_Run();
void Mission_Leave();
extern i32 LoadSlot;
