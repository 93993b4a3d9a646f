#include "interface/options.h"

#include "interface/menu.h"
#include "interface/office.h"

void Options_Load()
{
    // not yet built: the page turns back to the menu that opened it
    Office_SaveBookUnderPanel();
    if (OptionsOrigin)
        Menu_OpenMain();
    else
        Menu_OpenPause();
}
