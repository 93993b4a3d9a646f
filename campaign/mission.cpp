#include "campaign/mission.h"

#include "engine/state.h"
#include "interface/office.h"

// not yet built: the front-end screens set them
u8 PlayerNation = 0;
i32 CurrentMission = 1;
i32 LoadSlot = -1;

const char* const NationCode[NATION_CODE_COUNT] = {"000", "RED", "BLU", "GRE",
                                                   "YEL", "ORA", "WHI", "BLA"};
i32 MissionRestart = 0;

void Mission_Enter()
{
    // not yet built
}

// The whole game at sea runs nested; then the mission starts again or the
// office takes over.
void Mission_Run()
{
    State_RunNested(STATE_SEA);
    GameRunning = 0;
    if (State_QuitRequested())
        return;
    State_Change(MissionRestart ? STATE_MISSION : STATE_OFFICE);
}

void Mission_Leave()
{
    // not yet built
}
