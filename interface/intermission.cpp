#include "interface/intermission.h"

#include "engine/placeholder.h"

void Intermission_StartEnter()
{
    // not yet built
}

void Intermission_StartRun()
{
    // not yet built
    Placeholder_PresentScreen(PLACEHOLDER_START_SCREEN_COLOUR);
}

void Intermission_StartLeave()
{
    // not yet built
}

void Intermission_ResultRun()
{
    // not yet built
    Placeholder_PresentScreen(0x0200);
}

void Intermission_ResultLeave()
{
    // not yet built
}

void Intermission_CloseSquares(i32)
{
    // not yet built
}
