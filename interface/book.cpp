/*
 * Loads a book text, packs it in place into lines and pages, and draws one page into a text box.
 * Book_Parse joins each CR LF line with a space, puts a terminator after tag lines and text
 * blocks, and records each page's start and the number its value tag carries. Book_RenderPage
 * walks from a page's start from one '>' to the next. It draws paragraphs, pictures and extracts
 * of other files until the page's end tag. Picture and extract names are looked up by a three-byte
 * key in the book's profile file.
 */
#include "interface/book.h"

#include <cstdio>
#include <cstring>

#include "engine/config.h"
#include "engine/draw.h"
#include "engine/file.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "platform/sysprofile.h"

namespace {

enum : i32 { DROP_CAP_INDENT = 40, DROP_CAP_LINES = 3, VALUE_DIGITS_FROM = 10, VALUE_DIGITS = 7 };

// The at <= end test keeps end - at from wrapping below zero.
bool StartsWith(const char* text, u32 at, u32 end, const char* tag)
{
    u32 length = static_cast<u32>(std::strlen(tag));
    return at <= end && end - at >= length && std::memcmp(text + at, tag, length) == 0;
}

// The first '>' at or after at; end when none.
u32 NextTag(const char* text, u32 at, u32 end)
{
    while (at < end && text[at] != '>')
        ++at;
    return at;
}

u32 NextChar(const char* text, u32 at, u32 end, char c)
{
    while (at < end && text[at] != c)
        ++at;
    return at;
}

// The leading decimal digits of at most count bytes from at, stopping at CR.
u16 ReadValue(const char* text, u32 at, u32 end, u32 count)
{
    u32 value = 0;
    for (u32 i = 0; i < count && at + i < end; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<u32>(c - '0');
    }
    // The result is clamped to 65535: "99999" reads as 65535. Any non-digit ends the read.
    return static_cast<u16>(value > 0xFFFF ? 0xFFFF : value);
}

// A value of CRK\BOOK.CRK that names a file under a game directory; empty
// when the key is missing or its value is refused.
bool LookUp(const char* section, const char* text, u32 at, u32 end, char* out)
{
    out[0] = 0;
    // Three bytes are needed for the key. With no profile file, or too little text, no name
    // results.
    if (end < at || end - at < 3 || !ConfigPaths.book)
        return false;
    char key[4] = {text[at], text[at + 1], text[at + 2], 0};
    SysProfile_GetString(section, key, "", out, BOOK_VALUE_SIZE, ConfigPaths.book);
    // A value that fails Path_CheckDataName is dropped as if the key were missing.
    if (!out[0] || !Path_CheckDataName(out)) {
        out[0] = 0;
        return false;
    }
    return true;
}

// The drop-capital picture copied opaque at (box left, y), clipped to the buffer.
void DrawDropCapital(TextBox* box, u8 c, i32 y)
{
    // Only letters, digits and the accepted upper bytes have a picture, and the file name carries
    // that character itself.
    if (!Book_DropCapitalAllowed(c) || !box->buffer)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "LETTRINE\\LETTRE%c.TGA", c);
    i32 width = 0;
    i32 height = 0;
    i32 depth = 0;
    u16* pixels = File_LoadPictureWithDepth(Path_InData(name), &width, &height, &depth);
    if (!pixels)
        return;
    // Only a 15-bit picture is drawn, but any loaded picture is freed.
    if (depth == 15)
        Draw_CopyPicture(pixels, width, height, width, box->buffer, box->left, y, box->pitch, 0, 0);
    OurMem_Free(&pixels, ERR_MEM_FREE);
}

// A paragraph whose first character is the drop capital.
void DrawDropCapitalParagraph(const FontFile* font, TextBox* box, const char* paragraph)
{
    u8 c = static_cast<u8>(paragraph[0]);
    if (!c)
        return;
    DrawDropCapital(box, c, box->penY);
    // The first three lines go into a narrower box 40 pixels right of the capital, and the rest
    // continues at full width below. With lineHeight 16 the narrow box is 48 tall, and penY moves
    // 48 down.
    TextBox lines = *box;
    lines.left = static_cast<u16>(box->left + DROP_CAP_INDENT);
    lines.width = static_cast<u16>(box->width > DROP_CAP_INDENT ? box->width - DROP_CAP_INDENT : 0);
    lines.height = static_cast<u16>(box->lineHeight * DROP_CAP_LINES);
    lines.top = box->penY;
    lines.penX = lines.left;
    lines.penY = box->penY;
    const char* rest = Text_JustifyBoxLines(font, &lines, paragraph + 1, DROP_CAP_LINES);
    box->penY = static_cast<u16>(box->penY + box->lineHeight * DROP_CAP_LINES);
    if (rest && *rest)
        Text_JustifyBox(font, box, rest);
}

