// Game states and the main loop. Every screen is a state with three
// operations; the main loop pumps messages and runs the current state's
// frame; a state can run another one nested in a recursive main loop.
#pragma once

#include "platform/syswin.h"
#include "platform/systypes.h"

enum : i32 { STATE_COUNT = 11 };

enum GameState : i32 {
    STATE_MAIN_MENU = 0,
    STATE_OFFICE = 1,
    STATE_EMPTY = 2,
    STATE_START_SCREEN = 3,
    STATE_MISSION = 4,
    STATE_RESULT = 5,
    STATE_BOARDING = 6,
    STATE_NEW_GAME = 7,
    STATE_SEA = 10,
};

typedef void (*StateOperation)();

struct StateSlot {
    StateOperation enter;
    StateOperation run;
    StateOperation leave;
};

extern StateSlot StateTable[STATE_COUNT];

enum : u32 { ERR_STATE_NOT_ALLOWED = 0x00000010 };

void State_Start(i32 firstState);
void State_MainLoop();
void State_Change(i32 newState);
void State_RunNested(i32 state);
void State_EndNested();
void State_Quit();
void State_SetRun(i32 state, StateOperation operation);
i32 State_GetCurrent();
void State_LeaveCurrent();
int State_PumpMessage();
int State_QuitRequested();

