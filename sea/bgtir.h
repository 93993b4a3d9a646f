// Delayed broadside shots.
#pragma once

#include "platform/systypes.h"

void Bgtir_UpdateQueue();
struct BoatRecord;
// Fires the batteries that are on, at their ranges.
void Bgtir_FireBroadside(BoatRecord* boat);

// Mission start and end: the muzzle smoke and the shot queue.
void Bgtir_ClearQueue();
void Bgtir_Init();
void Bgtir_Free();
