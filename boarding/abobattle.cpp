#include "boarding/abobattle.h"

#include "engine/placeholder.h"

void AboBattle_Enter()
{
    // not yet built
}

void AboBattle_PrepFrame()
{
    // not yet built
    Placeholder_PresentScreen(0x4000);
}

void AboBattle_Leave()
{
    // not yet built
}

i32 AboBattle_Available()
{
    // not yet built
    return 0;
}
