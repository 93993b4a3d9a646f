#include "campaign/trade.h"

#include <cstdlib>

void Trade_LoadPrices()
{
    // not yet built
}

void Trade_FreePrices()
{
    // not yet built
}

void Trade_RemoveSpy(i32, i32, i32)
{
    // not yet built
}

i32 Trade_ParseIntList(const char* text, i32* out, i32 capacity)
{
    i32 count = 0;
    const char* p = text;
    while (p && *p && count < capacity) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p)
            break;
        out[count++] = static_cast<i32>(value);
        p = end;
        while (*p == ' ')
            ++p;
        if (*p != ',')
            break;
        ++p;
    }
    return count;
}

void Trade_OnBoatDocked(BoatRecord*)
{
    // not yet built
}
