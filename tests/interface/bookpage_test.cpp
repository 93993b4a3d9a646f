// The office book pages drawn with the generated data set: the book font,
// the drop capitals, the book pictures, the logbook and the desk sketch.
#include <string>
#include <cstring>
#include <set>
#include <vector>

#include "engine/font.h"
#include "engine/text.h"
#include "interface/book.h"
#include "interface/savegamepicture.h"
#include "tests/interface/officefixture.h"
#include "tools/bookset.h"
#include "tools/bookwriter.h"
#include "tools/dataset.h"
#include "tools/iniwriter.h"

namespace {

enum : i32 { LEFT = 40, TOP = 20, WIDTH = 240, LINE = 16, INK = OFFICE_TEXT };

BookPage Page(int value, std::vector<BookItem> items)
{
    BookPage page;
    page.value = value;
    page.items = std::move(items);
    return page;
}

// The sepia tone of a 5-5-5 pixel, from its channels' top four bits.
u16 Sepia(u16 p)
{
    int s = (((p >> 11) & 15) + ((p >> 6) & 15) + ((p >> 1) & 15) + 59) / 3;
    return static_cast<u16>((s > 31 ? 31 : s) << 10 | (s - 3) << 5 | (s - 6));
}

}   // namespace

class BookPageTest : public OfficeProgram {
protected:
    // Opens a book text written into the program folder as the office's book.
    void OpenText(const std::string& text)
    {
        std::string host = DataSet_HostPath(Root(), "BOOK\\TEST.ENG");
        TestKit_WriteFile(host, text);
        OpenBook(host.c_str());
    }
    void OpenBook(const char* path)
    {
        Office_FreeBook();
        OfficeBook = Book_Open(path, FontBook);
        ASSERT_NE(OfficeBook, nullptr);
        OfficeBookPageCount = OfficeBook->pageCount;
    }
    void Draw(i32 page)
    {
        ClearPanel();
        OfficeBookPage = page;
        Office_DrawBookPage(OfficePageBox, page);
    }
    // Book text ink in the rows [y0, y1) of the page box, left of x or from x on.
    int InkLeftOf(i32 x, i32 y0, i32 y1) { return CountColour(LEFT, y0, x, y1, INK); }
    int InkFrom(i32 x, i32 y0, i32 y1) { return CountColour(x, y0, LEFT + WIDTH, y1, INK); }
    int PageMarkInk()
    {
        return CountColour(OfficePanelWidth - 40, OfficePanelHeight - 20, OfficePanelWidth,
                           OfficePanelHeight, INK);
    }
};

TEST_F(BookPageTest, DropCapitalIndentsThreeLinesAndMovesThePenDownThree)
{
    ASSERT_NE(FontBook, nullptr);
    OpenText(BookWriter_Text(
        "Drop", {Page(0, {BookWriter_Paragraph({"Long ago the merchants"}, true),
                          BookWriter_Paragraph({"Next paragraph starts at the left."})})}));
    Draw(1);
    EXPECT_TRUE(PanelShowsPicture("LETTRINE\\LETTREL.TGA", LEFT, TOP));
    // One short line beside the letter, nothing of the text under it ...
    EXPECT_GT(InkFrom(LEFT + 40, TOP, TOP + LINE), 0);
    EXPECT_EQ(InkLeftOf(LEFT + 40, TOP, TOP + 3 * LINE), 0);
    EXPECT_EQ(InkFrom(LEFT + 40, TOP + LINE, TOP + 3 * LINE), 0);
    // ... and the next paragraph three lines lower, from the box's left.
    EXPECT_GT(InkLeftOf(LEFT + 40, TOP + 3 * LINE, TOP + 4 * LINE), 0);

    // A long paragraph: three lines beside the letter, the rest full width.
    std::vector<std::string> lines(6, "the wind on the quarter and the island to larboard");
    OpenText(BookWriter_Text("Long", {Page(0, {BookWriter_Paragraph(lines, true)})}));
    Draw(1);
    for (i32 line = 0; line < 3; ++line)
        EXPECT_GT(InkFrom(LEFT + 40, TOP + line * LINE, TOP + (line + 1) * LINE), 0) << line;
    EXPECT_EQ(InkLeftOf(LEFT + 40, TOP, TOP + 3 * LINE), 0);
    EXPECT_GT(InkLeftOf(LEFT + 40, TOP + 3 * LINE, TOP + 4 * LINE), 0);
}

