// The threat scan around a boat.
#pragma once

#include "platform/systypes.h"

void Threat_Scan(i32 slot);
