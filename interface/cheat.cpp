#include "interface/cheat.h"

void Cheat_InitCommands()
{
    // not yet built
}

void Cheat_ToggleFrameSkip()
{
    // not yet built
}

void Cheat_OpenConsole()
{
    // not yet built
}
