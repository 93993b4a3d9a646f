// Delayed broadside shots.
#pragma once

#include "platform/systypes.h"

void Bgtir_UpdateQueue();

// The boat's broadside from its batteries that are on, at their ranges.
void Bgtir_FireBroadside(i32 slot);
