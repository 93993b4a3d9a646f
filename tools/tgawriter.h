// Writer of TGA pictures of the three types the game reads: colour-mapped
// (8-bit indices, 24-bit colour map), true-colour (16 or 24 bits) and
// run-length true-colour (16 bits), in either row order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dataset.h"

enum TgaWriterType { TGA_WRITE_COLOUR_MAPPED = 1, TGA_WRITE_TRUE_COLOUR = 2, TGA_WRITE_RLE = 10 };

// Pixels top-down, left to right: 8 bits = one index byte, 16 bits = one
// little-endian 5-5-5 word, 24 bits = red, green, blue.
struct TgaPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> colourMap;   // 0xRRGGBB, for 8-bit pictures
};

struct TgaLayout {
    bool topDown = false;       // descriptor bit 5; the usual TGA is bottom-up
    bool rightToLeft = false;   // descriptor bit 4
    std::string id;             // identification field, up to 255 bytes
};

// The file; empty when the picture does not fit the type (wrong depth, pixel
// count, or a size beyond 65535).
Bytes TgaWriter_Write(const TgaPicture& picture, TgaWriterType type, const TgaLayout& layout = {});
