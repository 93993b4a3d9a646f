#include "tools/fontset.h"

#include <vector>

#include "tools/pictureset.h"

const FontSetStyle FontSetStyles[FONT_SET_COUNT] = {
    {"VESP1.F32", true, 12, 3, false, 4},
    {"VESP2.F32", true, 12, 3, true, 4},
    {"VESP3.F32", true, 14, 4, true, 5},
    {"BOOK.F32", true, 13, 3, false, 4},
    {"VSMALL.FNT", false, 10, 2, false, 3},
};

// Seven rows of five dots a glyph, bit 4 the leftmost column.
typedef uint8_t DotRows[7];

static const DotRows UnknownGlyph = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Signs and letters of 128 to 255 that are not an ASCII letter with an accent.
struct DotSign {
    int code;
    DotRows rows;
};

static const DotSign DotSigns[] = {
    {0x80, {0x06, 0x09, 0x1C, 0x08, 0x1C, 0x09, 0x06}},  // euro
    {0x82, {0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x08}},  // low quote
    {0x83, {0x03, 0x04, 0x0E, 0x04, 0x04, 0x04, 0x18}},  // florin
    {0x84, {0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x14}},  // low double quote
    {0x85, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15}},  // ellipsis
    {0x86, {0x04, 0x0E, 0x04, 0x04, 0x04, 0x04, 0x00}},  // dagger
    {0x88, {0x04, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},  // circumflex
    {0x8B, {0x00, 0x02, 0x04, 0x08, 0x04, 0x02, 0x00}},  // single angle quote
    {0x8C, {0x0F, 0x14, 0x14, 0x17, 0x14, 0x14, 0x0F}},  // OE
    {0x91, {0x04, 0x08, 0x0C, 0x00, 0x00, 0x00, 0x00}},  // left quote
    {0x92, {0x06, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00}},  // right quote
    {0x93, {0x09, 0x12, 0x1B, 0x00, 0x00, 0x00, 0x00}},  // left double quote
    {0x94, {0x1B, 0x09, 0x12, 0x00, 0x00, 0x00, 0x00}},  // right double quote
    {0x95, {0x00, 0x00, 0x0E, 0x0E, 0x0E, 0x00, 0x00}},  // bullet
    {0x96, {0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00}},  // en dash
    {0x97, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},  // em dash
    {0x98, {0x0D, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00}},  // tilde
    {0x9B, {0x00, 0x08, 0x04, 0x02, 0x04, 0x08, 0x00}},  // single angle quote
    {0x9C, {0x00, 0x00, 0x0A, 0x15, 0x17, 0x14, 0x0B}},  // oe
    {0xA0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // no-break space
    {0xA1, {0x04, 0x00, 0x04, 0x04, 0x04, 0x04, 0x04}},  // inverted exclamation
    {0xA2, {0x04, 0x0E, 0x15, 0x14, 0x15, 0x0E, 0x04}},  // cent
    {0xA3, {0x06, 0x09, 0x08, 0x1C, 0x08, 0x09, 0x1E}},  // pound
    {0xA4, {0x00, 0x11, 0x0E, 0x0A, 0x0E, 0x11, 0x00}},  // currency
    {0xA5, {0x11, 0x0A, 0x1F, 0x04, 0x1F, 0x04, 0x04}},  // yen
    {0xA6, {0x04, 0x04, 0x04, 0x00, 0x04, 0x04, 0x04}},  // broken bar
    {0xA7, {0x0E, 0x10, 0x0E, 0x11, 0x0E, 0x01, 0x0E}},  // section
    {0xA8, {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // diaeresis
    {0xAA, {0x06, 0x0A, 0x06, 0x00, 0x0E, 0x00, 0x00}},  // feminine ordinal
    {0xAB, {0x00, 0x05, 0x0A, 0x14, 0x0A, 0x05, 0x00}},  // left guillemet
    {0xAC, {0x00, 0x00, 0x00, 0x1F, 0x01, 0x00, 0x00}},  // not
    {0xAD, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},  // soft hyphen
    {0xAF, {0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // macron
    {0xB0, {0x06, 0x09, 0x09, 0x06, 0x00, 0x00, 0x00}},  // degree
    {0xB1, {0x04, 0x04, 0x1F, 0x04, 0x04, 0x00, 0x1F}},  // plus-minus
    {0xB2, {0x0C, 0x02, 0x04, 0x0E, 0x00, 0x00, 0x00}},  // superscript two
    {0xB3, {0x0E, 0x06, 0x02, 0x0E, 0x00, 0x00, 0x00}},  // superscript three
    {0xB4, {0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},  // acute
    {0xB5, {0x00, 0x00, 0x11, 0x11, 0x13, 0x1D, 0x10}},  // micro
    {0xB6, {0x0F, 0x1D, 0x1D, 0x0D, 0x05, 0x05, 0x05}},  // pilcrow
    {0xB7, {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}},  // middle dot
    {0xB8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x08}},  // cedilla
    {0xB9, {0x04, 0x0C, 0x04, 0x0E, 0x00, 0x00, 0x00}},  // superscript one
    {0xBA, {0x04, 0x0A, 0x04, 0x00, 0x0E, 0x00, 0x00}},  // masculine ordinal
    {0xBB, {0x00, 0x14, 0x0A, 0x05, 0x0A, 0x14, 0x00}},  // right guillemet
    {0xBF, {0x04, 0x00, 0x04, 0x08, 0x10, 0x11, 0x0E}},  // inverted question
    {0xC6, {0x0F, 0x14, 0x14, 0x1F, 0x14, 0x14, 0x17}},  // AE
    {0xD0, {0x1C, 0x12, 0x11, 0x1D, 0x11, 0x12, 0x1C}},  // eth
    {0xD7, {0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00}},  // multiplication
    {0xD8, {0x0F, 0x13, 0x15, 0x15, 0x15, 0x19, 0x1E}},  // O with stroke
    {0xDE, {0x10, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10}},  // thorn
    {0xDF, {0x0C, 0x12, 0x12, 0x16, 0x11, 0x11, 0x16}},  // sharp s
    {0xE6, {0x00, 0x00, 0x1A, 0x05, 0x1F, 0x14, 0x0B}},  // ae
    {0xF0, {0x0A, 0x04, 0x0A, 0x01, 0x0F, 0x11, 0x0E}},  // eth
    {0xF7, {0x00, 0x04, 0x00, 0x1F, 0x00, 0x04, 0x00}},  // division
    {0xF8, {0x00, 0x00, 0x0F, 0x13, 0x15, 0x19, 0x1E}},  // o with stroke
    {0xFE, {0x00, 0x10, 0x1E, 0x11, 0x1E, 0x10, 0x10}},  // thorn
};

enum Accent { NO_ACCENT, GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CEDILLA, CARON };

// Two rows each, set right above the letter.
static const uint8_t AccentRows[][2] = {
    {0x00, 0x00}, {0x08, 0x04}, {0x02, 0x04}, {0x04, 0x0A}, {0x0D, 0x16},
    {0x00, 0x0A}, {0x0E, 0x0A}, {0x00, 0x00}, {0x0A, 0x04},
};

struct AccentedLetter {
    int code;
    char base;
    Accent accent;
};

static const AccentedLetter AccentedLetters[] = {
    {0x8A, 'S', CARON},      {0x8E, 'Z', CARON},      {0x9A, 's', CARON},
    {0x9E, 'z', CARON},      {0x9F, 'Y', DIAERESIS},  {0xC0, 'A', GRAVE},
    {0xC1, 'A', ACUTE},      {0xC2, 'A', CIRCUMFLEX}, {0xC3, 'A', TILDE},
    {0xC4, 'A', DIAERESIS},  {0xC5, 'A', RING},       {0xC7, 'C', CEDILLA},
    {0xC8, 'E', GRAVE},      {0xC9, 'E', ACUTE},      {0xCA, 'E', CIRCUMFLEX},
    {0xCB, 'E', DIAERESIS},  {0xCC, 'I', GRAVE},      {0xCD, 'I', ACUTE},
    {0xCE, 'I', CIRCUMFLEX}, {0xCF, 'I', DIAERESIS},  {0xD1, 'N', TILDE},
    {0xD2, 'O', GRAVE},      {0xD3, 'O', ACUTE},      {0xD4, 'O', CIRCUMFLEX},
    {0xD5, 'O', TILDE},      {0xD6, 'O', DIAERESIS},  {0xD9, 'U', GRAVE},
    {0xDA, 'U', ACUTE},      {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS},
    {0xDD, 'Y', ACUTE},      {0xE0, 'a', GRAVE},      {0xE1, 'a', ACUTE},
    {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE},      {0xE4, 'a', DIAERESIS},
    {0xE5, 'a', RING},       {0xE7, 'c', CEDILLA},    {0xE8, 'e', GRAVE},
    {0xE9, 'e', ACUTE},      {0xEA, 'e', CIRCUMFLEX}, {0xEB, 'e', DIAERESIS},
    {0xEC, 'i', GRAVE},      {0xED, 'i', ACUTE},      {0xEE, 'i', CIRCUMFLEX},
    {0xEF, 'i', DIAERESIS},  {0xF1, 'n', TILDE},      {0xF2, 'o', GRAVE},
    {0xF3, 'o', ACUTE},      {0xF4, 'o', CIRCUMFLEX}, {0xF5, 'o', TILDE},
    {0xF6, 'o', DIAERESIS},  {0xF9, 'u', GRAVE},      {0xFA, 'u', ACUTE},
    {0xFB, 'u', CIRCUMFLEX}, {0xFC, 'u', DIAERESIS},  {0xFD, 'y', ACUTE},
    {0xFF, 'y', DIAERESIS},
};

// The printable ASCII shapes are the dot font the image fonts are drawn
// from, read back from a picture of one dot per pixel.
struct AsciiShapes {
    DotRows rows[95];
};

static AsciiShapes ReadAsciiShapes()
{
    const int width = 5, height = 8;
    TgaPicture picture = PictureSet_FontPicture(32, 126, width, height);
    AsciiShapes shapes = {};
    for (int i = 0; i < 95; ++i) {
        int left = 1 + i * (width + 1);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < width; ++column)
                if (picture.pixels[static_cast<size_t>(1 + row) * picture.width + left + column] == 1)
                    shapes.rows[i][row] |= static_cast<uint8_t>(0x10 >> column);
    }
    return shapes;
}

// A glyph before weight and trimming: rows of five-dot patterns.
struct DotGlyph {
    std::vector<uint8_t> rows;
};

// The dot font keeps every letter within seven rows, so g, j, p, q and y
// sit on the line. Here they reach below it, by as many rows as the style
// leaves under the letters (at most two): their tails in the last two rows,
// their bowls on the other letters' middle rows. A style with less room
// gives up one bowl row for each missing one.
struct DescenderLetter {
    char letter;
    uint8_t rows[9];
};

static const DescenderLetter DescenderLetters[] = {
    {'g', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
};
enum { DESCENDER_ROW_DROPPED = 4, MAX_DESCENT = 2 };

static int DescentOf(const FontSetStyle& style)
{
    int room = style.height - style.bodyTop - 7;
    return room < 0 ? 0 : room > MAX_DESCENT ? MAX_DESCENT : room;
}

// The comma: a square dot on the line and its tail hanging below it, down
// and to the left, as far as the style leaves room, so that it is not read
// as a slash.
static std::vector<uint8_t> Comma(const FontSetStyle& style)
{
    std::vector<uint8_t> rows = {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C};
    static const uint8_t Tail[MAX_DESCENT] = {0x04, 0x08};
    int descent = DescentOf(style);
    for (int k = descent == 1 ? 1 : 0; k < MAX_DESCENT && descent > 0; ++k)
        rows.push_back(Tail[k]);
    return rows;
}

// The rows of an ASCII character from its first body row down.
static std::vector<uint8_t> BodyOf(char c, const AsciiShapes& ascii, const FontSetStyle& style)
{
    if (c == ',')
        return Comma(style);
    for (const DescenderLetter& letter : DescenderLetters) {
        if (letter.letter != c)
            continue;
        std::vector<uint8_t> rows(letter.rows, letter.rows + 9);
        rows.erase(rows.begin() + DESCENDER_ROW_DROPPED,
                   rows.begin() + DESCENDER_ROW_DROPPED + (MAX_DESCENT - DescentOf(style)));
        return rows;
    }
    const uint8_t* rows = ascii.rows[c - 32];
    return std::vector<uint8_t>(rows, rows + 7);
}

static void PlaceBody(DotGlyph* glyph, const std::vector<uint8_t>& rows, int top)
{
    for (size_t row = 0; row < rows.size(); ++row)
        if (top + static_cast<int>(row) < static_cast<int>(glyph->rows.size()))
            glyph->rows[top + row] = rows[row];
}

static void PlaceBody(DotGlyph* glyph, const DotRows rows, int top)
{
    PlaceBody(glyph, std::vector<uint8_t>(rows, rows + 7), top);
}

static void PlaceAccented(DotGlyph* glyph, const AsciiShapes& ascii, const AccentedLetter& letter,
                          const FontSetStyle& style)
{
    int top = style.bodyTop;
    std::vector<uint8_t> body = BodyOf(letter.base, ascii, style);
    bool lower = letter.base >= 'a' && letter.base <= 'z';
    if (lower)
        body[0] = body[1] = 0;   // the dot of i gives way to the accent
    PlaceBody(glyph, body, top);
    int rows = static_cast<int>(glyph->rows.size());
    if (letter.accent == CEDILLA) {
        if (top + 7 < rows)
            glyph->rows[top + 7] = 0x04;
        return;
    }
    int accentTop = lower ? top - 1 : (top >= 3 ? top - 3 : 0);
    for (int row = 0; row < 2; ++row)
        if (accentTop + row >= 0 && accentTop + row < rows)
            glyph->rows[accentTop + row] |= AccentRows[letter.accent][row];
}

static DotGlyph ShapeOf(int code, const AsciiShapes& ascii, const FontSetStyle& style)
{
    DotGlyph glyph;
    glyph.rows.assign(static_cast<size_t>(style.height), 0);
    if (code >= 32 && code <= 126) {
        PlaceBody(&glyph, BodyOf(static_cast<char>(code), ascii, style), style.bodyTop);
        return glyph;
    }
    for (const AccentedLetter& letter : AccentedLetters)
        if (letter.code == code) {
            PlaceAccented(&glyph, ascii, letter, style);
            return glyph;
        }
    for (const DotSign& sign : DotSigns)
        if (sign.code == code) {
            PlaceBody(&glyph, sign.rows, style.bodyTop);
            return glyph;
        }
    PlaceBody(&glyph, UnknownGlyph, style.bodyTop);
    return glyph;
}

// Masks with bit 31 leftmost, bold doubled one pixel right, moved against
// the left edge; the width leaves one blank column after the dots.
static FontWriterGlyph Finish(const DotGlyph& shape, const FontSetStyle& style)
{
    FontWriterGlyph glyph;
    uint32_t all = 0;
    for (uint8_t dots : shape.rows) {
        uint32_t mask = static_cast<uint32_t>(dots) << 27;
        if (style.bold)
            mask |= mask >> 1;
        glyph.rows.push_back(mask);
        all |= mask;
    }
    if (all == 0) {
        glyph.width = static_cast<uint8_t>(style.spaceWidth);
        return glyph;
    }
    int shift = __builtin_clz(all);
    for (uint32_t& mask : glyph.rows)
        mask <<= shift;
    all <<= shift;
    int used = 32 - __builtin_ctz(all);
    glyph.width = static_cast<uint8_t>(used + 1);
    return glyph;
}

FontWriterFont FontSet_Font(const FontSetStyle& style)
{
    AsciiShapes ascii = ReadAsciiShapes();
    FontWriterFont font;
    font.wideRows = style.wideRows;
    font.height = style.height;
    font.firstCode = 32;
    for (int code = 32; code <= 255; ++code)
        font.glyphs.push_back(Finish(ShapeOf(code, ascii, style), style));
    return font;
}

bool FontSet_Generate(const std::string& root)
{
    bool ok = true;
    for (const FontSetStyle& style : FontSetStyles) {
        Bytes file = FontWriter_Write(FontSet_Font(style));
        ok &= !file.empty() && DataSet_WriteFile(root, std::string("DATA\\") + style.name, file);
    }
    return ok;
}
