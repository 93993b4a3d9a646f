/*
 * Tests for the book reader, which turns a text into numbered pages, each with a value, and draws
 * them into a text box. ParsedBook copies a string, adds the zero byte the reader appends and runs
 * Book_Parse on it, so the parse tests work without files. The parse tests check the page count,
 * each page's value, which line breaks become zero bytes or spaces, the hundred-page limit, and
 * that page starts stay inside every prefix of a text. The render tests draw every page of cut
 * texts into a panel, check that a missing file gives an empty book, and check that nothing is
 * leaked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/text.h"
#include "interface/book.h"
#include "tests/engine/loaderfixture.h"
#include "tests/engine/testfont.h"
#include "tools/bookwriter.h"
#include "tools/fontwriter.h"

namespace {

// A book over a copy of text, parsed as Book_Open would (the reader's
// zero byte after it).
struct ParsedBook {
    explicit ParsedBook(const std::string& text)
    {
        // Zeroing first leaves every field Book_Parse does not set, such as the font, null.
        std::memset(&book, 0, sizeof book);
        storage.assign(text.begin(), text.end());
        // The terminator lies past size, so string reads of the last page stop inside storage.
        storage.push_back(0);
        book.text = storage.data();
        book.size = static_cast<u32>(text.size());
        Book_Parse(&book);
    }
    std::string Rest(i32 page) const { return book.text + Book_PageStart(&book, page); }
    BookText book;
    std::vector<char> storage;
};

BookPage Page(int value, std::vector<BookItem> items = {})
{
    BookPage page;
    page.value = value;
    page.items = std::move(items);
    return page;
}

}   // namespace

struct ParseCase {
    const char* name;
    std::string text;
    u16 count;
    std::vector<u16> values;   // entries 0 .. count
};

TEST(BookParse, CountsPagesAndValuesOnlyFromTagsAfterALineBreak)
{
    // The writer's three pages have values 0, 2 and 4. Entry 0 belongs to the text before the
    // first page, which has no value, so it reads 0.
    std::string written = BookWriter_Text("Title", {Page(0), Page(2), Page(4)});
    // Only seven digits are read. For "00001234" that is "0000123", which gives 123.
    const ParseCase cases[] = {
        {"written text", written, 3, {0, 0, 2, 4}},
        {"a tag on the first line is text", ">PAGE\r\n>AT VALUE 7\r\n>B.\r\n", 0, {7}},
        {"a value before the first page fills entry 0", "T\r\n>AT VALUE 9\r\n>PAGE\r\n>B.", 1, {9, 0}},
        {"a tag mid-line is text", "T\r\nx>PAGE\r\n>B.", 0, {0}},
        {"no end tag", "T\r\n>PAGE\r\n>AT VALUE 3", 1, {0, 3}},
        {"value cut inside the tag", "T\r\n>PAGE\r\n>AT", 1, {0, 0}},
        {"value of more than seven digits", "T\r\n>PAGE\r\n>AT VALUE 00001234\r\n", 1, {0, 123}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBook parsed(c.text);
        EXPECT_EQ(parsed.book.pageCount, c.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(Book_PageValue(&parsed.book, static_cast<i32>(i)), c.values[i]) << i;
        // A page past the last one reads value 0.
        EXPECT_EQ(Book_PageValue(&parsed.book, c.count + 1), 0);
    }
}

TEST(BookParse, LineBreaksBecomeStringEndsAfterTagsAndSpacesInParagraphs)
{
    ParsedBook parsed("T\r\n>PAGE\r\n>TEXT\r\none\r\ntwo\rthree\t\x01\r\n>T.\r\n>P.\r\n>B.\r\nrest");
    ASSERT_EQ(parsed.book.pageCount, 1);
    // Line breaks after tags become zero bytes, while those inside a paragraph become spaces. The
    // tab and the 0x01 byte become spaces, and the lone \r is kept. After the >B. tag the text is
    // left untouched.
    const char expected[] = ">TEXT\0one two\rthree  \0>T.\0>P.\0>B.\r\nrest";
    std::string rest(parsed.book.text + Book_PageStart(&parsed.book, 1),
                     parsed.book.text + parsed.book.size);
    EXPECT_EQ(rest, std::string(expected, sizeof expected - 1));
    EXPECT_EQ(parsed.book.text[parsed.book.size], 0);
    // The title's line break became a space, and the break after >PAGE ended the string.
    EXPECT_EQ(std::string(parsed.book.text), "T >PAGE");
}

TEST(BookParse, KeepsAHundredPagesAndNoPageStartPassesTheText)
{
    std::vector<BookPage> pages;
    for (int i = 1; i <= 101; ++i)
        pages.push_back(Page(i));
    ParsedBook parsed(BookWriter_Text("Many", pages));
    // The writer wrote 101 pages, but only 100 are kept. The start of page 101 is the end of the
    // text.
    EXPECT_EQ(parsed.book.pageCount, 100);
    EXPECT_EQ(Book_PageValue(&parsed.book, 100), 100);
    EXPECT_EQ(Book_PageValue(&parsed.book, 101), 0);
    EXPECT_EQ(Book_PageStart(&parsed.book, 101), parsed.book.size);
    EXPECT_EQ(Book_PageStart(&parsed.book, 0), 0u);

    // Cut anywhere, the parse and the page starts stay inside the text.
    std::string text = BookWriter_Text("Cut", {Page(4, {BookWriter_Paragraph({"`Loud", "x"}, true)})});
    // Cuts run from the empty text up to the whole text, so tags and values are cut at every byte.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        ParsedBook part(text.substr(0, cut));
        for (i32 n = 0; n <= part.book.pageCount + 1; ++n)
            EXPECT_LE(Book_PageStart(&part.book, n), part.book.size);
    }
}

TEST(BookDropCapital, OnlyLettersAndDigitsNameAPicture)
{
    // In Latin-1, 0xC9 and 0xFF are letters. 0xD7 and 0xF7 are the times and division signs, and
    // 0xBF is the inverted question mark.
    const std::pair<u8, int> cases[] = {{'A', 1}, {'z', 1}, {'7', 1}, {0xC9, 1}, {0xFF, 1},
                                        {'.', 0}, {'\\', 0}, {' ', 0}, {0xD7, 0}, {0xF7, 0}, {0xBF, 0}};
    for (auto [c, allowed] : cases)
        EXPECT_EQ(Book_DropCapitalAllowed(c), allowed) << int(c);
}

class BookRenderTest : public LoaderTest {};

TEST_F(BookRenderTest, ATallPageAndAnyCutStayInsideThePanel)
{
    FontFile* font = Font_Load(Write("TEST.F32", FontWriter_Write(TestFont())).c_str());
    ASSERT_NE(font, nullptr);
    const i32 width = 60, height = 30;
    u16* panel = Draw_AllocBuffer(width, height, ERR_MEM_ALLOC);
    TextBox* box = Text_CreateBox(2, 2, 56, 26, 6, panel, width, 0x7FFF, 0);
    std::vector<std::string> lines(40, "word word word");
    std::string text = BookWriter_Text(
        "Tall", {Page(0, {BookWriter_Paragraph(lines), BookWriter_Paragraph({"`Lx", "y"}, true),
                          BookWriter_Paragraph({}), BookWriter_PictureItem("MAP"),
                          BookWriter_ExtractItem("LOG", 1)})});
    // Out-of-range pages 0 and count + 1 are drawn as well. Every cut must render without failing,
    // and at least one of them must leave ink on the panel.
    for (size_t cut = 0; cut <= text.size(); cut += 3) {
        ParsedBook part(text.substr(0, cut));
        part.book.font = font;
        for (i32 n = 0; n <= part.book.pageCount + 1; ++n)
            Book_RenderPage(&part.book, box, n);
    }
    bool inked = false;
    for (i32 i = 0; i < width * height; ++i)
        inked |= panel[i] != 0;
    EXPECT_TRUE(inked);
    Text_Free(box);
    Draw_FreeBuffer(&panel, ERR_MEM_FREE);
    Text_Free(font);
}

TEST_F(BookRenderTest, AnUnreadableTextGivesAnEmptyBook)
{
    // The file does not exist and no font is given, yet the book is still created.
    BookText* book = Book_Open((root + "/missing.eng").c_str(), nullptr);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->text, nullptr);
    EXPECT_EQ(book->pageCount, 0);
    EXPECT_EQ(std::string(book->path), root + "/missing.eng");
    // Rendering an empty book with a null box must not touch the box.
    Book_RenderPage(book, nullptr, 1);
    Book_Free(book);
    Book_Free(nullptr);
    EXPECT_EQ(LeakedBlocks(), 0);
}
