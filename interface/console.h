// The developer console.
#pragma once

#include "engine/input.h"
#include "platform/systypes.h"

// ConsoleOpen, set while the console is open, is declared with the key
// handler that reads it.

// The MAPACT switch: the map pass shows every occupied cell in its
// occupancy class colour instead of its picture (off at start).
extern i32 ConsoleMapAct;

// The debug overlay over the map view, each composed frame.
void Console_DrawDebugOverlay();
