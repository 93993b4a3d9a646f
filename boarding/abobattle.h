// The tactical boarding battle (state 6).
#pragma once

#include "platform/systypes.h"

void AboBattle_Enter();
void AboBattle_PrepFrame();
void AboBattle_Leave();
