#include "engine/text.h"

#include <cstdio>
#include <cstring>

#include "engine/draw.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/path.h"

u8 TextSpacing = 0;
u16 TextColour = 0;
u16* TextTargetBuffer = nullptr;
u16 TextTargetPitch = 640;

// Longest word of the word wrap, and longest candidate line of the
// justification; longer ones are taken in pieces.
enum : i32 { FLOW_WORD_MAX = 58, JUSTIFY_CANDIDATE_MAX = 255 };

static const u32 PixelMasks[32] = {
    0x80000000u >> 0,  0x80000000u >> 1,  0x80000000u >> 2,  0x80000000u >> 3,
    0x80000000u >> 4,  0x80000000u >> 5,  0x80000000u >> 6,  0x80000000u >> 7,
    0x80000000u >> 8,  0x80000000u >> 9,  0x80000000u >> 10, 0x80000000u >> 11,
    0x80000000u >> 12, 0x80000000u >> 13, 0x80000000u >> 14, 0x80000000u >> 15,
    0x80000000u >> 16, 0x80000000u >> 17, 0x80000000u >> 18, 0x80000000u >> 19,
    0x80000000u >> 20, 0x80000000u >> 21, 0x80000000u >> 22, 0x80000000u >> 23,
    0x80000000u >> 24, 0x80000000u >> 25, 0x80000000u >> 26, 0x80000000u >> 27,
    0x80000000u >> 28, 0x80000000u >> 29, 0x80000000u >> 30, 0x80000000u >> 31,
};

// ---- Runs: a string of a given length, so parts of a text are measured
// and drawn in place without copies.

enum TabStep { TAB_SKIP, TAB_MOVE, TAB_STOP };

// At text[i] == 0xA7: what the code does and how many bytes it takes.
// Nothing is read at or past length.
static TabStep ReadTabCode(const char* text, i32 i, i32 length, i32* consumed, i32* offset)
{
    if (i + 1 >= length) {
        *consumed = 1;
        return TAB_SKIP;
    }
    char kind = text[i + 1];
    if (kind != 'T' && kind != 't') {
        *consumed = 2;
        return TAB_SKIP;
    }
    if (i + 5 > length)
        return TAB_STOP;
    *offset = 0;
    for (i32 k = 2; k < 5; ++k) {
        char digit = text[i + k];
        *offset = *offset * 10 + (digit >= '0' && digit <= '9' ? digit - '0' : 0);
    }
    *consumed = 5;
    return TAB_MOVE;
}

// The one walk of a run, shared by measuring and drawing: a tab code moves
// the pen to the origin plus its offset, and every glyph the font has is
// handed to visit at the pen, which then moves by its width and the spacing.
// Returns the pen after the run.
template <typename Visit>
static i32 WalkRun(const FontFile* font, const char* text, i32 length, i32 origin, Visit visit)
{
    i32 pen = origin;
    for (i32 i = 0; i < length;) {
        u8 code = static_cast<u8>(text[i]);
        if (code == TEXT_TAB_CODE) {
            i32 consumed = 0, offset = 0;
            TabStep step = ReadTabCode(text, i, length, &consumed, &offset);
            if (step == TAB_STOP)
                break;
            if (step == TAB_MOVE)
                pen = origin + offset;
            i += consumed;
            continue;
        }
        FontGlyph glyph;
        if (Font_Glyph(font, code, &glyph)) {
            visit(glyph, pen);
            pen += glyph.width + TextSpacing;
        }
        ++i;
    }
    return pen;
}

static i32 MeasureRun(const FontFile* font, const char* text, i32 length)
{
    return WalkRun(font, text, length, 0, [](const FontGlyph&, i32) {});
}

struct TextClip {
    i32 pitch;
    i32 rows;   // -1: unknown height, rows are not limited
};

