// The sea-game state (state 10) and its frame, and the new-game set-up
// state (state 7).
#pragma once

#include "engine/app.h"   // DisplaySwitches, MissionResult
#include "platform/systypes.h"

void Session_Enter();
void Session_Frame();
void Session_Leave();
void Session_NewGameEnter();
void Session_NewGameLeave();
