// The dashboard's three-colour gauges: red, yellow and green by thirds of a
// range.
#pragma once

#include "platform/systypes.h"

enum : i32 { GAUGE_NONE = -1, GAUGE_RED = 0, GAUGE_YELLOW = 1, GAUGE_GREEN = 2 };

// The third of [min, max] that value falls in; GAUGE_NONE for an empty range.
i32 Gauge_Level(i32 value, i32 min, i32 max);

void Gauge_DrawHorizontal(i32 value, u16* buffer, i32 pitch, i32 x, i32 y, i32 length,
                          i32 thickness, i32 min, i32 max);
void Gauge_DrawVertical(i32 value, u16* buffer, i32 pitch, i32 x, i32 bottom, i32 width,
                        i32 length, i32 min, i32 max);
