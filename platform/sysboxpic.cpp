/*
 * Paints a message box into a packed ARGB pixel buffer in the two-pixel dot font, and records each
 * button's rectangle so a point can be mapped back to its answer. SysBoxPic_Paint turns the title,
 * text and labels into code points with CodesOf, and the text is also wrapped by LinesOf. It sizes
 * the box from the widest of these and MIN_WIDTH, then draws the band, text, buttons and outline
 * through the clipping Canvas. SysBoxPic_ButtonAt only reads the button list that Paint left in
 * the picture, so it needs a painted picture.
 */
#include "platform/sysboxpic.h"

#include <algorithm>

#include "platform/sysdots.h"

namespace {

// Dots are drawn two pixels square: a 10 x 14 glyph in a 12 x 18 cell.
enum : i32 {
    DOT = 2, CELL_WIDTH = 6 * DOT, LINE_HEIGHT = 9 * DOT, MAX_LINE_CHARS = 56,
    MARGIN = 16, TITLE_HEIGHT = 24, BUTTON_HEIGHT = 28, BUTTON_MIN_WIDTH = 88,
    BUTTON_GAP = 12, MIN_WIDTH = 240,
};

enum : u32 {
    FACE = 0xFFD4D0C8, INK = 0xFF000000, TITLE_BAND = 0xFF0A246A, TITLE_INK = 0xFFFFFFFF,
    BUTTON_FACE = 0xFFE4E0D8, BUTTON_EDGE = 0xFF404040, OUTLINE = 0xFF202020,
};

// UTF-8 to the code points the dot font knows (up to 255); anything else,
// and broken sequences, as a character it lacks.
std::vector<int> CodesOf(const char* text)
{
    std::vector<int> codes;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*at) {
        int lead = *at++;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The lead byte keeps only its payload bits. For example, 0xC3 keeps 0xC3 & 0x1F = 3, and
        // a following 0xA9 makes (3 << 6) | 0x29 = 0xE9, which is kept. A three-byte 0xE2 0x82
        // 0xAC gives 0x20AC, which is over 0xFF and becomes 0x7F.
        int code = extra ? lead & (0x3F >> extra) : lead;
        // A byte that is no continuation, the terminator included, stops the sequence without
        // being consumed. It is then read as the next lead, and extra stays above zero.
        for (; extra > 0 && (*at & 0xC0) == 0x80; --extra)
            code = (code << 6) | (*at++ & 0x3F);
        codes.push_back(extra > 0 || code > 0xFF ? 0x7F : code);
    }
    return codes;
}

// Lines cut at line feeds, and wrapped at a blank (or hard) past the width.
std::vector<std::vector<int>> LinesOf(const char* text)
{
    std::vector<std::vector<int>> lines(1);
    for (int code : CodesOf(text)) {
        if (code == '\n') {
            lines.emplace_back();
            continue;
        }
        if (code == '\r')
            continue;
        std::vector<int>& line = lines.back();
        line.push_back(code == '\t' ? ' ' : code);
        if (static_cast<i32>(line.size()) <= MAX_LINE_CHARS)
            continue;
        // Searches back from the character just added for the last blank. Index 0 does not count,
        // so a line whose only blank is its first character is cut hard.
        size_t blank = line.size() - 1;
        while (blank > 0 && line[blank] != ' ')
            --blank;
        // With 57 characters and the last blank at index 40, this line keeps 40 and the 16 after
        // the blank move to a new line, with the blank dropped. Without a blank, the 57th
        // character alone moves.
        size_t cut = blank > 0 ? blank : line.size() - 1;
        std::vector<int> rest(line.begin() + static_cast<std::ptrdiff_t>(cut + (blank > 0 ? 1 : 0)),
                              line.end());
        line.resize(cut);
        lines.push_back(rest);
    }
    return lines;
}

struct Canvas {
    SysBoxPicture* picture;

    void Fill(i32 left, i32 top, i32 right, i32 bottom, u32 colour) const
    {
        // Clipped to the picture, so a rectangle partly outside it is drawn only where the two
        // overlap.
        for (i32 y = top < 0 ? 0 : top; y < bottom && y < picture->height; ++y)
            for (i32 x = left < 0 ? 0 : left; x < right && x < picture->width; ++x)
                picture->argb[static_cast<size_t>(y) * picture->width + x] = colour;
    }

    // One pixel wide and inside r: the right and bottom edges lie on right - 1 and bottom - 1.
    void Frame(const SysRect& r, u32 colour) const
    {
        Fill(r.left, r.top, r.right, r.top + 1, colour);
        Fill(r.left, r.bottom - 1, r.right, r.bottom, colour);
        Fill(r.left, r.top, r.left + 1, r.bottom, colour);
        Fill(r.right - 1, r.top, r.right, r.bottom, colour);
    }

