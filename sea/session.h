// The sea-game state (state 10) and its frame, and the new-game set-up
// state (state 7).
#pragma once

#include "platform/systypes.h"

// Six switches, all on at program start.
struct DisplaySwitchSet {
    i32 drawAndPace;
    i32 ambient;
    i32 clouds;
    i32 seaAnimation;
    i32 fogOfWar;
    i32 oldMap;
};

extern DisplaySwitchSet DisplaySwitches;
extern i32 MissionResult;   // 0 none, 1 won, 2 lost
// Set by the in-game menu's abandon and restart: the sea game ends.
extern i32 LeaveMission;

void Session_Enter();
void Session_Frame();
void Session_Leave();
void Session_NewGameEnter();
void Session_NewGameLeave();
