// The developer console's commands.
#pragma once

#include "platform/systypes.h"

void Cheat_InitCommands();
// Developer keys; each checks its own switches and held keys.
void Cheat_ToggleFrameSkip();
void Cheat_OpenConsole();