    // Each row byte holds five columns, with bit 0x10 the leftmost, and every set bit becomes a
    // DOT x DOT square.
    void Dots(const u8* rows, int count, i32 left, i32 top, u32 colour) const
    {
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < 5; ++column)
                if (rows[row] & (0x10 >> column))
                    Fill(left + column * DOT, top + row * DOT, left + (column + 1) * DOT,
                         top + (row + 1) * DOT, colour);
    }

    // The accent sits in the two rows above the letter's cell.
    void Text(const std::vector<int>& codes, i32 left, i32 top, u32 colour) const
    {
        for (size_t i = 0; i < codes.size(); ++i) {
            SysDotShape shape = SysDots_Shape(codes[i]);
            i32 x = left + static_cast<i32>(i) * CELL_WIDTH;
            Dots(shape.rows, 7, x, top, colour);
            // Only accents other than the cedilla get their two rows drawn here.
            if (shape.accent != SYS_DOT_NO_ACCENT && shape.accent != SYS_DOT_CEDILLA)
                Dots(SysDotAccentRows[shape.accent], 2, x, top - 2 * DOT, colour);
        }
    }
};

i32 TextWidth(const std::vector<int>& codes)
{
    // The width is n cells less the blank dot column after the last glyph. Three characters give 3
    // x 12 - 2 = 34, and an empty list gives -2.
    return static_cast<i32>(codes.size()) * CELL_WIDTH - DOT;
}

}  // namespace

void SysBoxPic_Paint(const char* titleUtf8, const char* textUtf8,
                     const std::vector<SysBoxChoice>& choices, int highlighted, SysBoxPicture* out)
{
    std::vector<std::vector<int>> lines = LinesOf(textUtf8);
    std::vector<int> title = CodesOf(titleUtf8);
    if (static_cast<i32>(title.size()) > MAX_LINE_CHARS)
        title.resize(MAX_LINE_CHARS);
    std::vector<std::vector<int>> labels;
    std::vector<i32> buttonWidths;
    i32 buttonsWidth = 0;
    for (const SysBoxChoice& choice : choices) {
        labels.push_back(CodesOf(choice.label));
        // A two-character label gives 22 + 32 = 54, raised to 88. Two such buttons give 88 + 12 +
        // 88 = 188, since the gap is added only from the second button on.
        i32 width = TextWidth(labels.back()) + 2 * MARGIN;
        buttonWidths.push_back(width < BUTTON_MIN_WIDTH ? BUTTON_MIN_WIDTH : width);
        buttonsWidth += buttonWidths.back() + (buttonsWidth ? BUTTON_GAP : 0);
    }
    i32 width = MIN_WIDTH;
    for (const std::vector<int>& line : lines)
        width = std::max(width, TextWidth(line) + 2 * MARGIN);
    width = std::max({width, TextWidth(title) + 2 * MARGIN, buttonsWidth + 2 * MARGIN});
    i32 textTop = TITLE_HEIGHT + MARGIN;
    // With one text line, the text starts at 24 + 16 = 40, the buttons at 40 + 18 + 16 = 74, and
    // the picture is 74 + 28 + 16 = 118 high.
    i32 buttonTop = textTop + static_cast<i32>(lines.size()) * LINE_HEIGHT + MARGIN;
    *out = SysBoxPicture();
    out->width = width;
    out->height = buttonTop + BUTTON_HEIGHT + MARGIN;
    out->argb.assign(static_cast<size_t>(out->width) * out->height, FACE);
    Canvas canvas{out};
    canvas.Fill(0, 0, width, TITLE_HEIGHT, TITLE_BAND);
    canvas.Text(title, MARGIN / 2, (TITLE_HEIGHT - 7 * DOT) / 2, TITLE_INK);
    for (size_t i = 0; i < lines.size(); ++i)
        canvas.Text(lines[i], MARGIN, textTop + static_cast<i32>(i) * LINE_HEIGHT, INK);
    // The buttons are centred as a group, so 188 pixels of buttons in a 240-wide box start at 26.
    i32 left = (width - buttonsWidth) / 2;
    for (size_t i = 0; i < choices.size(); ++i) {
        SysRect rect = {left, buttonTop, left + buttonWidths[i], buttonTop + BUTTON_HEIGHT};
        canvas.Fill(rect.left, rect.top, rect.right, rect.bottom, BUTTON_FACE);
        canvas.Frame(rect, BUTTON_EDGE);
        // The highlighted button gets a second frame two pixels inside the first.
        if (static_cast<int>(i) == highlighted)
            canvas.Frame({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, BUTTON_EDGE);
        canvas.Text(labels[i], rect.left + (buttonWidths[i] - TextWidth(labels[i])) / 2,
                    rect.top + (BUTTON_HEIGHT - 7 * DOT) / 2, INK);
        // These rectangles, in picture pixels, are what SysBoxPic_ButtonAt tests.
        out->buttons.push_back({choices[i].answer, rect});
        left = rect.right + BUTTON_GAP;
    }
    // Drawn last, so it lies over the title band's edge and the other drawing.
    canvas.Frame({0, 0, width, out->height}, OUTLINE);
}

int SysBoxPic_ButtonAt(const SysBoxPicture& picture, i32 x, i32 y)
{
    // The first button whose half-open rectangle holds the point wins, and its index, not its
    // answer, is returned.
    for (size_t i = 0; i < picture.buttons.size(); ++i) {
        const SysRect& r = picture.buttons[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}
