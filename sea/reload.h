// Reload timers of the boats' batteries.
#pragma once

#include "platform/systypes.h"

void Reload_UpdateAll();
