/*
 * Concatenates tiles into a .BG byte stream and computes the fog border masks. A pixel is fogged
 * solidly within 14 pixels of a set corner. Between 14 and 24 pixels it is fogged through an
 * ordered dither whose threshold falls with distance.
 */
#include "tools/bgwriter.h"

#include <cmath>

Bytes BgWriter_Write(const std::vector<BgTile>& tiles)
{
    Bytes out;
    for (const BgTile& tile : tiles)
        out.insert(out.end(), tile.begin(), tile.end());
    return out;
}

// An ordered 4 x 4 dither, 0 to 15.
static int Dither(int x, int y)
{
    static const int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return Bayer[y & 3][x & 3];
}

std::vector<BgTile> BgWriter_FogMasks()
{
    static const int CornerX[4] = {0, 31, 31, 0};
    static const int CornerY[4] = {0, 0, 31, 31};
    const double solid = 14.0, soft = 24.0;
    std::vector<BgTile> masks(16);
    for (int m = 0; m < 16; ++m)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool fogged = false;
                for (int corner = 0; corner < 4; ++corner) {
                    if (!(m & (1 << corner)))
                        continue;
                    double d = std::hypot(x - CornerX[corner], y - CornerY[corner]);
                    double depth = (soft - d) / (soft - solid);   // 1 inside, 0 outside
                    // At d = 19, depth is 0.5, and 8 > Dither holds for dither values 0 to 7, so
                    // half of that ring is fogged.
                    fogged |= d <= solid || (d < soft && depth * 16 > Dither(x, y));
                }
                masks[m][y * 32 + x] = fogged ? 0 : 1;
            }
    return masks;
}
