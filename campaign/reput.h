// Relations between nations: aggression, its decay and forgetting.
#pragma once

#include "platform/systypes.h"

void Reput_DecayAggression();
void Reput_ForgetStep();
i32 Reput_DecayPeriod();
