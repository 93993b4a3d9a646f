// Relations between nations: aggression, its decay and forgetting.
#pragma once

#include "platform/systypes.h"

void Reput_DecayAggression();
void Reput_ForgetStep();
i32 Reput_DecayPeriod();

// A hostile act of actor against victim (actor -1 or 0: unknown, nothing).
void Reput_RecordHostileAct(i32 act, i32 victim, i32 actor, i32 changeReputation);
// 1 when the two nations are at war.
i32 Reput_AtWar(i32 nation, i32 other);
