// The mission state (state 4) and the mission loader.
#pragma once

#include "platform/systypes.h"

// The nation the player plays, set by the front-end before the mission starts.
extern u8 PlayerNation;
// The mission number: campaign 1 .. the nation's last, training 21 .. 24,
// custom 31 .. 35.
extern i32 CurrentMission;
// The saved game to load when the mission state starts; -1 for a new game.
extern i32 LoadSlot;
// Set by the in-game menu's restart, cleared by its abandon.
extern i32 MissionRestart;

void Mission_Enter();
void Mission_Run();
void Mission_Leave();
