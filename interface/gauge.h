// The dashboard's three-colour gauges: red, yellow and green by thirds of a
// range.
#pragma once

#include "platform/systypes.h"

enum : i32 { GAUGE_NONE = -1, GAUGE_RED = 0, GAUGE_YELLOW = 1, GAUGE_GREEN = 2 };

// The third of [min, max] that value falls in; GAUGE_NONE for an empty range.
i32 Gauge_Level(i32 value, i32 min, i32 max);
