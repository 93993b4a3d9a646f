// The merchant ports' markets: spies and the used boats on sale.
#pragma once

#include "platform/systypes.h"

// New game: one market per map town of the merchants.
void Market_InitAll();
// Mission end.
void Market_FreeAll();
