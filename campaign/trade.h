// Trade and prices.
#pragma once

#include "platform/systypes.h"

void Trade_LoadPrices();
void Trade_FreePrices();
void Trade_RemoveSpy(i32 town, i32 watcher, i32 watched);
struct BoatRecord;
// A player's boat reaches its town.
void Trade_OnBoatDocked(BoatRecord* boat);

// Integers separated by ",", " " or ";" into out (at most capacity values;
// a ";" ends the list, anything but digits and "-" before a number is
// skipped); the count read.
i32 Trade_ParseIntList(const char* text, i32* out, i32 capacity);
