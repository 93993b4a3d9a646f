// The dashboard's three-colour gauges: red, yellow and green by thirds of a
// range.
#pragma once

#include "platform/systypes.h"

enum : i32 { GAUGE_NONE = -1, GAUGE_RED = 0, GAUGE_YELLOW = 1, GAUGE_GREEN = 2 };

// The bar colours, set by the dashboard's set-up.
struct GaugeColourSet {
    u16 green, yellow, red;
};
extern GaugeColourSet GaugeColours;

// The third of [min, max] that value falls in; GAUGE_NONE for an empty range.
i32 Gauge_Level(i32 value, i32 min, i32 max);
// A bar of length x the fraction of [min, max], thickness high, at (x, y).
// Nothing for an empty range, a value of 0, or a bar of no length; clipped
// to the buffer.
void Gauge_DrawHorizontal(i32 value, u16* buffer, i32 pitch, i32 x, i32 y, i32 length,
                          i32 thickness, i32 min, i32 max);
// A column width wide rising from just above bottom (rows bottom - h to
// bottom - 1).
void Gauge_DrawVertical(i32 value, u16* buffer, i32 pitch, i32 x, i32 bottom, i32 width,
                        i32 length, i32 min, i32 max);
