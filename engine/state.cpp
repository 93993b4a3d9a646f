#include "engine/state.h"

#include "engine/app.h"
#include "engine/callup.h"
#include "engine/err.h"
#include "engine/input.h"
#include "platform/sysclock.h"

StateSlot StateTable[STATE_COUNT] = {};

static i32 CurrentState = 0;
static i32 QuitFlag = 0;
static i32 LeaveNestedFlag = 0;
static SysMsg StateMessage = {};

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
    CallUps.fillStateTable();
    if (StateAllowed(firstState)) {
        CurrentState = firstState;
        CallOperation(StateTable[firstState].enter);
    }
    QuitFlag = 0;
    LeaveNestedFlag = 0;
}

// True when the pass ran the current state (the window is active).
static bool RunOnePass()
{
    for (int i = 0; i < 5; ++i)
        App_PumpMessage(&StateMessage);
    if (!WindowActive)
        return false;
    CallOperation(StateTable[CurrentState].run);
    CallUps.sfxUpdate();
    CallUps.cdMusicUpdate();
    if (RepaintCountdown != 0 && CurrentState == STATE_OFFICE) {
        CallUps.officeRepaint();
        --RepaintCountdown;
    }
    return true;
}

// The sea game and the battle pace every pass on the clock themselves; the
// other screens only wait for input, so their passes rest a millisecond
// rather than spin a core. A pass that ran no state (the window inactive)
// ran no pacing either, and rests whatever the state. The rest comes after
// the pass, never between its pumps.
static bool PacesItself(i32 state)
{
    return state == STATE_SEA || state == STATE_BOARDING;
}

void State_MainLoop()
{
    EmptyBothQueues();
    if (!QuitFlag) {
        do {
            if (LeaveNestedFlag)
                break;
            if (!RunOnePass() || !PacesItself(CurrentState))
                SysClock_Rest();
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
    while (InputState.leftHeld || InputState.rightHeld) {
        State_PumpMessage();
        SysClock_Rest();
    }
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
