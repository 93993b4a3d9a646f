// Writer of the bitmap font files: "FN32" fonts of 32-pixel glyph rows and
// fonts of 8-pixel rows, the inverse of the game's font loader.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset.h"

// Rows as pixel masks, bit 31 the leftmost pixel, whatever the row size.
struct FontWriterGlyph {
    uint8_t width = 0;
    std::vector<uint32_t> rows;   // missing rows are blank
};

struct FontWriterFont {
    bool wideRows = true;   // "FN32": 32-pixel rows; else 8-pixel rows
    int height = 0;
    int firstCode = 32;
    std::vector<FontWriterGlyph> glyphs;   // codes firstCode, firstCode + 1, ...
};

// The file: magic, height at 9, first code at 10, the width table and the
// glyph rows behind the 20-byte header with their offsets big-endian at 14
// and 18. Empty when the font does not fit a file of 64 KB or a byte code.
Bytes FontWriter_Write(const FontWriterFont& font);
