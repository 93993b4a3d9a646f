// The game's own cursors: the sprite over the map and the still picture
// over the panel.
#pragma once

#include "platform/systypes.h"

// Where the panel cursor was last drawn; x 608 means none is drawn.
extern i32 PanelCursorX;
extern i32 PanelCursorY;
