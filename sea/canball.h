// Cannonballs in flight.
#pragma once

#include "platform/systypes.h"

void Canball_UpdateAll();
