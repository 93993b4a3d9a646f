// Towns.
#pragma once

#include "platform/systypes.h"

// The town flags, each sea-game frame.
void Town_AnimateFlags();

// The town's orientation byte: 0 to 3 by its site, 20 a merchant port, 24 a lair.
i32 Town_Orientation(i32 town);
