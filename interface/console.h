// The developer console's switches and the debug overlay.
#pragma once

#include "engine/input.h"
#include "platform/systypes.h"

// ConsoleOpen, set while the console is open, is declared with the key
// handler that reads it.

// The MAPACT switch: the map pass shows every occupied cell in its
// occupancy class colour instead of its picture (off at start).
extern i32 ConsoleMapAct;

// Draws one overlay line at (x, y) of the visible view; the default writes
// into the view buffer (tests capture the lines instead).
typedef void (*OverlayLineFn)(i32 x, i32 y, const char* text);
extern OverlayLineFn ConsoleOverlayLine;
void Console_DrawOverlayLine(i32 x, i32 y, const char* text);

// The developer texts the console's flags switch on, written into the top
// left of the sea view once per frame (the message window's first step).
void Console_DrawDebugOverlay();
