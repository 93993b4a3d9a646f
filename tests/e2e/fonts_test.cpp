#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/fontset.h"

// The first and last rows of a glyph that hold a pixel.
static std::pair<int, int> InkedRows(const FontWriterFont& font, int code)
{
    const FontWriterGlyph& glyph = font.glyphs[static_cast<size_t>(code - font.firstCode)];
    int first = -1, last = -1;
    for (int row = 0; row < static_cast<int>(glyph.rows.size()); ++row)
        if (glyph.rows[row]) {
            first = first < 0 ? row : first;
            last = row;
        }
    return {first, last};
}

// Letters stand on one line; g, j, p, q and y reach below it by the rows
// the style leaves under the letters, at most two, and keep the height of
// the other small letters above it.
TEST(GeneratedFonts, DescendersReachBelowTheLine)
{
    for (const FontSetStyle& style : FontSetStyles) {
        SCOPED_TRACE(style.name);
        FontWriterFont font = FontSet_Font(style);
        int line = style.bodyTop + 6;
        int descent = std::min(2, style.height - style.bodyTop - 7);
        ASSERT_GE(descent, 1);
        auto [xTop, xBottom] = InkedRows(font, 'x');
        for (int code : {int('a'), int('n'), int('x'), int('H'), 0xE9})
            EXPECT_EQ(InkedRows(font, code).second, line) << char(code);
        for (int code : {int('g'), int('j'), int('p'), int('q'), int('y'), 0xFD, 0xFF}) {
            auto [top, bottom] = InkedRows(font, code);
            EXPECT_EQ(bottom, line + descent) << code;
            if (code != 'j' && code < 128) {
                EXPECT_EQ(top, xTop) << char(code);
            }
        }
        EXPECT_EQ(xBottom, line);
    }
}

// The comma is a square dot on the line with a tail under it that hangs
// down to the left, not a stroke stepping one pixel a row like a slash.
TEST(GeneratedFonts, TheCommaIsADotOnTheLineWithItsTailBelow)
{
    for (const FontSetStyle& style : FontSetStyles) {
        SCOPED_TRACE(style.name);
        FontWriterFont font = FontSet_Font(style);
        const FontWriterGlyph& comma = font.glyphs[static_cast<size_t>(',' - font.firstCode)];
        auto row = [&](int r) { return r < static_cast<int>(comma.rows.size()) ? comma.rows[r] : 0u; };
        int line = style.bodyTop + 6;
        int descent = std::min(2, style.height - style.bodyTop - 7);
        for (int r = 0; r < line - 1; ++r)
            EXPECT_EQ(row(r), 0u) << "ink above the dot, row " << r;
        EXPECT_EQ(row(line - 1), row(line)) << "the dot is not square";
        EXPECT_GE(__builtin_popcount(row(line)), 2) << "the dot is one pixel wide";
        EXPECT_NE(row(line + 1), 0u) << "no tail below the line";
        uint32_t lowest = row(line + descent);
        ASSERT_NE(lowest, 0u) << "the tail stops short of the lowest row";
        EXPECT_LE(__builtin_clz(lowest), __builtin_clz(row(line))) << "the tail does not hang to the left";
    }
}

static std::string FreshCopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

static std::vector<std::string> BoxesOfARun(const std::string& dir)
{
    std::string boxes = dir + "/boxes.txt";
    EXPECT_EQ(TestKit_RunGame("--headless --root " + dir + " --until 1000 --boxes " + boxes), 0);
    EXPECT_TRUE(std::filesystem::exists(boxes));
    return TestKit_ReadLines(boxes);
}

TEST(EndToEndFonts, StartsWithTheFiveFontsLoadedAndAnEmptyBoxLog)
{
    std::string dir = FreshCopyOfGameData("e2e_fonts");
    for (const FontSetStyle& style : FontSetStyles)
        EXPECT_TRUE(std::filesystem::exists(dir + "/DATA/" + style.name)) << style.name;
    EXPECT_EQ(BoxesOfARun(dir), std::vector<std::string>{});
}

// Each font is read at start-up: without it, its file is the one report.
TEST(EndToEndFonts, EachMissingFontIsReportedByName)
{
    for (const FontSetStyle& style : FontSetStyles) {
        SCOPED_TRACE(style.name);
        std::string dir = FreshCopyOfGameData(std::string("e2e_no_") + style.name);
        ASSERT_TRUE(std::filesystem::remove(dir + "/DATA/" + style.name));
        std::vector<std::string> boxes = BoxesOfARun(dir);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(style.name), std::string::npos) << boxes[0];
    }
}
