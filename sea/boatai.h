// A boat's own decisions and its automatic broadsides.
#pragma once

#include "platform/systypes.h"

void BoatAi_ChooseBehaviour(i32 slot);
void BoatAi_AutoFire(i32 slot);