static void DrawGlyph(const FontFile* font, const FontGlyph& glyph, i32 x, i32 y,
                      const TextClip& clip)
{
    i32 rowPixels = font->format == FONT_FORMAT_32 ? 32 : 8;
    i32 columns = glyph.width < rowPixels ? glyph.width : rowPixels;
    // The glyph's columns inside the target, as a mask of row bits (the
    // leftmost column the top bit), so only inked pixels are visited.
    i32 first = x < 0 ? -x : 0;
    i32 last = clip.pitch - x < columns ? clip.pitch - x : columns;
    if (first >= last)
        return;
    u32 inside = (0xFFFFFFFFu >> first) & ~(last >= 32 ? 0u : 0xFFFFFFFFu >> last);
    i32 firstRow = y < 0 ? -y : 0;
    i32 lastRow = font->height;
    if (clip.rows >= 0 && clip.rows - y < lastRow)
        lastRow = clip.rows - y;
    for (i32 row = firstRow; row < lastRow; ++row) {
        u32 bits = Font_GlyphRow(font, &glyph, row) & inside;
        u16* line = TextTargetBuffer + static_cast<ptrdiff_t>(y + row) * clip.pitch;
        while (bits) {
            i32 i = __builtin_clz(bits);
            line[x + i] = TextColour;
            bits &= ~PixelMasks[i];
        }
    }
}

static void DrawRun(const FontFile* font, i32 x, i32 y, const char* text, i32 length)
{
    if (!font || !TextTargetBuffer || TextTargetPitch == 0)
        return;
    TextClip clip = {TextTargetPitch, Draw_BufferRows(TextTargetBuffer, TextTargetPitch)};
    WalkRun(font, text, length, x,
            [&](const FontGlyph& glyph, i32 pen) { DrawGlyph(font, glyph, pen, y, clip); });
}

static i32 Length(const char* text)
{
    return static_cast<i32>(std::strlen(text));
}

// ---- Single strings

void Text_Free(void* block)
{
    if (block)
        OurMem_Free(&block, ERR_MEM_FREE);
}

u16 Text_Width(const FontFile* font, const char* text)
{
    if (!font || !text)
        return 0;
    return static_cast<u16>(MeasureRun(font, text, Length(text)));
}

void Text_Draw(const FontFile* font, i32 x, i32 y, const char* text)
{
    if (text)
        DrawRun(font, x, y, text, Length(text));
}

void Text_DrawTo(FontFile* font, const char* text, u16* buffer, i32 x, i32 y, i32 pitch, i32,
                 u16 colour)
{
    TextColour = colour;
    TextTargetPitch = static_cast<u16>(pitch);
    TextTargetBuffer = buffer;
    TextSpacing = 0;
    Text_Draw(font, x, y, text);
}

// ---- Boxes

TextBox* Text_CreateBox(i32 left, i32 top, i32 width, i32 height, i32 lineHeight, u16* buffer,
                        i32 pitch, u16 colour, i32 margin)
{
    TextBox* box = static_cast<TextBox*>(OurMem_Alloc(sizeof(TextBox), ERR_MEM_ALLOC));
    if (!box)
        return nullptr;
    box->left = static_cast<u16>(left);
    box->top = static_cast<u16>(top);
    box->width = static_cast<u16>(width);
    box->height = static_cast<u16>(height);
    box->lineHeight = static_cast<u16>(lineHeight);
    box->margin = static_cast<u8>(margin);
    box->colour = colour;
    box->pitch = static_cast<u16>(pitch);
    box->buffer = buffer;
    Text_BoxHome(box);
    return box;
}

void Text_BoxHome(TextBox* box)
{
    box->penX = box->left;
    box->penY = box->top;
}

void Text_BoxNewLine(TextBox* box)
{
    box->penX = box->left;
    box->penY = static_cast<u16>(box->penY + box->lineHeight);
}

static void SetStateFromBox(const TextBox* box)
{
    TextColour = box->colour;
    TextTargetPitch = box->pitch;
    TextTargetBuffer = box->buffer;
    TextSpacing = 0;
}

static i32 RightEdge(const TextBox* box)
{
    return box->left + box->width;
}

static void AdvancePen(TextBox* box, i32 width)
{
    box->penX = static_cast<u16>(box->penX + width);
}

