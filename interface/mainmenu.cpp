#include "interface/mainmenu.h"

#include "engine/placeholder.h"

void MainMenu_Enter()
{
    // not yet built
}

void MainMenu_Run()
{
    // not yet built
    Placeholder_PresentScreen(0x1084);
}

void MainMenu_Leave()
{
    // not yet built
}
