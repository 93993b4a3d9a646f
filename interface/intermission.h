// The start screen (state 3), the end-of-mission screens (state 5) and the
// closing transition.
#pragma once

#include "platform/systypes.h"

void Intermission_StartEnter();
void Intermission_StartRun();
void Intermission_StartLeave();
void Intermission_ResultRun();
void Intermission_ResultLeave();
void Intermission_CloseSquares(i32 pattern);
