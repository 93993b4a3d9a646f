// Trade and prices.
#pragma once

#include "platform/systypes.h"

void Trade_LoadPrices();
void Trade_FreePrices();
