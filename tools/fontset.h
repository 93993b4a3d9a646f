// The five bitmap fonts of the data set: a small dot font of our own, with
// the accented letters and signs of the game's 8-bit code page, in the
// sizes and weights the screens use.
#pragma once

#include <string>

#include "tools/fontwriter.h"

struct FontSetStyle {
    const char* name;   // under DATA
    bool wideRows;
    int height;         // glyph rows
    int bodyTop;        // first row of the letters below the accent rows; g, j, p, q
                        // and y reach up to two rows below the letters' seven
    bool bold;
    int spaceWidth;
};

enum { FONT_SET_COUNT = 5 };
// VESP1.F32, VESP2.F32, VESP3.F32, BOOK.F32, VSMALL.FNT in this order.
extern const FontSetStyle FontSetStyles[FONT_SET_COUNT];

// Codes 32 to 255 in the style.
FontWriterFont FontSet_Font(const FontSetStyle& style);
bool FontSet_Generate(const std::string& root);
