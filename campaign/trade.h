// Trade and prices.
#pragma once

#include "platform/systypes.h"

void Trade_LoadPrices();
void Trade_FreePrices();
void Trade_RemoveSpy(i32 town, i32 watcher, i32 watched);
