// The tactical boarding battle (state 6).
#pragma once

#include "platform/systypes.h"

void AboBattle_Enter();
void AboBattle_PrepFrame();
void AboBattle_Leave();

// 1 once the tactical battle can be fought; until then every engagement is
// resolved at sea.
i32 AboBattle_Available();
