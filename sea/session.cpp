#include "sea/session.h"

#include "engine/placeholder.h"
#include "engine/state.h"

DisplaySwitchSet DisplaySwitches = {1, 1, 1, 1, 1, 1};
i32 MissionResult = 0;
i32 LeaveMission = 0;

void Session_Enter()
{
    // not yet built
    LeaveMission = 0;
}

void Session_Frame()
{
    // not yet built
    if (LeaveMission) {
        State_EndNested();
        return;
    }
    Placeholder_PresentScreen(0x0015);
}

void Session_Leave()
{
    // not yet built
}

void Session_NewGameEnter()
{
    // not yet built
}

void Session_NewGameLeave()
{
    // not yet built
}
