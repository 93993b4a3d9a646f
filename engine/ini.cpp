#include "engine/ini.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "platform/sysfile.h"

IniHandle GameplayIni = {};

static char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

static bool SameText(const char* a, size_t aLength, const char* b)
{
    if (std::strlen(b) != aLength)
        return false;
    for (size_t i = 0; i < aLength; ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Copies text into out cut to maximum bytes including the NUL.
static void CopyCut(char* out, i32 maximum, const char* text)
{
    if (!out || maximum <= 0)
        return;
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(maximum - 1))
        length = static_cast<size_t>(maximum - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

void Ini_LoadFile(const char* path, char** data, i32* size)
{
    *data = nullptr;
    *size = 0;
    FILE* file = path ? SysFile_Open(path, "rb") : nullptr;
    if (!file)
        return;
    i64 length = -1;
    int noMemory = 0;
    // A short read gives no block: the scanner never sees a file that is not there.
    char* block = reinterpret_cast<char*>(File_ReadOpen(file, &length, &noMemory));
    std::fclose(file);
    if (!block)
        return;
    *data = block;
    *size = static_cast<i32>(length);
}

static void RestoreIfScrambled(char* data, i32 size)
{
    if (size <= 0 || !(static_cast<u8>(data[0]) & 0x80))
        return;
    for (i32 i = 0; i < size; ++i)
        data[i] = static_cast<char>(static_cast<u8>(data[i]) + INI_RESTORE_ADDEND);
}

void Ini_Open(const char* path, IniHandle* handle)
{
    if (!handle)
        return;
    handle->data = nullptr;
    handle->size = 0;
    CopyCut(handle->name, sizeof handle->name, path ? path : "");
    Ini_LoadFile(path, &handle->data, &handle->size);
    RestoreIfScrambled(handle->data, handle->size);
}

void Ini_Close(IniHandle* handle)
{
    if (!handle)
        return;
    OurMem_Free(&handle->data, ERR_MEM_FREE);
    handle->size = 0;
}

static i32 FindByte(const char* data, i32 size, i32 from, char wanted)
{
    for (i32 i = from; i < size; ++i)
        if (data[i] == wanted)
            return i;
    return -1;
}

// Every "[" counts as the start of a header, wherever it stands: in a
// comment, mid-line, or with its "]" on a later line.
i32 Ini_FindSection(const char* section, const char* data, i32 size)
{
    if (!section || !data)
        return -1;
    i32 position = 0;
    for (;;) {
        i32 open = FindByte(data, size, position, '[');
        if (open < 0 || open + 1 >= size)
            return -1;
        i32 close = FindByte(data, size, open + 1, ']');
        if (close < 0 || close == open + 1)
            return -1;   // an unclosed or empty header ends the search
        if (SameText(data + open + 1, static_cast<size_t>(close - open - 1), section)) {
            i32 lineFeed = FindByte(data, size, close, '\n');
            return lineFeed < 0 ? size + 1 : lineFeed + 1;
        }
        position = close + 1;
    }
}

// Copies the line at *offset (up to a line feed, a NUL or the end) into
// line and moves *offset past its end. Characters beyond the buffer are
// skipped, so an overlong line never runs into the next one.
static void TakeLine(char* line, const char* data, i32 size, i32* offset)
{
    i32 used = 0;
    i32 at = *offset;
    while (at < size && data[at] != '\n' && data[at] != 0) {
        if (used < INI_LINE_MAX)
            line[used++] = data[at];
        ++at;
    }
    line[used] = 0;
    *offset = at < size ? at + 1 : size;
}

static void TrimValueEnd(char* value)
{
    size_t length = std::strlen(value);
    while (length > 0 &&
           (value[length - 1] == ' ' || value[length - 1] == '\t' || value[length - 1] == '\r'))
        value[--length] = 0;
}

i32 Ini_ParseLine(char* keyOut, char* valueOut, const char* data, i32 size, i32* offset)
{
    if (!data || *offset < 0 || *offset >= size)
        return 0;
    char line[INI_BUFFER_SIZE];
    TakeLine(line, data, size, offset);
    const char* at = line;
    while (IsBlank(*at))
        ++at;
    if (*at == '[')
        return 0;
    if (*at == 0 || *at == ';' || *at == '=')
        return 1;
    // The key stops only at "=", a space or a tab: a carriage return behind
    // a lone key stays part of it.
    size_t keyLength = std::strcspn(at, "= \t");
    std::memcpy(keyOut, at, keyLength);
    keyOut[keyLength] = 0;
    at += keyLength;
    at += std::strspn(at, "= \t");
    size_t valueLength = std::strcspn(at, ";");
    std::memcpy(valueOut, at, valueLength);
    valueOut[valueLength] = 0;
    TrimValueEnd(valueOut);
    return 1;
}

i32 Ini_GetValue(const char* key, const char* data, i32 size, i32 offset, i32 maximum,
                 char* out)
{
    if (!key || !*key)
        return -1;   // a line without a key never matches
    char lineKey[INI_BUFFER_SIZE];
    char lineValue[INI_BUFFER_SIZE];
    for (;;) {
        lineKey[0] = 0;
        lineValue[0] = 0;
        i32 more = Ini_ParseLine(lineKey, lineValue, data, size, &offset);
        if (lineKey[0] && SameText(lineKey, std::strlen(lineKey), key)) {
            CopyCut(out, maximum, lineValue);
            return 0;
        }
        if (!more)
            return -1;
    }
}

// 0 with the value in out, -1 when the file, section or key is absent.
static i32 LookUp(const char* section, const char* key, char* out, i32 maximum,
                  const IniHandle* handle)
{
    if (!section || !key || !handle || !handle->data)
        return -1;
    i32 offset = Ini_FindSection(section, handle->data, handle->size);
    if (offset < 0)
        return -1;
    return Ini_GetValue(key, handle->data, handle->size, offset, maximum, out);
}

void Ini_GetString(const char* section, const char* key, const char* fallback, char* out,
                   i32 maximum, const IniHandle* handle)
{
    if (!out || maximum <= 0)
        return;
    if (LookUp(section, key, out, maximum, handle) != 0)
        CopyCut(out, maximum, fallback ? fallback : "");
}

i32 Ini_GetInt(const char* section, const char* key, i32 fallback, const IniHandle* handle)
{
    char value[INI_BUFFER_SIZE];
    if (LookUp(section, key, value, sizeof value, handle) != 0)
        return fallback;
    // Out-of-range numbers are held at the limits instead of wrapping.
    long number = std::strtol(value, nullptr, 10);
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return static_cast<i32>(number);
}

double Ini_GetFloat(const char* section, const char* key, float fallback,
                    const IniHandle* handle)
{
    char value[INI_BUFFER_SIZE];
    if (LookUp(section, key, value, sizeof value, handle) != 0)
        return fallback;
    return std::strtod(value, nullptr);
}
