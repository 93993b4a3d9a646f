#include "campaign/mission.h"

#include "engine/placeholder.h"

// not yet built: the front-end screens set them
u8 PlayerNation = 0;
i32 CurrentMission = 1;
i32 LoadSlot = -1;

const char* const NationCode[NATION_CODE_COUNT] = {"000", "RED", "BLU", "GRE",
                                                   "YEL", "ORA", "WHI", "BLA"};

void Mission_Enter()
{
    // not yet built
}

void Mission_Run()
{
    // not yet built
    Placeholder_PresentScreen(0x0010);
}

void Mission_Leave()
{
    // not yet built
}
