// The office (desk) screen (state 1), also the in-game menu.
#pragma once

#include "platform/systypes.h"

void Office_Enter();
void Office_Run();
void Office_Leave();
void Office_Repaint();
