/*
 * Turns book structures into the book's text and picture formats. BookWriter_Text frames each page
 * in tags and hands each item to ItemText, which writes a paragraph, picture or extract reference.
 * BookWriter_Extracts writes logbook records and BookWriter_Picture a fixed-size pixel block.
 * Every text line ends with CR LF.
 */
#include "tools/bookwriter.h"

#include <cstdio>

static const char* const Eol = "\r\n";

BookItem BookWriter_Paragraph(std::vector<std::string> lines, bool dropCapital)
{
    BookItem item;
    item.lines = std::move(lines);
    item.dropCapital = dropCapital;
    return item;
}

BookItem BookWriter_PictureItem(const std::string& key)
{
    BookItem item;
    item.kind = BookItem::Picture;
    item.key = key;
    return item;
}

BookItem BookWriter_ExtractItem(const std::string& key, int number)
{
    BookItem item;
    item.kind = BookItem::Extract;
    item.key = key;
    item.number = number;
    return item;
}

static std::string ItemText(const BookItem& item)
{
    if (item.kind == BookItem::Picture)
        return ">IMG " + item.key + Eol;
    if (item.kind == BookItem::Extract) {
        char number[8];
        // The number is cut to three digits and zero-padded. For example, 7 gives "007" and 1234
        // gives "234".
        std::snprintf(number, sizeof number, "%03d", item.number % 1000);
        return ">MISSION " + item.key + " " + number + Eol;
    }
    std::string text = std::string(">TEXT") + Eol;
    // A drop-capital paragraph ends with its own line break (a lone CR), so
    // the next paragraph starts on a line of its own.
    for (size_t i = 0; i < item.lines.size(); ++i)
        text += (i == 0 && item.dropCapital ? "`" : "") + item.lines[i] +
                (i + 1 == item.lines.size() && item.dropCapital ? "\r" : "") + Eol;
    return text + ">T." + Eol;
}

std::string BookWriter_Text(const std::string& title, const std::vector<BookPage>& pages)
{
    std::string text = title + Eol;
    for (const BookPage& page : pages) {
        text += std::string(">PAGE") + Eol;
        text += ">AT VALUE " + std::to_string(page.value) + Eol;
        for (const BookItem& item : page.items)
            text += ItemText(item);
        text += std::string(">P.") + Eol;
    }
    return text + ">B." + Eol;
}

std::string BookWriter_Extracts(const std::vector<BookExtract>& extracts)
{
    std::string text;
    for (const BookExtract& extract : extracts) {
        text += ">{PICTURE:" + extract.pictureKey + Eol;
        text += "TITLE:" + extract.title + Eol;
        text += "CONTENT:";
        for (size_t i = 0; i < extract.body.size(); ++i)
            text += (i ? Eol : "") + extract.body[i];
        text += std::string(Eol) + "}" + Eol;
    }
    return text;
}

Bytes BookWriter_Picture(const std::vector<uint16_t>& pixels)
{
    Bytes out;
    // Always exactly 200 x 96 pixels: shorter input is padded with zeros and longer input is cut
    // off.
    for (size_t i = 0; i < 200u * 96u; ++i)
        Bytes_Put16(out, i < pixels.size() ? pixels[i] : 0);
    return out;
}
