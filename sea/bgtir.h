// Delayed broadside shots.
#pragma once

#include "platform/systypes.h"

void Bgtir_UpdateQueue();

// Mission start and end: the muzzle smoke and the shot queue.
void Bgtir_ClearQueue();
void Bgtir_Init();
void Bgtir_Free();
