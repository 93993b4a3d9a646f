// Fonts: image fonts cut from a picture, and bitmap font files.
#pragma once

#include <cstddef>

#include "platform/systypes.h"

enum : u32 {
    ERR_IMAGE_FONT = 0x10010001,
    // A font file too short to hold its header.
    ERR_FONT_FILE = 0x10000010,
};

// A bitmap font file kept whole in memory as read; this is its header, the
// width table and the glyph rows follow at the offsets it gives. Glyph g
// (code - firstCode) is height rows of 4 bytes ("FN32") or 1 byte, from
// rowsOffset + g x height x row bytes; pixel i of a row is bit 31 - i of
// the row as a little-endian 32-bit value, or bit 7 - i of the byte.
struct FontFile {
    char magic[4];       // "FN32" in any case: 32-pixel rows; else 8-pixel rows
    u32 fileSize;        // unused by the format: the loader keeps the size here
    u8 unused8;
    u8 height;           // glyph rows, also the line height widgets use
    u8 firstCode;
    u8 unused11;
    u8 format;           // set by the loader: 1 for "FN32", 0 otherwise
    u8 unused13;
    u16 widthsOffset;    // big-endian in the file, host order once loaded
    u16 unused16;
    u16 rowsOffset;      // big-endian in the file, host order once loaded
};

static_assert(sizeof(FontFile) == 20, "the header as the file holds it");
static_assert(offsetof(FontFile, height) == 9 && offsetof(FontFile, firstCode) == 10 &&
                  offsetof(FontFile, format) == 12 && offsetof(FontFile, widthsOffset) == 14 &&
                  offsetof(FontFile, rowsOffset) == 18,
              "field offsets of the font file");

enum : u8 { FONT_FORMAT_8 = 0, FONT_FORMAT_32 = 1 };

// A font of equal cells cut from one 8-bit picture.
struct ImageFont {
    u8 first;
    u8 last;
    i32 count;
    i32 glyphWidth;
    i32 glyphHeight;
    u8 flag;            // stored as given
    u8* pixels;         // count x width x height bytes, glyph after glyph, rows top-down
    u8* glyphs[256];    // by character code; null outside first..last
};

extern ImageFont* ImageFontCaps;
extern ImageFont* ImageFontBig;
extern FontFile* FontMain;
extern FontFile* FontSecond;
extern FontFile* FontMenu;
extern FontFile* FontBook;
extern FontFile* FontSmall;

// The picture holds last - first + 1 equal cells in one row, separated and
// surrounded by margin pixels. A missing or not 8-bit picture, or cells of
// no size, are reported and give null.
ImageFont* Font_CutFromImage(const char* pictureName, i32 first, i32 last, i32 flag, i32 margin);
void Font_FreeImageFont(ImageFont* font);

// Reads the file, sets the format flag and turns the two offsets to host
// order; null when the file cannot be read (reported) or is shorter than
// its header.
FontFile* Font_Load(const char* path);
// The glyph of a character: its width and rows, or 0 when the code lies
// below the first code or beyond what the file holds (the file size bounds
// the width table and the rows, the format keeps no glyph count).
struct FontGlyph {
    i32 width;
    const u8* rows;
};
int Font_Glyph(const FontFile* font, u8 code, FontGlyph* glyph);
// Row r of a glyph as a 32-bit mask, bit 31 the leftmost pixel.
u32 Font_GlyphRow(const FontFile* font, const FontGlyph* glyph, i32 row);
