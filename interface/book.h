// Book texts: a plain text with line tags, read whole, compacted in place
// into strings once, then drawn a page at a time into a text box.
#pragma once

#include "platform/systypes.h"

struct FontFile;
struct TextBox;

enum : u32 { BOOK_MAX_PAGES = 100, BOOK_VALUE_SIZE = 128 };

struct BookText {
    char* path;        // the whole path given to Book_Open
    char* text;        // compacted in place, NUL after size; null when unreadable
    u32 size;          // compacted size
    u16 pageCount;
    u16 values[BOOK_MAX_PAGES + 1];       // by page number; 0 before the first page
    u32 pageStarts[BOOK_MAX_PAGES + 1];   // just after each counted page tag
    FontFile* font;
};

// The tags, each at the start of a line after CR LF.
namespace BookMarkup {
inline constexpr char Page[] = ">PA";
inline constexpr char Value[] = ">AT";
inline constexpr char Text[] = ">TEXT";
inline constexpr char TextEnd[] = ">T.";
inline constexpr char Picture[] = ">IMG";
inline constexpr char Extract[] = ">MISSION";
inline constexpr char PageEnd[] = ">P.";
inline constexpr char End[] = ">B.";
}

// An unreadable text (reported by the file reader) gives an empty book.
BookText* Book_Open(const char* path, FontFile* font);
// Compacts book->text (book->size bytes, a NUL after them) and counts pages.
void Book_Parse(BookText* book);
// Offset just after page n's tag (0: the text's start; past the last: the end).
u32 Book_PageStart(const BookText* book, i32 n);
// Page n's value; 0 for a page the book does not have.
u16 Book_PageValue(const BookText* book, i32 n);
void Book_RenderPage(BookText* book, TextBox* box, i32 n);
// Frees the text and the record; null is ignored.
void Book_Free(BookText* book);
// The briefing text of a mission and nation code, in PathBuffer.
const char* Book_BriefingPath(i32 mission, const char* nationCode);
// 1 when c may name a drop-capital picture (a letter or a digit).
int Book_DropCapitalAllowed(u8 c);
