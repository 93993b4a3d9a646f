// The battle's mouse: cursors, clicks, the rubber band and the move marker.
#pragma once

#include "platform/systypes.h"

void AboInput_LoadCursors();
void AboInput_FreeCursors();
void AboInput_CreateCursorSprite();
void AboInput_UpdateDrag();
// 1 when the mouse code was one of the clicks the battle acts on.
i32 AboInput_HandleMouse(u32 code);
void AboInput_UpdateCursor();
void AboInput_LoadMoveMarker();
void AboInput_FreeMoveMarker();
void AboInput_StepMoveMarker();
