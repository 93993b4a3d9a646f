// The mission state (state 4) and the mission loader.
#pragma once

#include "platform/systypes.h"

void Mission_Enter();
void Mission_Run();
void Mission_Leave();
