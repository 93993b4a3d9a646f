#include "interface/savemenu.h"

#include "interface/menu.h"
#include "interface/office.h"

void SaveMenu_Open(i32 mode)
{
    // not yet built: the page turns back to the menu that opened it
    Office_SaveBookUnderPanel();
    if (mode == SAVEMENU_SAVE)
        Menu_OpenPause();
    else
        Menu_OpenMain();
}

i32 SaveMenu_CountSaves()
{
    // not yet built
    return 0;
}
