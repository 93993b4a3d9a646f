// A font of plain blocks for measuring text by its pixels: every glyph of
// codes 32 to 127 fills its whole width and the 4 rows, except the space
// (3 blank columns) and a few glyphs with their own shape or width.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/font.h"
#include "engine/text.h"
#include "tools/fontwriter.h"

enum { TEST_FONT_HEIGHT = 4, TEST_LETTER = 4, TEST_SPACE = 3 };

inline FontWriterFont TestFont(bool wideRows = true)
{
    FontWriterFont font;
    font.wideRows = wideRows;
    font.height = TEST_FONT_HEIGHT;
    font.firstCode = 32;
    for (int code = 32; code <= 127; ++code) {
        FontWriterGlyph glyph;
        glyph.width = TEST_LETTER;
        if (code == ' ')
            glyph.width = TEST_SPACE;
        else if (code == 'i' || code == '|')
            glyph.width = 1;
        else if (code == 'W')
            glyph.width = 10;
        uint32_t full = glyph.width >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> glyph.width);
        glyph.rows.assign(TEST_FONT_HEIGHT, code == ' ' ? 0 : full);
        if (code == '#')   // a diagonal: pixel i set in row i
            glyph.rows = {0x80000000u, 0x40000000u, 0x20000000u, 0x10000000u};
        if (code == '%') {   // the two outermost pixels of a row
            glyph.width = 32;
            glyph.rows.assign(TEST_FONT_HEIGHT, wideRows ? 0x80000001u : 0x81000000u);
        }
        font.glyphs.push_back(glyph);
    }
    return font;
}

// A registered 16-bit buffer with a guard band behind it that drawing must
// never reach.
struct TestBuffer {
    int width, height;
    std::vector<u16> pixels;
    enum { GUARD = 256 };

    TestBuffer(int w, int h, bool registered = true) : width(w), height(h), pixels(w * h + GUARD, 0)
    {
        if (registered)
            Draw_RegisterBuffer(pixels.data(), width, height);
    }
    ~TestBuffer() { Draw_ForgetBuffer(pixels.data()); }
    u16* data() { return pixels.data(); }
    u16 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool GuardUntouched() const
    {
        for (int i = 0; i < GUARD; ++i)
            if (pixels[static_cast<size_t>(width) * height + i] != 0)
                return false;
        return true;
    }
    // "start-end" of every run of the colour on row y, e.g. "2-9 13-20".
    std::string Runs(int y, u16 colour) const
    {
        std::string out;
        for (int x = 0; x < width; ++x) {
            if (At(x, y) != colour || (x > 0 && At(x - 1, y) == colour))
                continue;
            int end = x;
            while (end + 1 < width && At(end + 1, y) == colour)
                ++end;
            out += (out.empty() ? "" : " ") + std::to_string(x) + "-" + std::to_string(end);
        }
        return out;
    }
};
