// The game's own cursors: the sprite over the map that tells what a left
// click would do, the still picture over the panel, and the click marker.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

struct AnmFrame;
struct DisplayEntry;

enum : i32 {
    CURSOR_SELECT = 0,
    CURSOR_FIRE = 1,        // 1 + the cannonball kind, 1 to 4
    CURSOR_ANCHOR = 5,
    CURSOR_FORBIDDEN = 6,
    CURSOR_NONE = 7,
    CURSOR_SAIL = 8,
    CURSOR_BOARD = 9,
    CURSOR_IDS = 10,
};
enum : i32 { CURSOR_PLANE = 13, CURSOR_PALETTE = 1 };
enum : u16 { PANEL_CURSOR_CLEAR = 0x03E0 };
// The hover cache's cell kinds besides a real one.
enum : i32 { HOVER_NONE = -1, HOVER_UNEXPLORED = -2 };

struct CursorSetRecord {
    AnmFrame* anims[CURSOR_IDS];   // id 7 has none
    i32 current;
    DisplayEntry* entry;           // in plane 13
    u16* panelPixels;              // the panel picture, 5-5-5
    i32 panelWidth, panelHeight;
    i32 panelDrawnWidth, panelDrawnHeight;
    AnmFrame* clickMarker;
    u32 clickMarkerState;
};
extern CursorSetRecord CursorSet;

// Where the panel cursor was last drawn; x 608 means none is drawn.
extern i32 PanelCursorX;
extern i32 PanelCursorY;
// The cursor sprite's position: the mouse, in screen placement.
extern SpritePos CursorPos;

// What the mouse is over: the pick id (-1 after a reset), its index, and 1
// for a boat, 2 for a building, 0 after other objects.
extern u32 HoverPickId;
extern i32 HoverIndex;
extern i32 HoverClass;
// The last map cell kind seen and the last object hovered.
extern i32 HoverLastCellKind;
extern i32 HoverLastObject;

void Cursor_Init();
void Cursor_Exit();
void Cursor_Set(i32 id);
void Cursor_Animate();
void Cursor_ResetHoverCache();
i32 Cursor_ForCellCode(u32 kind, i32 town);
void Cursor_UpdateHover();

// The panel cursor on the locked display surface, and its move with the mouse.
void Cursor_DrawPanelCursor555();
void Cursor_DrawPanelCursor565();
void Cursor_UpdatePanelCursor555();
void Cursor_UpdatePanelCursor565();

void Cursor_LoadClickMarker();
void Cursor_FreeClickMarker();
void Cursor_InitClickMarker();
void Cursor_ExitClickMarker();