// ">TEXT": returns the position after its ">T." line.
u32 DrawParagraph(BookText* book, TextBox* box, u32 at)
{
    const char* text = book->text;
    u32 end = book->size;
    // The text begins 6 bytes past the tag, beyond ">TEXT" and the terminator Book_Parse put in
    // place of its line break. It runs to the next terminator.
    u32 start = at + 6 <= end ? at + 6 : end;
    u32 stop = start;
    while (stop < end && text[stop])
        ++stop;
    // A paragraph counts as empty when the text-end mark follows the tag directly. A backquote at
    // its start asks for a drop capital.
    bool empty = start >= end || StartsWith(text, start, end, BookMarkup::TextEnd);
    if (!empty) {
        if (text[start] == '`')
            DrawDropCapitalParagraph(book->font, box, text + start + 1);
        else {
            Text_JustifyBox(book->font, box, text + start);
            Text_BoxNewLine(box);
        }
    }
    // The first step finds the '>' closing the text, the second the tag after it, where rendering
    // goes on.
    u32 close = NextTag(text, empty ? start : stop, end);
    return NextTag(text, close < end ? close + 1 : end, end);
}

// ">MISSION": an extract of another text of the book directory.
void DrawExtract(BookText* book, TextBox* box, u32 at)
{
    char name[BOOK_VALUE_SIZE];
    if (!LookUp("MISSIONS", book->text, at + 9, book->size, name))
        return;
    // The extract number has up to 3 digits; 0 or no digits selects the first.
    i32 k = ReadValue(book->text, at + 13, book->size, 3);
    if (k < 1)
        k = 1;
    char* file = reinterpret_cast<char*>(File_ReadAll(Path_InBook(name)));
    if (!file)
        return;
    u32 end = LastFileSize;
    u32 pos = 0;
    // Each step moves to the next '>' until the k-th tag is reached. The extract is the '{' block
    // that follows it.
    for (i32 i = 0; i < k && pos < end; ++i)
        pos = NextTag(file, i ? pos + 1 : pos, end);
    u32 brace = NextChar(file, pos < end ? pos + 1 : end, end, '{');
    if (brace < end) {
        char picture[BOOK_VALUE_SIZE];
        if (LookUp("GRAPHS", file, brace + 9, end, picture))
            Text_BoxPictureFile(box, picture);
        // The title and body are found at fixed offsets from the brace and from the title's CR.
        u32 titleStart = brace + 20 < end ? brace + 20 : end;
        u32 titleEnd = NextChar(file, titleStart, end, '\r');
        u32 bodyStart = titleEnd + 10 < end ? titleEnd + 10 : end;
        u32 bodyEnd = NextChar(file, bodyStart, end, '}');
        // The file buffer is rewritten in place: a terminator goes after the title, and the body
        // is packed down over itself.
        file[titleEnd] = 0;
        Text_BoxNewLine(box);
        Text_CentreLine(book->font, box, file + titleStart);
        // The body, CR LF as one space, without its last character.
        u32 out = bodyStart;
        for (u32 in = bodyStart; in < bodyEnd; ++in) {
            if (file[in] == '\r' && in + 1 < bodyEnd && file[in + 1] == '\n') {
                file[out++] = ' ';
                ++in;
            } else
                file[out++] = file[in];
        }
        if (out > bodyStart)
            --out;
        file[out] = 0;
        Text_BoxNewLine(box);
        Text_BoxNewLine(box);
        DrawDropCapitalParagraph(book->font, box, file + bodyStart);
    }
    // The buffer is freed only after drawing, since the title and body point into it.
    OurMem_Free(&file, ERR_MEM_FREE);
}

}   // namespace

