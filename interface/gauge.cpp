#include "interface/gauge.h"

#include "engine/display.h"
#include "engine/draw.h"

GaugeColourSet GaugeColours = {0x03E0, 0x7DE0, 0x7C00};

static double Fraction(i32 value, i32 min, i32 max)
{
    return (static_cast<double>(value) - min) / (static_cast<double>(max) - min);
}

i32 Gauge_Level(i32 value, i32 min, i32 max)
{
    if (max == min)
        return GAUGE_NONE;
    double f = Fraction(value, min, max);
    return f < 0.333333 ? GAUGE_RED : f >= 0.666666 ? GAUGE_GREEN : GAUGE_YELLOW;
}

static u16 LevelColour(i32 level)
{
    return level == GAUGE_RED ? GaugeColours.red
           : level == GAUGE_GREEN ? GaugeColours.green
                                  : GaugeColours.yellow;
}

static void Fill(u16* buffer, i32 pitch, i32 x, i32 y, i32 w, i32 h, u16 colour)
{
    DrawRect rect = {x, y, w, h};
    if (buffer && pitch > 0 && Draw_ClipToBuffer(buffer, pitch, &rect))
        DisplaySquare(buffer, rect.x, rect.y, rect.width, rect.height, colour, pitch);
}

// The bar's length, 0 when nothing is drawn.
static i32 BarLength(i32 value, i32 length, i32 min, i32 max)
{
    if (max == min || value == 0)
        return 0;
    double f = Fraction(value, min, max);
    if (f <= 0.0)
        return 0;
    // A value past the range fills the gauge, never the panel beyond it.
    return f >= 1.0 ? length : static_cast<i32>(f * length);
}

void Gauge_DrawHorizontal(i32 value, u16* buffer, i32 pitch, i32 x, i32 y, i32 length,
                          i32 thickness, i32 min, i32 max)
{
    i32 bar = BarLength(value, length, min, max);
    if (bar > 0)
        Fill(buffer, pitch, x, y, bar, thickness, LevelColour(Gauge_Level(value, min, max)));
}

void Gauge_DrawVertical(i32 value, u16* buffer, i32 pitch, i32 x, i32 bottom, i32 width,
                        i32 length, i32 min, i32 max)
{
    i32 h = BarLength(value, length, min, max);
    if (h > 0)
        Fill(buffer, pitch, x, bottom - h, width, h, LevelColour(Gauge_Level(value, min, max)));
}
