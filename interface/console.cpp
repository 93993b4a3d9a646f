#include "interface/console.h"

i32 ConsoleOpen = 0;
i32 ConsoleMapAct = 0;

void Console_DrawDebugOverlay()
{
    // not yet built
}
