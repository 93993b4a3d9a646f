// Delayed broadside shots.
#pragma once

#include "platform/systypes.h"

void Bgtir_UpdateQueue();
