// The main menu (state 0).
#pragma once

#include "platform/systypes.h"

void MainMenu_Enter();
void MainMenu_Run();
void MainMenu_Leave();
