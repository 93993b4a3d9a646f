// The mission state (state 4) and the mission loader.
#pragma once

#include "platform/systypes.h"

enum : i32 { NATION_CODE_COUNT = 8 };

// The nation the player plays, set by the front-end before the mission starts.
extern u8 PlayerNation;
// The mission number, set by the front-end.
extern i32 CurrentMission;
// -1 for a new game, else the saved game being loaded.
extern i32 LoadSlot;
// Three-letter codes of nations 0 to 7 in mission paths.
extern const char* const NationCode[NATION_CODE_COUNT];
// Set by the in-game menu's restart, cleared by its abandon.
extern i32 MissionRestart;

void Mission_Enter();
void Mission_Run();
void Mission_Leave();
