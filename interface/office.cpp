#include "interface/office.h"

#include "engine/placeholder.h"

void Office_Enter()
{
    // not yet built
}

void Office_Run()
{
    // not yet built
    Placeholder_PresentScreen(0x2108);
}

void Office_Leave()
{
    // not yet built
}

void Office_Repaint()
{
    // not yet built
}
