// The wind.
#pragma once

#include "platform/systypes.h"

// After the last boat of a tick: every boat has seen the change.
void Wind_ClearChangedFlag();
