// Visibility and the fog of war.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

// The owner's fog fade level for this frame (30: fully seen), stored back.
i32 Fow_StepFadeLevel(SpritePos* pos);
i32 Sighting_IsSeenBy(i32 slot, i32 nation);
