/*
 * Sorts a value into red, yellow or green by which third of its min-to-max range it falls in.
 */
#include "interface/gauge.h"

i32 Gauge_Level(i32 value, i32 min, i32 max)
{
    if (max == min)
        return GAUGE_NONE;
    double f = (static_cast<double>(value) - min) / (static_cast<double>(max) - min);
    // For example, value 5 in the range 0 to 10 gives 0.5, so yellow; values below or above the
    // range give red or green.
    return f < 0.333333 ? GAUGE_RED : f >= 0.666666 ? GAUGE_GREEN : GAUGE_YELLOW;
}

void Gauge_DrawHorizontal(i32, u16*, i32, i32, i32, i32, i32, i32, i32)
{
    // not yet built
}

void Gauge_DrawVertical(i32, u16*, i32, i32, i32, i32, i32, i32, i32)
{
    // not yet built
}
