#include "sea/session.h"

#include "engine/placeholder.h"

DisplaySwitchSet DisplaySwitches = {1, 1, 1, 1, 1, 1};
i32 MissionResult = 0;
// not yet built: the sea-game frame counts it
i32 FrameCounter = 0;

void Session_Enter()
{
    // not yet built
}

void Session_Frame()
{
    // not yet built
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
