#include "engine/state.h"

#include "boarding/abobattle.h"
#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/err.h"
#include "engine/input.h"
#include "engine/util.h"
#include "interface/intermission.h"
#include "interface/mainmenu.h"
#include "interface/office.h"
#include "sea/session.h"
#include "sound/cdmusic.h"
#include "sound/sfx.h"

StateSlot StateTable[STATE_COUNT] = {};

static i32 CurrentState = 0;
static i32 QuitFlag = 0;
static i32 LeaveNestedFlag = 0;
static SysMsg StateMessage = {};

static void FillStateTable()
{
    StateTable[0] = {MainMenu_Enter, MainMenu_Run, MainMenu_Leave};
    StateTable[1] = {Office_Enter, Office_Run, Office_Leave};
    StateTable[2] = {Util_NoOp, Util_NoOp, Util_NoOp};
    StateTable[3] = {Intermission_StartEnter, Intermission_StartRun, Intermission_StartLeave};
    StateTable[4] = {Mission_Enter, Mission_Run, Mission_Leave};
    StateTable[5] = {Util_NoOp, Intermission_ResultRun, Intermission_ResultLeave};
    StateTable[6] = {AboBattle_Enter, AboBattle_PrepFrame, AboBattle_Leave};
    StateTable[7] = {Session_NewGameEnter, Util_NoOp, Session_NewGameLeave};
    StateTable[8] = {};
    StateTable[9] = {};
    StateTable[10] = {Session_Enter, Session_Frame, Session_Leave};
}

// States 8 and 9 have no operations and may never become current.
static bool StateAllowed(i32 state)
{
    if (state >= 0 && state < STATE_COUNT && StateTable[state].enter)
        return true;
    Err_Report(ERR_STATE_NOT_ALLOWED, ERR_HERE);
    return false;
}

static void CallOperation(StateOperation operation)
{
    if (operation)
        operation();
}

static void EmptyBothQueues()
{
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
}

void State_Start(i32 firstState)
{
    FillStateTable();
    if (StateAllowed(firstState)) {
        CurrentState = firstState;
        CallOperation(StateTable[firstState].enter);
    }
    QuitFlag = 0;
    LeaveNestedFlag = 0;
}

static void RunOnePass()
{
    for (int i = 0; i < 5; ++i)
        App_PumpMessage(&StateMessage);
    if (!WindowActive)
        return;
    CallOperation(StateTable[CurrentState].run);
    Sfx_Update();
    CdMusic_Update();
    if (RepaintCountdown != 0 && CurrentState == STATE_OFFICE) {
        Office_Repaint();
        --RepaintCountdown;
    }
}

void State_MainLoop()
{
    EmptyBothQueues();
    if (!QuitFlag) {
        do {
            if (LeaveNestedFlag)
                break;
            RunOnePass();
        } while (!QuitFlag);
    }
    EmptyBothQueues();
}

void State_Change(i32 newState)
{
    if (!StateAllowed(newState))
        return;
    CallOperation(StateTable[CurrentState].leave);
    CurrentState = newState;
    CallOperation(StateTable[CurrentState].enter);
    while (InputState.leftHeld || InputState.rightHeld)
        State_PumpMessage();
    for (int i = 0; i < 100; ++i)
        State_PumpMessage();
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
}

void State_RunNested(i32 state)
{
    if (!StateAllowed(state))
        return;
    i32 remembered = CurrentState;
    CurrentState = state;
    CallOperation(StateTable[CurrentState].enter);
    State_MainLoop();
    LeaveNestedFlag = 0;
    CallOperation(StateTable[CurrentState].leave);
    CurrentState = remembered;
}

void State_EndNested() { LeaveNestedFlag = 1; }
void State_Quit() { QuitFlag = 1; }
int State_QuitRequested() { return QuitFlag; }

void State_SetRun(i32 state, StateOperation operation)
{
    if (state >= 0 && state < STATE_COUNT)
        StateTable[state].run = operation;
}

i32 State_GetCurrent() { return CurrentState; }

void State_LeaveCurrent()
{
    CallOperation(StateTable[CurrentState].leave);
}

int State_PumpMessage()
{
    return App_PumpMessage(&StateMessage);
}
