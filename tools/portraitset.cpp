/*
 * Draws portrait pictures on a 16-bit Canvas cleared to the key colour, layering ellipses and
 * rectangles back to front so that later shapes cover earlier ones. The face builds the body, head
 * and features, then headwear and optional bars; the item pictures are a few fills. Caller-given
 * colours and the derived brow shade pass through PortraitSet_Safe, which nudges a colour off the
 * panels' text, gauge and key colours.
 */
#include "tools/portraitset.h"

namespace {

// Every canvas starts as this colour; because it is in Taken, Safe never returns it.
const uint16_t KEY = 0x7C1F;
// The dashboard's and the battle panel's text and gauge colours.
const uint16_t Taken[] = {0x0000, 0x7FFF, 0x668B, 0x49C8, 0x7F60, 0x7F6E, 0x3526, 0x1400, 0x7FFA,
                          0x6F33, 0x7FD3, 0x3503, 0x03E0, 0x7DE0, 0x7C00, 0x51E9, KEY};

bool IsTaken(uint16_t colour)
{
    for (uint16_t t : Taken)
        if (t == colour)
            return true;
    return false;
}

const uint16_t Skin = Rgb555(27, 20, 15);
const uint16_t SkinShade = Rgb555(22, 15, 11);
const uint16_t Ink = Rgb555(3, 2, 2);

void Ellipse(Canvas& c, double cx, double cy, double rx, double ry, uint16_t colour)
{
    c.Ellipse(cx, cy, rx, ry, colour);
}

// Each channel is cut to two thirds, truncated: Skin (27, 20, 15) becomes (18, 13, 10).
uint16_t Darker(uint16_t c)
{
    int r = (c >> 10 & 31) * 2 / 3, g = (c >> 5 & 31) * 2 / 3, b = (c & 31) * 2 / 3;
    return PortraitSet_Safe(Rgb555(r, g, b));
}

// Called after the face, so hats and hair cover the top of the head ellipse. All offsets scale
// with the head's centre and radii.
void Headwear(Canvas& c, const PortraitStyle& s, double cx, double cy, double rx, double ry)
{
    const uint16_t hair = Rgb555(9, 5, 2);
    switch (s.head) {
    case PORTRAIT_TRICORN:
        Ellipse(c, cx, cy - ry * 0.95, rx * 0.95, ry * 0.55, Rgb555(4, 3, 3));   // crown
        Ellipse(c, cx, cy - ry * 0.6, rx * 1.6, ry * 0.22, Rgb555(5, 4, 4));     // brim
        c.Fill(static_cast<int>(cx - rx * 1.3), static_cast<int>(cy - ry * 0.62), static_cast<int>(rx * 2.6), 2,
               PortraitSet_Safe(s.trim));
        break;
    case PORTRAIT_WIG:
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k)
                Ellipse(c, cx + side * rx * 1.05, cy - ry * 0.3 + k * ry * 0.35, rx * 0.3, ry * 0.2,
                        Rgb555(28, 28, 26));
        Ellipse(c, cx, cy - ry * 0.75, rx * 1.0, ry * 0.4, Rgb555(28, 28, 26));
        break;
    case PORTRAIT_BANDANA:
        Ellipse(c, cx, cy - ry * 0.7, rx * 1.05, ry * 0.45, PortraitSet_Safe(s.trim));
        Ellipse(c, cx + rx * 1.15, cy - ry * 0.3, rx * 0.25, ry * 0.2, PortraitSet_Safe(s.trim));
        c.Fill(static_cast<int>(cx - rx * 0.6), static_cast<int>(cy + ry * 0.05), static_cast<int>(rx * 0.5), 3,
               Ink);   // an eye patch's band
        break;
    case PORTRAIT_LONG_HAIR:
        for (int side = -1; side <= 1; side += 2)
            c.Fill(static_cast<int>(cx + side * rx * 0.9 - rx * 0.3), static_cast<int>(cy - ry * 0.4),
                   static_cast<int>(rx * 0.6), static_cast<int>(ry * 1.9), hair);
        Ellipse(c, cx, cy - ry * 0.7, rx * 1.05, ry * 0.45, PortraitSet_Safe(s.trim));
        break;
    case PORTRAIT_BUN:
        Ellipse(c, cx, cy - ry * 0.7, rx * 1.0, ry * 0.45, Rgb555(2, 2, 3));
        Ellipse(c, cx, cy - ry * 1.25, rx * 0.4, ry * 0.3, Rgb555(2, 2, 3));
        break;
    case PORTRAIT_BARE:
        Ellipse(c, cx, cy - ry * 0.75, rx * 0.95, ry * 0.35, hair);
        break;
    }
}

}  // namespace

uint16_t PortraitSet_Safe(uint16_t colour)
{
    // Only the low 5 bits (blue) step, wrapping from 31 to 0. Taken holds 17 colours, fewer than
    // the 32 blues, so the loop ends. Example: KEY 0x7C1F wraps to 0x7C00, which is also taken,
    // then becomes 0x7C01.
    while (IsTaken(colour))
        colour = static_cast<uint16_t>((colour & ~31u) | ((colour + 1) & 31u));
    return colour;
}

