// Reputation and aggression between nations.
#pragma once

#include "platform/systypes.h"

// A hostile act of actor against victim (actor -1 or 0: unknown, nothing).
void Reput_RecordHostileAct(i32 act, i32 victim, i32 actor, i32 changeReputation);
