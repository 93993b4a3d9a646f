// Boarding engagements at sea and their automatic resolution.
#pragma once

#include "platform/systypes.h"

void AboEngage_LoadTables();
