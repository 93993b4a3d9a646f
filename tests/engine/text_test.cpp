/*
 * Checks font loading, text measuring and text drawing against TestFont, whose glyphs are mostly 4
 * pixels wide and 4 rows tall, so expected pixel runs can be worked out by hand. Each test
 * serialises the font with FontWriter_Write, writes it through the LoaderTest fixture and loads it
 * with Font_Load. Results are read back from TestBuffer pixel runs, from the fixture's error codes
 * and from its count of live blocks. TextTest keeps every font it loads and frees them in
 * TearDown, so a test's leak check still counts its font as one block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/text.h"
#include "tests/engine/loaderfixture.h"
#include "tests/engine/testfont.h"
#include "tools/fontwriter.h"
#include "tools/tgawriter.h"

// The only colour drawn. On a zeroed TestBuffer, Runs(y, Ink) therefore finds exactly the pixels
// that drawing set.
static const u16 Ink = 0x7FFF;

class TextTest : public LoaderTest {
protected:
    // Writes the bytes under name and loads them. Only a non-null font is remembered, so TearDown
    // never frees a refused load.
    FontFile* LoadFont(const Bytes& file, const std::string& name = "TEST.F32")
    {
        FontFile* font = Font_Load(Write(name, file).c_str());
        if (font)
            loaded.push_back(font);
        return font;
    }
    void TearDown() override
    {
        for (FontFile* font : loaded)
            Text_Free(font);
        LoaderTest::TearDown();
    }
    std::vector<FontFile*> loaded;
};

// One variant of the font file: wideRows chooses 32-pixel or 8-pixel rows in TestFont, magic
// overwrites the file's first four bytes, and format is the value Font_Load must record for it.
struct FormatCase {
    const char* name;
    bool wideRows;
    const char* magic;
    u8 format;
    int farPixel;   // the rightmost pixel of a row, 31 or 7
};

// The lower-case magic case shows that the magic is matched without regard to case.
TEST_F(TextTest, LoaderPatchesTheFlagAndOffsetsAndGlyphsKeepTheirBitOrder)
{
    const FormatCase cases[] = {
        {"32-pixel rows", true, "FN32", FONT_FORMAT_32, 31},
        {"magic in lower case", true, "fn32", FONT_FORMAT_32, 31},
        {"8-pixel rows", false, "FNT8", FONT_FORMAT_8, 7},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = FontWriter_Write(TestFont(c.wideRows));
        std::memcpy(file.data(), c.magic, 4);
        // The widths start after a 20-byte header, one byte per code from 32 to 127, so the rows
        // start 96 bytes later, at 116.
        const u32 widths = 20, rows = 20 + 96;
        // The offsets are stored big-endian; a 32-bit row little-endian.
        EXPECT_EQ((std::vector<u8>{file[14], file[15], file[18], file[19]}),
                  (std::vector<u8>{0, widths, 0, rows}));
        if (c.wideRows) {
            // Each glyph takes 4 rows of 4 bytes. '%' is code 37, the sixth glyph, so its rows
            // start at 116 + 5 * 16 = 196. 0x80000001 stored low byte first reads 01 00 00 80.
            size_t percent = rows + ('%' - 32) * TEST_FONT_HEIGHT * 4;
            EXPECT_EQ((std::vector<u8>(file.begin() + percent, file.begin() + percent + 4)),
                      (std::vector<u8>{0x01, 0x00, 0x00, 0x80}));
        }
        FontFile* font = LoadFont(file);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->format, c.format);
        EXPECT_EQ(font->widthsOffset, widths);
        EXPECT_EQ(font->rowsOffset, rows);
        EXPECT_EQ(font->height, TEST_FONT_HEIGHT);

        TestBuffer buffer(40, 8);
        // '%' is 32 pixels wide with only its first and last bits set. The leftmost bit lands at
        // column 0 and the rightmost at column 31, or at column 7 when rows hold 8 pixels.
        Text_DrawTo(font, "%", buffer.data(), 0, 0, 40, 0, Ink);
        EXPECT_EQ(buffer.Runs(0, Ink), "0-0 " + std::to_string(c.farPixel) + "-" +
                                           std::to_string(c.farPixel));
        // '#' has pixel i set on row i, so each row must be a one-pixel run at its own column. A
        // reversed bit order would mirror the diagonal.
        Text_DrawTo(font, "#", buffer.data(), 0, 4, 40, 0, Ink);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(buffer.Runs(4 + row, Ink), std::to_string(row) + "-" + std::to_string(row));
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(TextTest, ShortFilesAreRefusedAndGlyphsBeyondTheFileDrawAndMeasureNothing)
{
    Bytes whole = FontWriter_Write(TestFont());
    // Twelve bytes stop short of the offsets at bytes 14 to 19. The file is refused with one code
    // and nothing stays allocated.
    EXPECT_EQ(LoadFont(Bytes(whole.begin(), whole.begin() + 12)), nullptr);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_FONT_FILE});
    EXPECT_EQ(LeakedBlocks(), 0);

    // The rows end after the glyph of 'a': 'b' and later codes are not there.
    size_t end = 20 + 96 + ('b' - 32) * TEST_FONT_HEIGHT * 4;
    // 'b' is code 98, the 67th glyph, so end = 116 + 66 * 16 = 1172. 'a' is whole and every later
    // glyph lies past the end.
    FontFile* font = LoadFont(Bytes(whole.begin(), whole.begin() + end));
    ASSERT_NE(font, nullptr);
    // Only 'a' counts toward the width. Code 200 is above the last code, 127, and measures 0.
    EXPECT_EQ(Text_Width(font, "ab"), TEST_LETTER);
    EXPECT_EQ(Text_Width(font, "\xC8"), 0);
    TestBuffer buffer(16, 4);
    // From x = 1, 'b' and code 255 leave nothing, so only 'a' appears, at columns 1 to 4.
    Text_DrawTo(font, "ba\xFF", buffer.data(), 1, 0, 16, 0, Ink);
    EXPECT_EQ(buffer.Runs(0, Ink), "1-4");
}

// A string, the width Text_Width must give for it, and the runs Text_DrawTo must leave when it is
// drawn at x = 2 on row 0.
struct StringCase {
    const char* name;
    std::string text;
    int width;
    std::string runs;   // drawn at x = 2
};

TEST_F(TextTest, TabCodesAndSkippedBytesInMeasuringAndDrawing)
{
    FontFile* font = LoadFont(FontWriter_Write(TestFont()));
    ASSERT_NE(font, nullptr);
    // After byte 0xA7, 'T' or 't' and three digits move the pen that many pixels from the start of
    // the text. In the first case 'b' lands at 2 + 50 = 52, even though 'a' came first. Any other
    // byte after 0xA7 is skipped along with it.
    const StringCase cases[] = {
        {"tab code 050", "a\xA7T050b", 50 + TEST_LETTER, "2-5 52-55"},
        {"lower-case tab", "a\xA7t010b", 10 + TEST_LETTER, "2-5 12-15"},
        {"0xA7 and another byte vanish", "a\xA7xb", 2 * TEST_LETTER, "2-9"},
        {"tab code cut by the end", "a\xA7T05", TEST_LETTER, "2-5"},
        {"0xA7 as the last byte", "a\xA7", TEST_LETTER, "2-5"},
        {"codes below the first", "\x01\x1F" "a", TEST_LETTER, "2-5"},
        {"empty", "", 0, ""},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBuffer buffer(64, 4);
        EXPECT_EQ(Text_Width(font, c.text.c_str()), c.width);
        Text_DrawTo(font, c.text.c_str(), buffer.data(), 2, 0, 64, 0, Ink);
        EXPECT_EQ(buffer.Runs(0, Ink), c.runs);
    }
    // The spacing of the text state counts after every glyph.
    TextSpacing = 2;
    // Each glyph adds 4 pixels and then 2 of spacing, the last glyph included: 4 + 2 + 4 + 2 = 12.
    EXPECT_EQ(Text_Width(font, "ab"), 2 * TEST_LETTER + 4);
    // TextSpacing is shared state, so it is put back for later tests.
    TextSpacing = 0;
}

enum BoxOperation { JUSTIFY, JUSTIFY_LINES, FLOW, CENTRE };

// rows maps the top row of each line of glyphs to its expected runs. penX and penY give where the
// box's pen must stand after the call.
struct BoxCase {
    const char* name;
    BoxOperation operation;
    int width, margin;
    std::string text;
    int maxLines;
    std::map<int, std::string> rows;   // glyph top row -> runs
    int next;                          // offset returned, -1 for null
    // A penX of -1 leaves the pen's column unchecked.
    int penX, penY;
};

static std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Boxes at left 2, top 0, line height 5, in a 128 x 20 buffer.
TEST_F(TextTest, BoxLayoutEdgeCases)
{
    FontFile* font = LoadFont(FontWriter_Write(TestFont()));
    ASSERT_NE(font, nullptr);
    // Justified: 'aa bb cc' needs 8 + 3 + 8 + 3 + 8 = 30 pixels and ' dd' would make 41, so the 16
    // spare pixels of a 40-pixel box go 8 to each gap, putting cc at 34 to 41. A single line keeps
    // its 3-pixel spaces, so the pen stops at 2 + 8 + 3 + 8 = 21. A 300-character word goes as 255
    // then 45 characters: the first piece is cut at the buffer edge and the second covers columns
    // 2 to 46.
    const BoxCase cases[] = {
        {"one-line paragraph stays unjustified", JUSTIFY, 40, 0, "ab cd", 0,
         {{0, "2-9 13-20"}, {5, ""}}, -1, 21, 0},
        {"three words end exactly at the right edge", JUSTIFY, 40, 0, "aa bb cc dd", 0,
         {{0, "2-9 18-25 34-41"}, {5, "2-9"}}, -1, 10, 5},
        {"the margin's remainder lands before the last word", JUSTIFY, 40, 3, "aa bb cc dd", 0,
         {{0, "2-9 16-23 34-41"}, {5, "2-9"}}, -1, 10, 5},
        {"\\r lines are not justified", JUSTIFY, 40, 0, "aa bb\rcc\r\rdd", 0,
         {{0, "2-9 13-20"}, {5, "2-9"}, {10, ""}, {15, "2-9"}}, -1, 10, 15},
        {"3 of 5 lines", JUSTIFY_LINES, 40, 0, "aa\rbb\rcc\rdd\ree", 3,
         {{0, "2-9"}, {5, "2-9"}, {10, "2-9"}, {15, ""}}, 9, 2, 15},
        {"3 lines ending at the limit", JUSTIFY_LINES, 40, 0, "aa\rbb\rcc\r", 3,
         {{0, "2-9"}, {5, "2-9"}, {10, "2-9"}, {15, ""}}, 9, 2, 15},
        {"3 lines asked, 2 there", JUSTIFY_LINES, 40, 0, "aa\rbb", 3,
         {{0, "2-9"}, {5, "2-9"}, {10, ""}}, -1, 10, 5},
        {"a word that fits but for its separator takes it along", JUSTIFY, 9, 0, "aa bb", 0,
         {{0, "2-9"}, {5, "2-9"}, {10, ""}}, -1, 10, 5},
        {"a word wider than the box is cut", JUSTIFY, 10, 0, "abcdef", 0,
         {{0, "2-9"}, {5, "2-9"}, {10, "2-9"}}, -1, 10, 10},
        {"a box narrower than one character", JUSTIFY, 2, 0, "abc", 0,
         {{0, "2-5"}, {5, "2-5"}, {10, "2-5"}}, -1, 2, 15},
        {"a candidate over 255 characters ends its line", JUSTIFY, 1000, 0,
         Repeat("i ", 199) + "i", 0, {{0, "2-2 9-9 16-16 ..."}, {5, "2-2 6-6 10-10 ..."}, {10, ""}}, -1, -1, 5},
        {"a word over 255 characters goes in pieces", JUSTIFY, 1000, 0, Repeat("i", 300), 0,
         {{0, "2-127"}, {5, "2-46"}, {10, ""}}, -1, 47, 5},
        {"word wrap", FLOW, 20, 0, "aa bb cc", 0, {{0, "2-9"}, {5, "2-9"}, {10, "2-9"}}, -1, 13,
         10},
        {"a first word too wide wraps at once", FLOW, 5, 0, "aaa", 0, {{0, ""}, {5, "2-13"}}, -1,
         17, 5},
        {"a word over 58 characters goes in pieces", FLOW, 100, 0, Repeat("i", 70), 0,
         {{0, "2-71"}}, -1, 75, 0},
        {"centred", CENTRE, 20, 0, "ab", 0, {{0, "8-15"}}, -1, 2, 5},
        {"centred and wider than the box", CENTRE, 19, 0, "aaaaaaaa", 0, {{0, "0-26"}}, -1, 2, 5},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBuffer buffer(128, 20);
        TextBox* box = Text_CreateBox(2, 0, c.width, 20, 5, buffer.data(), 128, Ink, c.margin);
        ASSERT_NE(box, nullptr);
        const char* next = nullptr;
        // In flow layout the pen ends one 3-pixel space after the last word. 'aaa' is 12 pixels,
        // too wide for a 5-pixel box, so it goes straight to the second line with the pen at 2 +
        // 12 + 3 = 17. Centring puts 'ab' at 2 + (20 - 8) / 2 = 8 and ends the line, so penY
        // becomes 5.
        switch (c.operation) {
        case JUSTIFY: Text_JustifyBox(font, box, c.text.c_str()); break;
        // With a limit of 3, the returned pointer is where the fourth line would start, offset 9.
        // This holds even when offset 9 is the end of the text. Only a text that runs out first
        // gives null.
        case JUSTIFY_LINES: next = Text_JustifyBoxLines(font, box, c.text.c_str(), c.maxLines); break;
        case FLOW: Text_FlowBox(font, box, c.text.c_str()); break;
        case CENTRE: Text_CentreLine(font, box, c.text.c_str()); break;
        }
        // Runs ending in " ..." give only the start of the row.
        for (const auto& [y, runs] : c.rows) {
            std::string actual = buffer.Runs(y, Ink);
            size_t dots = runs.find(" ...");
            if (dots != std::string::npos)
                actual = actual.substr(0, dots);
            EXPECT_EQ(actual, runs.substr(0, dots)) << "row " << y;
        }
        // The returned pointer becomes an offset from the start of the text, with -1 standing for
        // null.
        EXPECT_EQ(next ? static_cast<int>(next - c.text.c_str()) : -1, c.next);
        if (c.penX >= 0) {
            EXPECT_EQ(box->penX, c.penX);
        }
        EXPECT_EQ(box->penY, c.penY);
        // Layout never writes past the buffer's last pixel, even for a 1000-pixel box.
        EXPECT_TRUE(buffer.GuardUntouched());
        Text_Free(box);
    }
    // Every box was freed, so only the font, freed in TearDown, is left.
    EXPECT_EQ(LeakedBlocks(), 1);   // the font
}

TEST_F(TextTest, GlyphPixelsStayInsideTheBufferTheyAreDrawnInto)
{
    FontFile* font = LoadFont(FontWriter_Write(TestFont()));
    ASSERT_NE(font, nullptr);
    {
        // Right and bottom edges: nothing wraps into the next row or runs past the end.
        TestBuffer buffer(16, 8);
        // Five glyphs from x = 10 would reach column 29, and rows 6 to 9 would pass the 8-row
        // buffer. Only columns 10 to 15 of rows 6 and 7 may be set.
        Text_DrawTo(font, "aaaaa", buffer.data(), 10, 6, 16, 0, Ink);
        EXPECT_EQ(buffer.Runs(6, Ink), "10-15");
        EXPECT_EQ(buffer.Runs(7, Ink), "10-15");
        EXPECT_TRUE(buffer.GuardUntouched());
        // Left and top edges.
        Text_DrawTo(font, "aa", buffer.data(), -2, -2, 16, 0, Ink);
        // Drawn from (-2, -2), the glyphs cover columns -2 to 5 and rows -2 to 1. Rows 0 and 1
        // keep columns 0 to 5, and row 2 stays clear.
        EXPECT_EQ(buffer.Runs(0, Ink), "0-5");
        EXPECT_EQ(buffer.Runs(2, Ink), "");
        // A pointer inside a registered buffer has the rows that remain below it.
        TestBuffer lower(16, 8);
        // The pointer starts at row 4 of an 8-row registered buffer, so 4 rows remain. y = 3 puts
        // the glyph's first row on the buffer's row 7, and the other three rows are dropped.
        Text_DrawTo(font, "a", lower.data() + 4 * 16, 0, 3, 16, 0, Ink);
        EXPECT_EQ(lower.Runs(7, Ink), "0-3");
        EXPECT_TRUE(lower.GuardUntouched());
    }
    // A buffer nobody registered has no known height: only the pitch clips.
    TestBuffer unknown(16, 8, false);
    Text_DrawTo(font, "aaaaa", unknown.data(), 10, 6, 16, 0, Ink);
    // Row 8 lies in the guard band that TestBuffer appends, so this overflow stays inside the
    // vector.
    const u16* below = unknown.data() + 8 * 16;
    EXPECT_EQ(below[9], 0);
    EXPECT_EQ(below[10], Ink);
    EXPECT_EQ(below[16], 0);   // the wrapped part of row 8
}

TEST_F(TextTest, PicturesSitCentredOnTheirOwnLines)
{
    FontFile* font = LoadFont(FontWriter_Write(TestFont()));
    ASSERT_NE(font, nullptr);
    TestBuffer buffer(32, 12);
    TextBox* box = Text_CreateBox(2, 0, 20, 12, 5, buffer.data(), 32, Ink, 0);
    ASSERT_NE(box, nullptr);
    Text_FlowBox(font, box, "aa");
    const u16 picture[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The pen sits after 'aa', so the picture starts a fresh line. It covers rows 5 and 6, ending
    // with pixel value 8 at (13, 6). The pen then moves to row 7 at the left edge.
    Text_BoxPicture(box, picture, 4, 2);
    // A new line first, then x = left + (20 - 4) / 2.
    EXPECT_EQ(buffer.At(10, 5), 1);
    EXPECT_EQ(buffer.At(13, 6), 8);
    EXPECT_EQ(buffer.At(9, 5), 0);
    EXPECT_EQ(box->penY, 7);
    EXPECT_EQ(box->penX, 2);
    Text_Free(box);
}

// A picture of the data directory, placed like Text_BoxPicture and freed;
// one that is not of 16-bit pixels, or missing, draws nothing.
TEST_F(TextTest, BoxPictureFilesAreLoadedCentredAndFreed)
{
    // Configuration is set up before the data-directory pictures are looked up, and freed at the
    // end.
    ASSERT_EQ(Config_Init(), 1);
    // Builds a 4 by 2 picture whose pixel i holds i + 1, stored top-down. At 16 bits each pixel is
    // a word with a zero high byte; at 8 bits it is an index into a 256-entry map.
    auto picture = [](int bits) {
        TgaPicture tga;
        tga.width = 4;
        tga.height = 2;
        tga.bitsPerPixel = bits;
        for (int i = 0; i < 8; ++i) {
            tga.pixels.push_back(static_cast<u8>(i + 1));
            if (bits == 16)
                tga.pixels.push_back(0);
        }
        if (bits == 8)
            tga.colourMap.assign(256, 0x102030);
        TgaLayout layout;
        layout.topDown = true;
        return TgaWriter_Write(tga, bits == 16 ? TGA_WRITE_TRUE_COLOUR : TGA_WRITE_COLOUR_MAPPED,
                               layout);
    };
    Write("DATA\\PIC16.TGA", picture(16));
    Write("DATA\\PIC8.TGA", picture(8));
    FontFile* font = LoadFont(FontWriter_Write(TestFont()));
    ASSERT_NE(font, nullptr);
    TestBuffer buffer(32, 16);
    TextBox* box = Text_CreateBox(2, 0, 20, 16, 5, buffer.data(), 32, Ink, 0);
    ASSERT_NE(box, nullptr);
    // Counted after the box exists, so the check at the end shows that each picture loaded here
    // was freed, whether drawn or refused.
    i32 live = OurMem_LiveBlocks();
    Text_FlowBox(font, box, "aa");
    Text_BoxPictureFile(box, "PIC16.TGA");
    EXPECT_EQ(buffer.At(10, 5), 1);   // a new line, then x = 2 + (20 - 4) / 2
    EXPECT_EQ(buffer.At(13, 6), 8);
    EXPECT_EQ(buffer.At(9, 5), 0);
    EXPECT_EQ(box->penY, 7);
    EXPECT_TRUE(Codes().empty());

    // The 8-bit picture raises one code and a box text naming the file. The missing file adds no
    // code. Neither moves the pen or draws, so rows 7 and 8 hold no pixel of value 1.
    Text_BoxPictureFile(box, "PIC8.TGA");
    Text_BoxPictureFile(box, "GONE.TGA");
    EXPECT_EQ(box->penY, 7);
    EXPECT_EQ(buffer.Runs(7, 1) + buffer.Runs(8, 1), "");
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_PICTURE_NOT_16BIT});   // a missing picture is silent
    EXPECT_NE(TestKit_BoxText(0).find("PIC8.TGA"), std::string::npos);
    EXPECT_EQ(OurMem_LiveBlocks(), live);
    EXPECT_TRUE(buffer.GuardUntouched());
    Text_Free(box);
    Config_Free();
}
