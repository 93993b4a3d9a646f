/*
 * Fills a static full-screen buffer with one colour and presents it whole.
 */
#include "engine/placeholder.h"

#include "engine/blit.h"
#include "engine/display.h"

static u16 PlainScreen[SCREEN_WIDTH * SCREEN_HEIGHT];

void Placeholder_PresentScreen(u16 colour)
{
    DisplaySquare(PlainScreen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, colour, SCREEN_WIDTH);
    Blit_PresentFullScreen(PlainScreen);
}
