// Boat motion, sails and rocking.
#pragma once

#include "platform/systypes.h"

void BoatMove_LoadSailSpeed();
