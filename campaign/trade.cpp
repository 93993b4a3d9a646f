#include "campaign/trade.h"

#include <cstdint>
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

static bool IsListSeparator(char c) { return c == ',' || c == ' ' || c == ';'; }

// The run's leading integer, saturated to 32 bits ("12x" is 12, "-" is 0).
static i32 RunValue(const char* run)
{
    long long value = std::strtoll(run, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<i32>(value);
}

i32 Trade_ParseIntList(const char* text, i32* out, i32 capacity)
{
    i32 count = 0;
    const char* p = text;
    while (p && *p && count < capacity) {
        while (*p && !(*p >= '0' && *p <= '9') && *p != '-') {
            if (*p == ';')
                return count;
            ++p;
        }
        if (!*p)
            break;
        out[count++] = RunValue(p);
        while (*p && !IsListSeparator(*p))
            ++p;
        if (*p == ';')
            break;
        if (*p)
            ++p;
    }
    return count;
}

void Trade_OnBoatDocked(BoatRecord*)
{
    // not yet built
}
