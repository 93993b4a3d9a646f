#include "engine/placeholder.h"

#include "engine/blit.h"
#include "engine/display.h"

static u16 PlainScreen[800 * 600];

void Placeholder_PresentScreen(u16 colour)
{
    DisplaySquare(PlainScreen, 0, 0, 800, 600, colour, 800);
    Blit_PresentFullScreen(PlainScreen);
}
