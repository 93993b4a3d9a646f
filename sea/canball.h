// Cannonballs in flight.
#pragma once

#include "platform/systypes.h"

void Canball_UpdateAll();

// Mission start: the cannonball settings.
void Canball_LoadParams();
