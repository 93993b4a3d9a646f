// Writer of .555 palette files: 256 little-endian 5-5-5 colours a palette,
// one or several palettes back to back, no header.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/dataset.h"

typedef std::array<uint16_t, 256> Palette555;

Bytes PalWriter_Write(const std::vector<Palette555>& palettes);
// Red, green and blue of 0 to 31.
uint16_t PalWriter_Colour(int red, int green, int blue);
