// The per-nation name lists new boats draw their names from.
#pragma once

#include "platform/systypes.h"

// A name for a new boat of the nation; out holds a boat name (15 bytes).
void Names_RandomName(i32 nation, char* out);