// ---- Word wrap

// One piece of a word at the pen, on a new line first when it does not fit.
static void FlowPiece(const FontFile* font, TextBox* box, const char* piece, i32 length,
                      bool withSpace)
{
    i32 width = MeasureRun(font, piece, length) + (withSpace ? MeasureRun(font, " ", 1) : 0);
    if (width > RightEdge(box) - box->penX)
        Text_BoxNewLine(box);
    DrawRun(font, box->penX, box->penY, piece, length);
    if (withSpace)
        DrawRun(font, box->penX + MeasureRun(font, piece, length), box->penY, " ", 1);
    AdvancePen(box, width);
}

void Text_FlowBox(const FontFile* font, TextBox* box, const char* text)
{
    if (!box || !text)
        return;
    SetStateFromBox(box);
    const char* word = text;
    while (*word) {
        i32 length = 0;
        while (word[length] && word[length] != ' ')
            ++length;
        // A word longer than the word buffer is drawn in pieces; only the
        // last one carries the space.
        i32 done = 0;
        do {
            i32 piece = length - done < FLOW_WORD_MAX ? length - done : FLOW_WORD_MAX;
            FlowPiece(font, box, word + done, piece, done + piece == length);
            done += piece;
        } while (done < length);
        word += length;
        if (*word == ' ')
            ++word;
    }
}

// ---- Justification

struct Candidate {
    i32 length;        // characters from the line's start, the last separator included
    i32 before;        // length before the last word was added (P)
    const char* word;  // the last word added
    i32 wordLength;    // without its separator
    char separator;    // after the last word: ' ', '\r' or 0 (the end of the text)
    bool tooWide;      // width at least room, or the candidate buffer is full
};

static bool IsSeparator(char c)
{
    return c == ' ' || c == '\r';
}

// Grows the candidate from line one word at a time (step 2).
static Candidate GrowCandidate(const FontFile* font, const char* line, i32 room)
{
    Candidate c = {0, 0, line, 0, 0, false};
    const char* cursor = line;
    for (;;) {
        const char* end = cursor;
        while (*end && !IsSeparator(*end))
            ++end;
        i32 grown = static_cast<i32>(end - line) + (*end ? 1 : 0);
        if (grown > JUSTIFY_CANDIDATE_MAX) {
            if (c.length == 0) {
                // One word fills the buffer: it is cut like a word wider than the box.
                c.word = cursor;
                c.wordLength = JUSTIFY_CANDIDATE_MAX;
                c.length = JUSTIFY_CANDIDATE_MAX;
                c.separator = cursor[JUSTIFY_CANDIDATE_MAX];
            } else {
                c.before = c.length;   // as if the next word had not fitted
            }
            c.tooWide = true;
            return c;
        }
        c.before = c.length;
        c.length = grown;
        c.word = cursor;
        c.wordLength = static_cast<i32>(end - cursor);
        c.separator = *end;
        c.tooWide = MeasureRun(font, line, c.length) >= room;
        if (c.tooWide || c.separator != ' ')
            return c;
        cursor = end + 1;
    }
}

// Step 6: the line's words spread so that the last one ends at the box's
// right edge; the truncated remainder lands before the last word.
static void DrawJustified(const FontFile* font, TextBox* box, const char* line, i32 length,
                          i32 room)
{
    i32 spaces = 0, wordsWidth = 0;
    for (i32 i = 0, start = 0; i <= length; ++i) {
        if (i < length && line[i] != ' ')
            continue;
        wordsWidth += MeasureRun(font, line + start, i - start);
        spaces += i < length;
        start = i + 1;
    }
    if (spaces == 0) {
        DrawRun(font, box->penX, box->penY, line, length);
        return;
    }
    i32 extra = (room - box->margin - wordsWidth) / spaces;
    i32 x = box->penX;
    i32 start = 0;
    for (i32 i = 0; i < length; ++i) {
        if (line[i] != ' ')
            continue;
        DrawRun(font, x, box->penY, line + start, i - start);
        x += MeasureRun(font, line + start, i - start) + extra;
        start = i + 1;
    }
    i32 lastWidth = MeasureRun(font, line + start, length - start);
    DrawRun(font, RightEdge(box) - lastWidth, box->penY, line + start, length - start);
}

