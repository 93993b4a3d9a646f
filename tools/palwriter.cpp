/*
 * Flattens palettes into bytes, one 16-bit value per colour in order, and packs 5-bit red, green
 * and blue into one colour.
 */
#include "tools/palwriter.h"

Bytes PalWriter_Write(const std::vector<Palette555>& palettes)
{
    Bytes out;
    for (const Palette555& palette : palettes)
        for (uint16_t colour : palette)
            Bytes_Put16(out, colour);
    return out;
}

uint16_t PalWriter_Colour(int red, int green, int blue)
{
    return static_cast<uint16_t>((red & 31) << 10 | (green & 31) << 5 | (blue & 31));
}
