// The battle's mouse: cursors, clicks, the rubber band and the move marker.
#pragma once

#include "platform/systypes.h"

struct AboMsgRecord;
struct AnmFrame;

// The six cursors: what a left click would do.
enum : i32 { CURSOR_SELECT = 0, CURSOR_DESTINATION = 1, CURSOR_SABRE = 2, CURSOR_PISTOL = 3,
             CURSOR_FORBIDDEN = 4, CURSOR_JUMP = 5, CURSOR_KINDS = 6 };
enum : i32 { ABO_LIST_MOVE_MARKER = 0 };   // the cursor is in ABO_LIST_CURSOR

// The cursor shown (CURSOR_*).
extern i32 CursorKind;
// The six cursors' animations, and the selection's and the enemies' markers
// with their palette, loaded with the cursors.
extern AnmFrame* CursorAnims[CURSOR_KINDS];
extern AnmFrame* SelectionMarkerAnim;
extern AnmFrame* EnemyMarkerAnim;
extern const u16* MarkerPalette;

void AboInput_LoadCursors();
void AboInput_FreeCursors();
void AboInput_CreateCursorSprite();
void AboInput_FreeCursorSprite();
// While a left press is pending: the drag opens 11 pixels from its start and
// ends as a release when the mouse touches the view's border.
void AboInput_UpdateDrag();
// Dispatches one mouse code to the handlers below; 1 when it was one of the
// clicks the battle acts on.
i32 AboInput_HandleMouse(u32 code);
// The fighter whose picture holds the world point, cell the cell under it
// (-1 outside the grid), or -1.
i32 AboInput_FighterAt(i32 worldX, i32 worldY, i32 cell);
void AboInput_UpdateCursor();
// In the message frames: forbidden outside the box, select inside.
void AboInput_UpdateCursorInBox(const AboMsgRecord* box);
// Screen coordinates in the view.
void AboInput_LeftDown(i32 x, i32 y);
void AboInput_LeftUp(i32 x, i32 y);
void AboInput_RightDown();
void AboInput_DoubleClick(i32 x, i32 y);
// World pixels, corners in any order.
void AboInput_SelectRect(i32 x1, i32 y1, i32 x2, i32 y2);
void AboInput_SelectKindInRect(i32 x1, i32 y1, i32 x2, i32 y2, i32 kind);
void AboInput_LoadMoveMarker();
void AboInput_FreeMoveMarker();
// The cross at a world point.
void AboInput_ShowMoveMarker(i32 worldX, i32 worldY);
void AboInput_StepMoveMarker();
