/*
 * Builds a one-image .ICO or .CUR file in memory. Directory writes the 6-byte file header and one
 * 16-byte entry, then appends the image from BitmapOf. That image is a 40-byte bitmap header, then
 * either a two-colour palette with packed colour bits or raw 32-bit pixels, and last a 1-bit
 * transparency mask. All rows are written bottom-up.
 */
#include "tools/iconwriter.h"

// Bytes in one row, padded to a multiple of four: bits times width is rounded up to 32 bits. A
// 20-pixel 1-bit row takes 4 bytes, and a 32-pixel 32-bit row takes 128.
static int RowBytes(int bits, int width)
{
    return ((bits * width + 31) / 32) * 4;
}

// Packs one bit per pixel, with the leftmost pixel in the high bit, and sets the bit wherever
// bitOf holds.
static void PutBitRows(Bytes& out, const IconImage& image, bool (*bitOf)(uint32_t))
{
    int rowBytes = RowBytes(1, image.width);
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x)
            if (bitOf(image.pixels[y * image.width + x]))
                row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
}

static bool IsTransparent(uint32_t pixel) { return (pixel >> 24) == 0; }
static bool IsWhite(uint32_t pixel) { return !IsTransparent(pixel) && ((pixel >> 8) & 0xFF) >= 128; }

static Bytes BitmapOf(const IconImage& image, IconDepth depth)
{
    Bytes out;
    int xorBytes = RowBytes(depth, image.width) * image.height;
    int andBytes = RowBytes(1, image.width) * image.height;
    Bytes_Put32(out, 40);
    Bytes_Put32(out, image.width);
    // Height is doubled because the colour rows and the mask rows are stacked in one bitmap.
    Bytes_Put32(out, image.height * 2);
    Bytes_Put16(out, 1);
    Bytes_Put16(out, depth);
    Bytes_Put32(out, 0);
    Bytes_Put32(out, xorBytes + andBytes);
    Bytes_Put32(out, 0);
    Bytes_Put32(out, 0);
    Bytes_Put32(out, depth == ICON_DEPTH_1 ? 2 : 0);
    Bytes_Put32(out, 0);
    if (depth == ICON_DEPTH_1) {
        Bytes_Put32(out, 0x00000000);
        Bytes_Put32(out, 0x00FFFFFF);
        PutBitRows(out, image, IsWhite);
    } else {
        for (int y = image.height - 1; y >= 0; --y)
            for (int x = 0; x < image.width; ++x)
                Bytes_Put32(out, image.pixels[y * image.width + x]);
    }
    PutBitRows(out, image, IsTransparent);
    return out;
}

static Bytes Directory(const IconImage& image, IconDepth depth, int type, int first, int second)
{
    Bytes bitmap = BitmapOf(image, depth);
    Bytes out;
    Bytes_Put16(out, 0);
    Bytes_Put16(out, type);
    Bytes_Put16(out, 1);
    // A width or height of 256 or more is stored as 0.
    Bytes_Put8(out, image.width >= 256 ? 0 : image.width);
    Bytes_Put8(out, image.height >= 256 ? 0 : image.height);
    Bytes_Put8(out, depth == ICON_DEPTH_1 ? 2 : 0);
    Bytes_Put8(out, 0);
    // Planes and bit count for an icon; for a cursor, the hotspot x and y.
    Bytes_Put16(out, first);
    Bytes_Put16(out, second);
    Bytes_Put32(out, static_cast<uint32_t>(bitmap.size()));
    // The image starts after the 6-byte file header and the single 16-byte entry.
    Bytes_Put32(out, 6 + 16);
    out.insert(out.end(), bitmap.begin(), bitmap.end());
    return out;
}

Bytes IconWriter_Icon(const IconImage& image, IconDepth depth)
{
    return Directory(image, depth, 1, 1, depth);
}

Bytes IconWriter_Cursor(const IconImage& image, IconDepth depth, int hotX, int hotY)
{
    return Directory(image, depth, 2, hotX, hotY);
}
