// Writer of the office book's files: book texts (tag lines ended by CR LF),
// logbook extracts and the 200 x 96 book pictures, the inverse of the book
// reader.
#pragma once

#include <string>
#include <vector>

#include "tools/dataset.h"

// One element of a page: a paragraph (dropCapital: its first character is
// drawn as the drop capital), a picture key or an extract key and number.
struct BookItem {
    enum Kind { Paragraph, Picture, Extract } kind = Paragraph;
    std::vector<std::string> lines;   // a paragraph's lines
    bool dropCapital = false;
    std::string key;                  // three characters
    int number = 1;                   // an extract's number
};

struct BookPage {
    int value = 0;
    std::vector<BookItem> items;
};

struct BookExtract {
    std::string pictureKey;   // three characters
    std::string title;
    std::vector<std::string> body;
};

BookItem BookWriter_Paragraph(std::vector<std::string> lines, bool dropCapital = false);
BookItem BookWriter_PictureItem(const std::string& key);
BookItem BookWriter_ExtractItem(const std::string& key, int number);
// A title line, then each page (">PAGE", ">AT VALUE n", items, ">P."), ">B.".
std::string BookWriter_Text(const std::string& title, const std::vector<BookPage>& pages);
// ">{PICTURE:KEY", "TITLE:...", "CONTENT:..." lines, "}" for each extract.
std::string BookWriter_Extracts(const std::vector<BookExtract>& extracts);
// 200 x 96 pixels of 5-5-5, little-endian, 38,400 bytes.
Bytes BookWriter_Picture(const std::vector<uint16_t>& pixels);
