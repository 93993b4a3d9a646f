// Visibility and the fog of war.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

// The owner's fog fade level for this frame (30: fully seen), stored back.
i32 Fow_StepFadeLevel(SpritePos* pos);

// The disc shapes kept from start-up to shut-down.
void Fow_ClearDiscCache();
void Fow_FreeDiscCache();
// One sight more on every cell of the disc (cells) and explored; the fog
// border is recomputed on the square.
void Fow_RevealDisc(i32 cx, i32 cy, i32 r, i32 squareX, i32 squareY, i32 squareW, i32 squareH);
void Fow_HideDisc(i32 cx, i32 cy, i32 r);
// The owner's first fade level by its nation.
void Fow_InitFadeLevel(SpritePos* pos, i32 nation);
