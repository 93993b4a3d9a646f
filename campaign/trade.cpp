#include "campaign/trade.h"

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

i32 Trade_ParseIntList(const char*, i32*, i32)
{
    // not yet built
    return 0;
}
