// What a boat sailing on its own does when it reaches a town: trade,
// resupply, repair, build, assault, and then wait.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

void Arrival_AtTown(BoatRecord* boat);
