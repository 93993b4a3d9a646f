// Text drawing with the bitmap fonts: single strings, and paragraphs laid
// out in text boxes (word-wrapped, justified, line-limited, centred lines,
// pictures between paragraphs). Every glyph pixel is clipped to the target
// buffer: its pitch, and its height when the buffer is registered
// (Draw_RegisterBuffer).
#pragma once

#include "platform/systypes.h"

struct FontFile;

// The inline tab code: 0xA7, "T" or "t", three digits nnn. Drawing moves
// the pen to the string's start x + nnn; measuring sets the width to nnn.
// 0xA7 before any other character skips both bytes.
enum : u8 { TEXT_TAB_CODE = 0xA7 };

#pragma pack(push, 1)
struct TextBox {
    u16 left;
    u16 top;
    u16 width;
    u16 height;
    u16 lineHeight;
    u16 penX;
    u16 penY;
    u8 margin;
    u16 colour;   // 5-5-5
    u16 pitch;    // pixels per buffer row
    u16* buffer;
};
#pragma pack(pop)

static_assert(sizeof(TextBox) == 19 + sizeof(u16*), "packed, fields in this order");

// The text state that Text_Draw reads; some panels set it directly.
extern u8 TextSpacing;         // extra pixels after each glyph
extern u16 TextColour;
extern u16* TextTargetBuffer;
// Pixels per row of the buffer text is drawn into.
extern u16 TextTargetPitch;

// Frees a text box or a font file; null is ignored.
void Text_Free(void* block);
u16 Text_Width(const FontFile* font, const char* text);
// Draws at (x, y), the top-left of the glyphs, with the text state.
void Text_Draw(const FontFile* font, i32 x, i32 y, const char* text);
// Sets colour, pitch and buffer, spacing 0, then draws; flag has no effect.
void Text_DrawTo(FontFile* font, const char* text, u16* buffer, i32 x, i32 y, i32 pitch,
                 i32 flag, u16 colour);

// A box with the pen at (left, top); null after a report.
TextBox* Text_CreateBox(i32 left, i32 top, i32 width, i32 height, i32 lineHeight, u16* buffer,
                        i32 pitch, u16 colour, i32 margin);
void Text_BoxHome(TextBox* box);
void Text_BoxNewLine(TextBox* box);

// Each box operation first sets the text state from the box, spacing 0.
// Word wrap at single spaces, each word drawn with its space.
void Text_FlowBox(const FontFile* font, TextBox* box, const char* text);
// Fully justified paragraphs; " " and "\r" separate words, "\r" ends a line.
void Text_JustifyBox(const FontFile* font, TextBox* box, const char* text);
// The same, stopping after maxLines lines: returns where the next line
// would start, or null when the text ended first.
const char* Text_JustifyBoxLines(const FontFile* font, TextBox* box, const char* text,
                                 i32 maxLines);
const char* Text_JustifyBookPage(const FontFile* font, TextBox* box, const char* text,
                                 i32 maxLines);
// Centred in the box's width at the pen's row (a wider text starts left of
// the box); the pen moves down one line.
void Text_CentreLine(const FontFile* font, TextBox* box, const char* text);
// A picture centred on its own lines below the text so far.
void Text_BoxPicture(TextBox* box, const u16* pixels, i32 width, i32 height);
// The 16-bit TGA picture of that name in the data directory; one that
// cannot be loaded draws nothing.
void Text_BoxPictureFile(TextBox* box, const char* name);
