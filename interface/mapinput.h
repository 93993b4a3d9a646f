// Map input: the sea game's reading of the mouse and the keyboard, once per
// frame after the world's work, and the rubber band of the box selection.
#pragma once

#include "platform/systypes.h"

// Left-click handlers by the kind byte of the pick id under the cursor.
typedef void (*ClickHandler)();
enum : i32 { CLICK_HANDLER_SLOTS = 33 };
extern ClickHandler ClickHandlerTable[CLICK_HANDLER_SLOTS];

struct MapInputStateRecord {
    i32 pressX, pressY;   // screen position of the left press that may start a box
    i32 pressed;          // a left press on the map is pending
    i32 dragging;         // the box is open
    i32 swallowRelease;   // the next left release is ignored
};

extern MapInputStateRecord MapInputState;

// The boat last reached by 'b', 'B' or 'C' and the town last reached by 't'
// or 'T' (-1 none); both kept for the life of the program.
extern i32 OwnBoatCursor;
extern i32 OwnTownCursor;
// Quick saves made in this mission (0 at its start), and the saved games
// on disk; the quick save adds none once there are this many.
enum : i32 { SAVED_GAMES_LIMIT = 128, QUICK_SAVE_SLOT = 127 };
extern i32 QuickSaveCounter;
extern i32 SavedGamesCount;

void MapInput_Init();
void MapInput_Shutdown();
// Mission start (and a new game): the click table, and no quick save yet.
void MapInput_InitClickHandlers();
// Mission start: the hover begins afresh.
void MapInput_InitHoverTests();
// Once per sea-game frame: the mouse, then the keys.
void MapInput_Update();
void MapInput_HandleMouse();
void MapInput_HandleKeys();
// One click on the object under the cursor: left (1) or right (0).
void MapInput_OnClick(i32 isLeft);
// Left click on the open map.
void MapInput_OnSeaClick();
void MapInput_OnBuildingClick();
// Right click on nothing: the selection and the open page go.
void MapInput_CancelAll();
// Escape at sea: the office runs nested as the in-game menu over the game.
void MapInput_OpenGameMenu();
// One scroll step each; none while the view follows an object.
void MapInput_ScrollRight();
void MapInput_ScrollDown();
void MapInput_ScrollLeft();
void MapInput_ScrollUp();
// 1 while the selection box is open.
i32 MapInput_IsDragging();
// The selection box from the cursor corner (x, y) to the press point.
void MapInput_DrawDragBox(i32 x, i32 y, i32 pressX, i32 pressY, i32 pitch);
