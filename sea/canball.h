// Cannonballs in flight.
#pragma once

#include "platform/systypes.h"

void Canball_UpdateAll();

// Mission start: the cannonball settings.
void Canball_LoadParams();

// The kind of cannonball the boat fires.
void Canball_SetBoatAmmo(i32 slot, i32 kind);
