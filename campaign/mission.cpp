#include "campaign/mission.h"

#include "engine/placeholder.h"

// not yet built: the front-end screens set it
u8 PlayerNation = 0;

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

// not yet built: its owner sets it
i32 LoadSlot = -1;
