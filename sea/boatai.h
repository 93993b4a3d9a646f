// A boat's own decisions and its automatic broadsides.
#pragma once

#include "platform/systypes.h"

void BoatAi_ChooseBehaviour(i32 slot);
void BoatAi_AutoFire(i32 slot);

// 1 when the boat's crew would take the town.
i32 BoatAi_CanTakeTown(i32 slot, i32 town);
