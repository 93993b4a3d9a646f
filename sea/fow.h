// Visibility and the fog of war.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

// The owner's fog fade level for this frame (30: fully seen), stored back.
i32 Fow_StepFadeLevel(SpritePos* pos);

// 1 when the player sees the map cell under the pixel.
int Fow_IsPixelVisible(i32 x, i32 y);
