#include "interface/cheat.h"

void Cheat_InitCommands()
{
    // not yet built
}