Canvas PortraitSet_Face(int w, int h, const PortraitStyle& s)
{
    Canvas c(w, h, KEY);
    // Head radius ry is 0.22 h, rx is 0.8 ry, and the centre is at 0.42 h. For 64 x 64 that gives
    // ry 14.08, rx 11.26 and cy 26.88.
    double cx = w / 2.0, ry = h * 0.22, rx = ry * 0.8, cy = h * 0.42;
    uint16_t coat = PortraitSet_Safe(s.coat), trim = PortraitSet_Safe(s.trim);
    Ellipse(c, cx, h * 1.02, w * 0.42, h * 0.3, coat);                     // shoulders
    Ellipse(c, cx, h * 1.02, w * 0.12, h * 0.3, Rgb555(27, 26, 23));       // the shirt's front
    // Two lines over the bottom quarter, converging toward the middle by one pixel every three
    // rows as they go down.
    for (int k = 0; k < h / 4; ++k) {                                       // the collar's edges
        c.Set(static_cast<int>(cx - w * 0.12) + k / 3, h - 1 - h / 4 + k, trim);
        c.Set(static_cast<int>(cx + w * 0.12) - k / 3, h - 1 - h / 4 + k, trim);
    }
    c.Fill(static_cast<int>(cx - rx * 0.35), static_cast<int>(cy + ry * 0.8), static_cast<int>(rx * 0.7),
           static_cast<int>(ry * 0.6), SkinShade);                          // neck
    Ellipse(c, cx, cy, rx, ry, Skin);
    Ellipse(c, cx - rx * 0.98, cy + ry * 0.05, rx * 0.16, ry * 0.22, SkinShade);   // ears
    Ellipse(c, cx + rx * 0.98, cy + ry * 0.05, rx * 0.16, ry * 0.22, SkinShade);
    int ex = static_cast<int>(rx * 0.42), ey = static_cast<int>(cy - ry * 0.05);
    c.Fill(static_cast<int>(cx) - ex - 1, ey, 3, 2, Ink);                  // eyes and brows
    c.Fill(static_cast<int>(cx) + ex - 1, ey, 3, 2, Ink);
    c.Fill(static_cast<int>(cx) - ex - 2, ey - 3, 5, 1, Darker(Skin));
    c.Fill(static_cast<int>(cx) + ex - 2, ey - 3, 5, 1, Darker(Skin));
    c.Fill(static_cast<int>(cx), ey + 2, 1, static_cast<int>(ry * 0.35), SkinShade);   // nose
    c.Fill(static_cast<int>(cx - rx * 0.3), static_cast<int>(cy + ry * 0.5), static_cast<int>(rx * 0.6), 1,
           Rgb555(17, 7, 6));                                              // mouth
    Headwear(c, s, cx, cy, rx, ry);
    // The bars come last, 3 pixels wide every 14 pixels from x 6, over everything else.
    if (s.bars)
        for (int x = 6; x < w; x += 14)
            c.Fill(x, 0, 3, h, Rgb555(9, 9, 10));
    return c;
}

Canvas PortraitSet_Baton(int w, int h)
{
    Canvas c(w, h, KEY);
    // Example with w 64, h 32: 48 columns from x 8, climbing from y 24 to y 9; the first and last
    // 6 columns are gold.
    for (int k = 0; k < w * 3 / 4; ++k) {   // a rod laid across, its ends capped in gold
        int x = w / 8 + k, y = h * 3 / 4 - k * h / 2 / (w * 3 / 4);
        uint16_t colour = k < 6 || k >= w * 3 / 4 - 6 ? Rgb555(29, 23, 6) : Rgb555(6, 8, 20);
        c.Fill(x, y - 3, 1, 7, colour);
    }
    return c;
}

Canvas PortraitSet_Spyglass(int w, int h)
{
    Canvas c(w, h, KEY);
    int y = h / 2;
    // Heights are 9, 13 and 17 pixels, each centred on y, with the middle segment gold.
    for (int k = 0; k < 3; ++k)   // three draw tubes, the widest at the eyepiece's far end
        c.Fill(w / 8 + k * w / 4, y - 4 - k * 2, w / 4 + 1, 9 + k * 4, k == 1 ? Rgb555(29, 23, 6) : Rgb555(20, 13, 6));
    c.Fill(w / 8 + 3 * w / 4 - 2, y - 9, 3, 19, Rgb555(25, 27, 29));   // the lens
    return c;
}

Canvas PortraitSet_SpyFlag(int w, int h, uint16_t colour)
{
    Canvas c(w, h, KEY);
    c.Fill(10, 4, 3, h - 8, Rgb555(9, 5, 2));   // staff
    // The cloth runs from x 13 and stops 11 pixels short of the right edge, covering 4 / 7 of the
    // height. Only the nation colour is made safe; the eye colours are fixed.
    c.Fill(13, 6, w - 24, h * 4 / 7, PortraitSet_Safe(colour));
    double cx = 13 + (w - 24) / 2.0, cy = 6 + h * 2 / 7.0;
    Ellipse(c, cx, cy, h / 5.0, h / 9.0, Rgb555(28, 28, 26));   // the eye
    Ellipse(c, cx, cy, h / 14.0, h / 14.0, Rgb555(3, 6, 14));
    return c;
}
