// Map input: the sea game's reading of the mouse and the keyboard.
#pragma once

#include "platform/systypes.h"

struct MapInputStateRecord {
    i32 pressX, pressY;   // screen position of the left press that may start a box
    i32 pressed;
    i32 dragging;
    i32 swallowRelease;
};

extern MapInputStateRecord MapInputState;

// 1 while the selection box is open.
i32 MapInput_IsDragging();
// The selection box from the cursor corner (x, y) to the press point.
void MapInput_DrawDragBox(i32 x, i32 y, i32 pressX, i32 pressY, i32 pitch);
void MapInput_Init();
void MapInput_Shutdown();
// Mission start: the hover begins afresh.
void MapInput_InitHoverTests();
void MapInput_Update();
// Escape at sea: the office runs nested as the in-game menu over the game.
void MapInput_OpenGameMenu();

// Mission start: the click handlers by object kind.
void MapInput_InitClickHandlers();