// Step 3: the longest prefix of the word narrower than room, at least one
// character.
static i32 FittingPrefix(const FontFile* font, const char* word, i32 wordLength, i32 room)
{
    i32 prefix = 1;
    while (prefix < wordLength && MeasureRun(font, word, prefix + 1) < room)
        ++prefix;
    return prefix;
}

static const char* JustifyLines(const FontFile* font, TextBox* box, const char* text, i32 maxLines)
{
    if (!box || !text)
        return nullptr;
    SetStateFromBox(box);
    const char* line = text;
    i32 lines = 0;
    for (;;) {
        i32 room = RightEdge(box) - box->penX;
        Candidate c = GrowCandidate(font, line, room);
        if (c.tooWide && c.before == 0) {
            if (c.wordLength == 0) {
                // Only a separator, with no room even for it: it ends the line.
                if (c.separator == 0)
                    return nullptr;
                line = c.word + 1;
            } else {
                i32 prefix = FittingPrefix(font, c.word, c.wordLength, room);
                DrawRun(font, box->penX, box->penY, c.word, prefix);
                line = c.word + prefix;
                // A word that fits whole but for its separator takes the
                // separator along, so the next line does not open blank.
                if (prefix == c.wordLength && IsSeparator(*line))
                    ++line;
            }
            Text_BoxNewLine(box);
        } else if (!c.tooWide && c.separator == 0) {
            DrawRun(font, box->penX, box->penY, line, c.length);
            AdvancePen(box, MeasureRun(font, line, c.length));
            return nullptr;
        } else if (!c.tooWide) {
            DrawRun(font, box->penX, box->penY, line, c.length);
            Text_BoxNewLine(box);
            line += c.length;
        } else {
            DrawJustified(font, box, line, c.before - 1, room);
            Text_BoxNewLine(box);
            line += c.before;
        }
        if (++lines == maxLines)
            return line;
    }
}

void Text_JustifyBox(const FontFile* font, TextBox* box, const char* text)
{
    JustifyLines(font, box, text, 0);
}

const char* Text_JustifyBoxLines(const FontFile* font, TextBox* box, const char* text,
                                 i32 maxLines)
{
    return JustifyLines(font, box, text, maxLines);
}

const char* Text_JustifyBookPage(const FontFile* font, TextBox* box, const char* text,
                                 i32 maxLines)
{
    return JustifyLines(font, box, text, maxLines);
}

// ---- Centred lines and pictures

void Text_CentreLine(const FontFile* font, TextBox* box, const char* text)
{
    if (!box || !text)
        return;
    SetStateFromBox(box);
    i32 x = box->left + Draw_HalfDown(box->width - MeasureRun(font, text, Length(text)));
    Text_Draw(font, x, box->penY, text);
    box->penY = static_cast<u16>(box->penY + box->lineHeight);
}

void Text_BoxPicture(TextBox* box, const u16* pixels, i32 width, i32 height)
{
    if (!box)
        return;
    SetStateFromBox(box);
    if (box->penX > box->left)
        Text_BoxNewLine(box);
    if (pixels && width > 0 && height > 0)
        Draw_CopyPicture(pixels, width, height, width, box->buffer,
                         box->penX + (box->width - width) / 2, box->penY, box->pitch, 0, 0);
    box->penY = static_cast<u16>(box->penY + (height > 0 ? height : 0));
}

void Text_BoxPictureFile(TextBox* box, const char* name)
{
    if (!box || !name)
        return;
    SetStateFromBox(box);
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    i32 width = 0, height = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &width, &height, &depth);
    if (!pixels)
        return;
    if (depth == 15)
        Text_BoxPicture(box, pixels, width, height);
    else
        Err_ReportDetail(ERR_PICTURE_NOT_16BIT, path, ERR_HERE);
    OurMem_Free(&pixels, ERR_MEM_FREE);
}
