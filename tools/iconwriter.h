// Writer of the old icon (.ICO) and cursor (.CUR) files: a directory of one
// uncompressed bitmap image, 1-bit with mask or 32-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset.h"

// Pixels as 0xAARRGGBB, rows top-down. Alpha 0 is transparent.
struct IconImage {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

enum IconDepth { ICON_DEPTH_1 = 1, ICON_DEPTH_32 = 32 };

// 1-bit images keep black and white: a pixel is white when its green
// channel is 128 or more, and transparent pixels set the mask.
Bytes IconWriter_Icon(const IconImage& image, IconDepth depth);
Bytes IconWriter_Cursor(const IconImage& image, IconDepth depth, int hotX, int hotY);
