/*
 * Draws a random name for a new boat from a per-nation list file. Names_RandomName builds the
 * list's data path from Names_ListFile. LoadList reads the CRK file, adding INI_RESTORE_ADDEND to
 * each byte, or falls back to the INI file of the same name. Names_DrawFromText reads the count on
 * the first line, finds up to that many names and picks one with Util_Random. BoatsNamedLike then
 * counts boats whose names start with the drawn name, so a repeated name gets a number.
 */
#include "campaign/names.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/err.h"
#include "engine/file.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/util.h"
#include "sea/boattab.h"

const char* Names_ListFile(i32 nation)
{
    static const char* const Files[11] = {
        "CRK\\NAME_UK.CRK", "CRK\\NAME_UK.CRK", "CRK\\NAME_FR.CRK", "CRK\\NAME_FR.CRK",
        "CRK\\NAME_SP.CRK", "CRK\\NAME_NL.CRK", "CRK\\NAME_MA.CRK", "CRK\\NAME_PI.CRK",
        "CRK\\NAME_PI.CRK", "CRK\\NAME_PI.CRK", "CRK\\NAME_PI.CRK"};
    // Nations 0 to 10 index the table; any other value uses entry 0 instead of reading outside it.
    return nation >= 0 && nation <= 10 ? Files[nation] : Files[0];
}

static bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Offsets of the names after the count line: a run of line ends (line
// feeds and carriage returns) is one separator, so no name is empty.
static i32 FindNames(const char* text, i32 size, i32 starts[NAMES_MAX_COUNT],
                     i32 lengths[NAMES_MAX_COUNT], i32 wanted)
{
    i32 at = 0;
    while (at < size && text[at] != '\n')
        ++at;
    i32 found = 0;
    // Stops at the wanted count or at the end of the text, whichever comes first, so a count
    // larger than the names present gives only those present.
    while (found < wanted) {
        while (at < size && IsBreak(text[at]))
            ++at;
        if (at >= size)
            break;
        i32 start = at;
        while (at < size && !IsBreak(text[at]))
            ++at;
        starts[found] = start;
        lengths[found] = at - start;
        ++found;
    }
    return found;
}

// The first two characters read as a number, 0 to 99.
static i32 CountLine(const char* text, i32 size)
{
    i32 count = 0;
    // Stops at the first non-digit: "7" then a line feed gives 7, "42" gives 42, and a line
    // starting with a letter gives 0, which finds no names.
    for (i32 i = 0; i < 2 && i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        count = count * 10 + (text[i] - '0');
    return count;
}

i32 Names_DrawFromText(const char* text, i32 size, char* out)
{
    if (!out)
        return 0;
    out[0] = '\0';
    if (!text || size <= 0)
        return 0;
    i32 starts[NAMES_MAX_COUNT], lengths[NAMES_MAX_COUNT];
    i32 present = FindNames(text, size, starts, lengths, CountLine(text, size));
    if (present == 0)
        return 0;
    i32 r = Util_Random(present);
    // Longer names are cut to NAMES_NAME_LENGTH characters, so out needs NAMES_NAME_LENGTH + 1
    // bytes for the terminator.
    i32 length = lengths[r] < NAMES_NAME_LENGTH ? lengths[r] : NAMES_NAME_LENGTH;
    std::memcpy(out, text + starts[r], static_cast<size_t>(length));
    out[length] = '\0';
    return 1;
}

static bool EndsInCrk(const char* path)
{
    size_t n = std::strlen(path);
    return n >= 3 && strcasecmp(path + n - 3, "CRK") == 0;
}

// The list's text, restored when it is the scrambled CRK file; the plain
// INI file of the same name when the CRK file is not there.
static char* LoadList(const char* path, i32* size)
{
    char* data = nullptr;
    Ini_LoadFile(path, &data, size);
    if (data && EndsInCrk(path)) {
        for (i32 i = 0; i < *size; ++i)
            data[i] = static_cast<char>(static_cast<u8>(data[i]) + INI_RESTORE_ADDEND);
        return data;
    }
    // A CRK path that loaded nothing falls through to the INI variant; any other path returns what
    // it loaded, data or null.
    if (data || !EndsInCrk(path))
        return data;
    char plain[1024];
    std::snprintf(plain, sizeof plain, "%s", path);
    std::memcpy(plain + std::strlen(plain) - 3, "INI", 3);
    Ini_LoadFile(plain, &data, size);
    return data;
}

// Boats of the all-boats list whose name begins with the name.
static i32 BoatsNamedLike(const char* name)
{
    size_t length = std::strlen(name);
    i32 count = 0;
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS;
         ++steps, slot = BoatTable[slot].next) {
        // strncmp over the drawn name's length is a prefix test, so "Hawk" counts "Hawk", "Hawk 2"
        // and "Hawkins" alike.
        if (Boattab_Boat(slot) && std::strncmp(BoatTable[slot].name, name, length) == 0)
            ++count;
    }
    return count;
}

void Names_RandomName(i32 nation, char* out)
{
    if (!out)
        return;
    out[0] = '\0';
    char path[1024];
    std::snprintf(path, sizeof path, "%s", Path_InData(Names_ListFile(nation)));
    i32 size = 0;
    char* data = LoadList(path, &size);
    char name[NAMES_NAME_LENGTH + 1];
    i32 drawn = Names_DrawFromText(data, size, name);
    if (data)
        OurMem_Free(&data, ERR_MEM_FREE);
    if (!drawn) {
        Err_ReportDetail(ERR_FILE_READ, path, ERR_HERE);
        return;
    }
    i32 others = BoatsNamedLike(name);
    // Example: "Hawk" with boats "Hawk" and "Hawk 2" gives others 2 and the name "Hawk 3"; a name
    // of 12 or more characters is kept as drawn.
    if (others > 0 && std::strlen(name) < 12)
        std::snprintf(out, BOAT_NAME_SIZE, "%s %d", name, others + 1);
    else
        std::snprintf(out, BOAT_NAME_SIZE, "%s", name);
}
