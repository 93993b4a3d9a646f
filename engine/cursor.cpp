#include "engine/cursor.h"

#include "engine/blit.h"

i32 PanelCursorX = PANEL_X;
i32 PanelCursorY = 0;
SpritePos CursorPos = {};

void Cursor_DrawPanelCursor555()
{
    // not yet built
}

void Cursor_DrawPanelCursor565()
{
    // not yet built
}

void Cursor_UpdatePanelCursor555()
{
    // not yet built
}

void Cursor_UpdatePanelCursor565()
{
    // not yet built
}

void Cursor_UpdateHover()
{
    // not yet built
}

void Cursor_ResetHoverCache()
{
    // not yet built
}