TEST_F(BookPageTest, GeneratedBriefingPagesShowPictureExtractAndShortPage)
{
    OpenBook(Book_BriefingPath(1, "BLU"));
    ASSERT_EQ(OfficeBook->pageCount, 5);
    OfficeDesk = 3;   // the briefing's, whose sketch page 2 finds

    // Page 1: the drop capital of "France", its paragraph's fourth line
    // full width, then the map centred on the line below.
    Draw(1);
    EXPECT_TRUE(PanelShowsPicture("LETTRINE\\LETTREF.TGA", LEFT, TOP));
    EXPECT_GT(InkLeftOf(LEFT + 40, TOP + 3 * LINE, TOP + 4 * LINE), 0);
    EXPECT_TRUE(PanelShowsPicture("BOOKPICS\\MAP.TGA", LEFT + (WIDTH - 160) / 2, TOP + 4 * LINE));

    // Page 3: the logbook's first extract: its ship picture, the title
    // centred on the next line, the body two lines lower with its "O".
    Draw(3);
    EXPECT_TRUE(PanelShowsPicture("BOOKPICS\\SHIP.TGA", LEFT + (WIDTH - 200) / 2, TOP));
    i32 titleTop = TOP + 80 + LINE;
    i32 first = OfficePanelWidth, last = -1;
    for (i32 y = titleTop; y < titleTop + LINE; ++y)
        for (i32 x = 0; x < OfficePanelWidth; ++x)
            if (PanelPixel(x, y) == INK) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, 0);
    EXPECT_NEAR(first + last, 2 * LEFT + WIDTH, 6);
    EXPECT_TRUE(PanelShowsPicture("LETTRINE\\LETTREO.TGA", LEFT, titleTop + 3 * LINE));

    // Page 4 (value 4, page 5 of value 5): its three lines.
    Draw(4);
    for (i32 line = 0; line < 3; ++line)
        EXPECT_GT(InkFrom(LEFT, TOP + line * LINE, TOP + (line + 1) * LINE), 0) << line;
    EXPECT_EQ(InkFrom(LEFT, TOP + 3 * LINE, TOP + 6 * LINE), 0);
    // Page 5 (value 5, nothing after it): drawn whole, its one line.
    Draw(5);
    EXPECT_GT(InkFrom(LEFT, TOP, TOP + LINE), 0);

    // "../.." below every page but the last.
    for (i32 page = 1; page <= 5; ++page) {
        Draw(page);
        EXPECT_EQ(PageMarkInk() > 0, page < 5) << page;
    }
    EXPECT_TRUE(TestKit_Boxes().empty());
}

TEST_F(BookPageTest, SketchPageShowsTheDeskSketchInSepiaOrTheBoxAndAnEmptyPicture)
{
    OpenBook(Book_BriefingPath(1, "BLU"));
    // The sketch sits below the page's two plain lines and their new line.
    const i32 x = LEFT + (WIDTH - i32(SKETCH_WIDTH)) / 2, y = TOP + 2 * LINE;
    std::vector<uint16_t> sketch = BookSet_Sketch();
    struct Case {
        i32 desk;
        bool found;
    } cases[] = {{3, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desk);
        OfficeDesk = c.desk;
        size_t boxes = TestKit_Boxes().size();
        Draw(2);
        int wrong = 0;
        std::set<u16> tones;
        for (i32 row = 0; row < SKETCH_HEIGHT; ++row)
            for (i32 col = 0; col < SKETCH_WIDTH; ++col) {
                u16 source = c.found && row < 96 ? sketch[size_t(row) * 200 + col] : 0;
                wrong += PanelPixel(x + col, y + row) != Sepia(source);
                tones.insert(PanelPixel(x + col, y + row));
            }
        EXPECT_EQ(wrong, 0);
        // The sketch shows as a drawing: eight sepia tones or more.
        EXPECT_GE(tones.size(), c.found ? 8u : 1u);
        EXPECT_EQ(Sepia(0), 0x4E0D);
        std::vector<std::string> shown = TestKit_Boxes();
        ASSERT_EQ(shown.size(), boxes + (c.found ? 0 : 1));
        if (!c.found) {
            EXPECT_EQ(shown.back(), "|Y a eut une couille pendant le chargement!");
        }
    }
}

