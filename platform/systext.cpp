/*
 * Converts text between the 8-bit Windows-1252 code page and UTF-8 in both directions. Each byte
 * is its own code point except 0x80-0x9F, which go through the table. The reverse lookup scans the
 * same table, so ToUtf8 followed by FromUtf8 gives back every nonzero byte. All decoding goes
 * through NextCodePoint, which turns malformed input into U+FFFD; that code point has no 8-bit
 * form.
 */
#include "platform/systext.h"

// Code points of 0x80-0x9F in Windows-1252. The five bytes the code page
// leaves undefined map to the C1 control of the same number, as the host
// conversion did, so every byte survives a round trip.
static const u16 HighControlTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static u32 CodePointOf(u8 byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return HighControlTable[byte - 0x80];
    return byte;
}

// Input never exceeds 0xFFFF, because CodePointOf returns a byte or a table entry, so one to three
// bytes suffice; for example, 0x20AC gives E2 82 AC.
static void AppendUtf8(std::string* out, u32 code)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string SysText_ToUtf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p)
        AppendUtf8(&out, CodePointOf(*p));
    return out;
}

std::string SysText_LogField(const char* text)
{
    std::string out;
    // Escaping walks the UTF-8 bytes, which is safe because every byte of a multibyte sequence is
    // 0x80 or above and so never matches newline, tab or backslash.
    for (char c : SysText_ToUtf8(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

u8 SysText_CodePointTo8Bit(u32 codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<u8>(codePoint);
    for (u32 i = 0; i < 32; ++i) {
        if (HighControlTable[i] == codePoint)
            return static_cast<u8>(0x80 + i);
    }
    return 0;
}

// One code point from s; advances s. Malformed sequences give 0xFFFD and
// consume one byte, so the caller always makes progress.
static u32 NextCodePoint(const u8** s)
{
    const u8* p = *s;
    u32 lead = *p;
    // Counts the continuation bytes from the lead byte's pattern; a stray continuation byte
    // (10xxxxxx) or a lead of 0xF8 or above gives -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
        *s = p + 1;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: for extra 1, 0x3F >> 1 = 0x1F keeps the five bits of
    // 110xxxxx.
    u32 code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // A terminating NUL fails this test, so a truncated sequence never reads past the string's
        // end.
        if ((p[i] & 0xC0) != 0x80) {
            *s = p + 1;
            return 0xFFFD;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    static const u32 Smallest[4] = {0, 0x80, 0x800, 0x10000};
    *s = p + 1 + extra;
    // Rejects overlong forms: C0 80 decodes to 0, below 0x80, and gives 0xFFFD after consuming
    // both bytes.
    if (code < Smallest[extra] || code > 0x10FFFF)
        return 0xFFFD;
    return code;
}

std::string SysText_FromUtf8(const char* utf8)
{
    std::string out;
    if (!utf8)
        return out;
    const u8* p = reinterpret_cast<const u8*>(utf8);
    while (*p) {
        u8 byte = SysText_CodePointTo8Bit(NextCodePoint(&p));
        out.push_back(byte ? static_cast<char>(byte) : '?');
    }
    return out;
}

std::string SysText_TypedFromUtf8(const char* utf8)
{
    std::string out;
    if (!utf8)
        return out;
    const u8* p = reinterpret_cast<const u8*>(utf8);
    while (*p) {
        u32 code = NextCodePoint(&p);
        // Controls are judged on the code point before mapping, so U+0081 is dropped even though
        // the table maps it to byte 0x81.
        bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        u8 byte = control ? 0 : SysText_CodePointTo8Bit(code);
        if (byte)
            out.push_back(static_cast<char>(byte));
    }
    return out;
}

bool SysText_SameIgnoringCase(const char* a, const char* b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    // Equal only if both strings ended together, so a string is never equal to its own prefix.
    return *a == *b;
}
