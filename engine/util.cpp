/*
 * Sets up the shared blend and row tables at start-up and provides small arithmetic, block-copy
 * and clipping helpers. Util_BuildTables fills the tables and copies the heading vectors; the
 * sprite code reads them afterwards.
 */
#include "engine/util.h"

#include <bit>
#include <cstring>

#include "engine/dxddraw.h"
#include "engine/ourmem.h"
#include "platform/sysrand.h"

u8* BlendTable = nullptr;
i32 ViewRowTable[VIEW_ROW_COUNT];
i32 ScreenRowTable[SCREEN_ROW_COUNT];

i32 Util_Random(i32 n)
{
    if (n == 0)
        return 0;
    return SysRand_Next() % n;
}

i32 Util_Abs(i32 value)
{
    // In unsigned arithmetic, so the most negative value wraps to itself.
    u32 magnitude = value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
    return static_cast<i32>(magnitude);
}

i32 Util_SaturateI32(i64 value)
{
    // Example: 3,000,000,000 becomes INT32_MAX, and -3,000,000,000 becomes INT32_MIN.
    return static_cast<i32>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

static void FillBlendTable(u8* table)
{
    // Example: level 8, a 31, b 0 gives 31 x 24 / 32 = 23 after truncation. Level 32 gives b, and
    // level 0 gives a.
    for (u32 level = 0; level < BLEND_LEVELS; ++level)
        for (u32 a = 0; a < 32; ++a)
            for (u32 b = 0; b < 32; ++b)
                table[level * BLEND_LEVEL_BYTES + a * 32 + b] =
                    static_cast<u8>((a * (32 - level) + b * level) / 32);
}

int Util_BuildTables()
{
    BlendTable = static_cast<u8*>(OurMem_Alloc(BLEND_TABLE_BYTES, ERR_MEM_ALLOC));
    if (BlendTable)
        FillBlendTable(BlendTable);
    for (i32 y = 0; y < SCREEN_ROW_COUNT; ++y)
        ScreenRowTable[y] = y * DisplaySurface.pitchBytes;
    for (i32 y = 0; y < VIEW_ROW_COUNT; ++y)
        ViewRowTable[y] = y * VIEW_ROW_BYTES;
    for (i32 h = 0; h < 32; ++h)
        HeadingTable[h + 32] = HeadingTable[h];
    return BlendTable != nullptr;
}

void Util_FreeBlendTable()
{
    OurMem_Free(&BlendTable, ERR_MEM_FREE);
}

void Util_NoOp()
{
}

i32 Util_ReturnZero()
{
    return 0;
}

void MoveDWords(const void* source, void* destination, i32 count)
{
    if (count > 0)
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void MoveWords(const void* source, void* destination, i32 count)
{
    if (count <= 0)
        return;
    const u8* in = static_cast<const u8*>(source);
    u8* out = static_cast<u8*>(destination);
    // An odd count copies one word first and then the rest as dwords. Example: count 5 gives 2
    // bytes plus 2 dwords, 10 bytes in all.
    if (count & 1) {
        std::memcpy(out, in, 2);
        in += 2;
        out += 2;
    }
    MoveDWords(in, out, count / 2);
}

void LowMoveBytes(const void* source, void* destination, i32 count)
{
    if (count > 0)
        std::memcpy(destination, source, static_cast<size_t>(count));
}

void ZeroSetDWords(void* destination, i32 count)
{
    if (count > 0)
        std::memset(destination, 0, static_cast<size_t>(count) * 4);
}

i32 LogBase2(u32 z)
{
    // bit_width(8) is 4, so the result is 3; bit_width(9) is also 4, so the result rounds down.
    return z ? static_cast<i32>(std::bit_width(z)) - 1 : 0;
}

i32 Util_ClipRect(i32* x, i32* y, i32* w, i32* h, i32 xmin, i32 ymin, i32 xmax, i32 ymax)
{
    // Example: x -5, w 10, xmin 0, xmax 639 gives x2 4, then x 0 and w 5.
    i32 x2 = *x + *w - 1;
    i32 y2 = *y + *h - 1;
    if (*x > xmax || *y > ymax || x2 < xmin || y2 < ymin)
        return 0;
    *x = *x < xmin ? xmin : *x;
    *y = *y < ymin ? ymin : *y;
    *w = (x2 < xmax ? x2 : xmax) - *x + 1;
    *h = (y2 < ymax ? y2 : ymax) - *y + 1;
    return 1;
}

i32 Util_IsAlnum(i32 ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}
