// The developer console's commands.
#pragma once

#include "platform/systypes.h"

void Cheat_InitCommands();
