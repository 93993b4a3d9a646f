// The game's own cursors: the sprite over the map and the still picture
// over the panel.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

// Where the panel cursor was last drawn; x 608 means none is drawn.
extern i32 PanelCursorX;
extern i32 PanelCursorY;
// The cursor sprite's position: the mouse, in screen placement.
extern SpritePos CursorPos;

// The panel cursor on the locked display surface, and its move with the mouse.
void Cursor_DrawPanelCursor555();
void Cursor_DrawPanelCursor565();
void Cursor_UpdatePanelCursor555();
void Cursor_UpdatePanelCursor565();
void Cursor_UpdateHover();
void Cursor_ResetHoverCache();
