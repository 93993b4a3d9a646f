// Writer of .BG tile files: raw 1024-byte tiles of 32 x 32 8-bit indexes,
// row by row, no header. The fog masks file is one too (sixteen masks).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/dataset.h"

typedef std::array<uint8_t, 1024> BgTile;

Bytes BgWriter_Write(const std::vector<BgTile>& tiles);
// The sixteen fog border masks: mask m is 0 in a soft quarter disc round
// each corner whose bit is set (bit 0 top-left, 1 top-right, 2
// bottom-right, 3 bottom-left), 1 elsewhere.
std::vector<BgTile> BgWriter_FogMasks();
