// Fonts: image fonts cut from a picture, and bitmap font files.
#pragma once

#include "platform/systypes.h"

struct FontFile;

enum : u32 { ERR_IMAGE_FONT = 0x10010001 };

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
FontFile* Font_Load(const char* path);