int Book_DropCapitalAllowed(u8 c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return 1;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// Each CR LF becomes one byte. It becomes a terminator when the line was a tag, meaning a '>' sits
// 3 or 5 bytes before the CR within the line, or when the text-end mark follows. Otherwise it
// becomes a space. recent keeps the original bytes, because write overwrites them.
void Book_Parse(BookText* book)
{
    if (!book || !book->text)
        return;
    char* text = book->text;
    u32 end = book->size;
    u8 recent[8] = {};   // the last bytes read, before they were overwritten
    u32 lineStart = 0;
    u32 write = 0;
    i32 current = 0;     // the page a value tag sets; -1 past the last slot
    u32 read = 0;
    book->pageCount = 0;
    for (; read < end; ++read) {
        u8 c = static_cast<u8>(text[read]);
        recent[read & 7] = c;
        if (c == '\r' && read + 1 < end && text[read + 1] == '\n') {
            bool tagLine = (read >= lineStart + 3 && recent[(read - 3) & 7] == '>') ||
                           (read >= lineStart + 5 && recent[(read - 5) & 7] == '>');
            u32 next = read + 2;
            text[write++] = (tagLine || StartsWith(text, next, end, BookMarkup::TextEnd)) ? 0 : ' ';
            read = next - 1;
            lineStart = next;
            // At the end mark the loop stops, and the rest is moved up unchanged below.
            if (StartsWith(text, next, end, BookMarkup::End))
                break;
            if (StartsWith(text, next, end, BookMarkup::Page)) {
                // A page tag opens the next page, numbered from 1, with its start 6 bytes past the
                // tag's packed position. Beyond BOOK_MAX_PAGES, current becomes -1, so value tags
                // are ignored.
                if (book->pageCount < BOOK_MAX_PAGES) {
                    current = ++book->pageCount;
                    book->values[current] = 0;
                    book->pageStarts[current] = write + 6;
                } else
                    current = -1;
            } else if (StartsWith(text, next, end, BookMarkup::Value) && current >= 0) {
                // The value's digits start 10 bytes into its tag line and run to the CR, 7 at
                // most.
                u32 digits = next + VALUE_DIGITS_FROM;
                u32 cr = NextChar(text, next, end, '\r');
                u32 count = cr > digits ? cr - digits : 0;
                book->values[current] =
                    ReadValue(text, digits, end, count < u32(VALUE_DIGITS) ? count : u32(VALUE_DIGITS));
            }
            continue;
        }
        // Control bytes other than CR become spaces; a lone CR is kept.
        text[write++] = (c < 32 && c != '\r') ? ' ' : static_cast<char>(c);
    }
    // ">B." and what follows it stay as they are, moved up to the text.
    u32 tail = read < end ? end - (read + 1) : 0;
    if (tail)
        std::memmove(text + write, text + read + 1, tail);
    book->size = write + tail;
    text[book->size] = 0;
    // Any page start beyond the packed size is pulled back to it.
    for (u32 i = 1; i <= book->pageCount; ++i)
        if (book->pageStarts[i] > book->size)
            book->pageStarts[i] = book->size;
}

BookText* Book_Open(const char* path, FontFile* font)
{
    auto* book = static_cast<BookText*>(OurMem_Alloc(sizeof(BookText), ERR_MEM_ALLOC));
    if (!book)
        return nullptr;
    std::memset(book, 0, sizeof *book);
    book->font = font;
    // A null path still gives a book, with an empty path and no text.
    u32 length = path ? static_cast<u32>(std::strlen(path)) : 0;
    book->path = static_cast<char*>(OurMem_Alloc(length + 1, ERR_MEM_ALLOC));
    if (book->path) {
        if (length)
            std::memcpy(book->path, path, length);
        book->path[length] = 0;
    }
    book->text = path ? reinterpret_cast<char*>(File_ReadAll(path)) : nullptr;
    if (book->text) {
        book->size = LastFileSize;
        Book_Parse(book);
    }
    return book;
}

void Book_Free(BookText* book)
{
    if (!book)
        return;
    if (book->text)
        OurMem_Free(&book->text, ERR_MEM_FREE);
    if (book->path)
        OurMem_Free(&book->path, ERR_MEM_FREE);
    OurMem_Free(&book, ERR_MEM_FREE);
}

// Page 0 or lower starts at 0; a page beyond the count starts at the end of the text.
u32 Book_PageStart(const BookText* book, i32 n)
{
    if (!book || !book->text || n <= 0)
        return 0;
    if (n > book->pageCount)
        return book->size;
    return book->pageStarts[n];
}

u16 Book_PageValue(const BookText* book, i32 n)
{
    // Page 0 holds a value tag met before the first page tag, or 0 when there is none.
    if (!book || n < 0 || n > book->pageCount)
        return 0;
    return book->values[n];
}

void Book_RenderPage(BookText* book, TextBox* box, i32 n)
{
    if (!book || !book->text || !box)
        return;
    const char* text = book->text;
    u32 end = book->size;
    Text_BoxHome(box);
    // Rendering starts at the first '>' at or after the page's start.
    u32 at = NextTag(text, Book_PageStart(book, n), end);
    while (at < end) {
        if (StartsWith(text, at, end, BookMarkup::PageEnd) || StartsWith(text, at, end, BookMarkup::End))
            return;
        if (StartsWith(text, at, end, BookMarkup::Text)) {
            // DrawParagraph returns its own next position; every other tag moves on to the next
            // '>'.
            at = DrawParagraph(book, box, at);
            continue;
        }
        if (StartsWith(text, at, end, BookMarkup::Extract))
            DrawExtract(book, box, at);
        else if (StartsWith(text, at, end, BookMarkup::Picture)) {
            char name[BOOK_VALUE_SIZE];
            if (LookUp("GRAPHS", text, at + 5, end, name))
                Text_BoxPictureFile(box, name);
        }
        at = NextTag(text, at + 1, end);
    }
}

const char* Book_BriefingPath(i32 mission, const char* nationCode)
{
    char name[96];
    // With mission 3 and nation code "FR", the path is MISSIONS\MIS03\FR\INT\INT03FR plus the
    // language code. An empty language code falls back to ENG.
    std::snprintf(name, sizeof name, "MISSIONS\\MIS%02d\\%s\\INT\\INT%02d%s.%s", mission,
                  nationCode ? nationCode : "", mission, nationCode ? nationCode : "",
                  LanguageCode[0] ? LanguageCode : "ENG");
    return Path_InData(name);
}
