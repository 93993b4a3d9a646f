// The sixteen headings boats steer by: 0 = north (toward negative y),
// clockwise in steps of 22.5 degrees.
#pragma once

#include "engine/util.h"
#include "platform/systypes.h"

// Vector2, HEADING_COUNT, HEADING_SLOTS and HeadingTable are declared with
// the engine's tables (Util_BuildTables repeats the vectors); this module
// holds the vectors.