TEST_F(BookPageTest, PathsFromTheBookListAndDropCapitalsOtherThanLettersDrawNothing)
{
    // BOOK.CRK with refused names beside the generated ones.
    IniDocument crk = {
        {"GRAPHS",
         {{"MAP", "BOOKPICS\\MAP.TGA"}, {"UP1", "..\\DATA\\BOOKPICS\\MAP.TGA"},
          {"ABS", "\\BOOKPICS\\MAP.TGA"}, {"SLA", "/BOOKPICS/MAP.TGA"}, {"DRV", "C:BOOKPICS\\MAP.TGA"}}},
        {"MISSIONS",
         {{"LOG", "LOGBOOK.TXT"}, {"BAD", "..\\BOOK\\LOGBOOK.TXT"}, {"XAB", "\\BOOK\\LOGBOOK.TXT"},
          {"XSL", "/BOOK/LOGBOOK.TXT"}, {"XDR", "C:LOGBOOK.TXT"}}}};
    ASSERT_TRUE(IniWriter_Write(Root(), "DATA\\CRK\\BOOK.CRK", crk));
    struct Case {
        const char* name;
        BookItem item;
        bool drawn;         // the map, the ship or the drop capital's picture
        const char* refused;   // the value reported, or null
    };
    const Case cases[] = {
        {"picture", BookWriter_PictureItem("MAP"), true, nullptr},
        {"parent folder", BookWriter_PictureItem("UP1"), false, "..\\DATA\\BOOKPICS\\MAP.TGA"},
        {"leading backslash", BookWriter_PictureItem("ABS"), false, "\\BOOKPICS\\MAP.TGA"},
        {"leading slash", BookWriter_PictureItem("SLA"), false, "/BOOKPICS/MAP.TGA"},
        {"drive", BookWriter_PictureItem("DRV"), false, "C:BOOKPICS\\MAP.TGA"},
        {"extract from a parent folder", BookWriter_ExtractItem("BAD", 1), false,
         "..\\BOOK\\LOGBOOK.TXT"},
        {"extract behind a backslash", BookWriter_ExtractItem("XAB", 1), false,
         "\\BOOK\\LOGBOOK.TXT"},
        {"extract behind a slash", BookWriter_ExtractItem("XSL", 1), false, "/BOOK/LOGBOOK.TXT"},
        {"extract on a drive", BookWriter_ExtractItem("XDR", 1), false, "C:LOGBOOK.TXT"},
        {"drop capital letter", BookWriter_Paragraph({"Lead"}, true), true, nullptr},
        {"drop capital point", BookWriter_Paragraph({".lead"}, true), false, nullptr},
        {"drop capital backslash", BookWriter_Paragraph({"\\lead"}, true), false, nullptr},
        {"drop capital times sign", BookWriter_Paragraph({"\xD7lead"}, true), false, nullptr},
        {"empty paragraph", BookWriter_Paragraph({}), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText(BookWriter_Text("Paths", {Page(0, {c.item})}));
        size_t boxes = TestKit_Boxes().size();
        Draw(1);
        std::vector<std::string> shown = TestKit_Boxes();
        ASSERT_EQ(shown.size(), boxes + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_NE(shown.back().find(std::string("(") + c.refused + ")"), std::string::npos)
                << shown.back();
        }
        if (c.item.kind == BookItem::Picture) {
            EXPECT_EQ(PanelShowsPicture("BOOKPICS\\MAP.TGA", LEFT + 40, TOP), c.drawn);
        } else if (c.item.kind == BookItem::Extract || c.item.lines.empty()) {
            EXPECT_EQ(CountColour(0, 0, OfficePanelWidth, OfficePanelHeight - 20, 0), 
                      OfficePanelWidth * (OfficePanelHeight - 20));
        } else {
            EXPECT_EQ(PanelShowsPicture("LETTRINE\\LETTREL.TGA", LEFT, TOP), c.drawn);
            // The text keeps its indent either way.
            EXPECT_GT(InkFrom(LEFT + 40, TOP, TOP + LINE), 0);
            EXPECT_EQ(InkLeftOf(LEFT + 40, TOP, TOP + LINE), 0);
        }
    }
}

// A page of value 4 before one of value 5 shows three lines of six.
TEST_F(BookPageTest, AValueFourPageBeforeAValueFiveShowsThreeOfItsSixLines)
{
    std::vector<std::string> six;
    for (int k = 1; k <= 6; ++k)
        six.push_back("Line " + std::to_string(k) + " of the orders.");
    OpenText(BookWriter_Text("Short", {Page(0, {BookWriter_Paragraph({"First."})}),
                                       Page(2, {BookWriter_Paragraph({"Second."})}),
                                       Page(0, {BookWriter_Paragraph({"Third."})}),
                                       Page(4, {BookWriter_Paragraph(six)}),
                                       Page(5, {BookWriter_Paragraph({"Last."})})}));
    Draw(4);
    for (i32 line = 0; line < 3; ++line)
        EXPECT_GT(InkFrom(LEFT, TOP + line * LINE, TOP + (line + 1) * LINE), 0) << line;
    EXPECT_EQ(InkFrom(LEFT, TOP + 3 * LINE, TOP + 6 * LINE), 0);
}
