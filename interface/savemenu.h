// The saved-games page, to load a game or save the one being played.
#pragma once

#include "platform/systypes.h"

enum : i32 { SAVEMENU_LOAD = 0, SAVEMENU_SAVE = 1 };

void SaveMenu_Open(i32 mode);

// The saved games in SAVINGS (0 without the directory).
i32 SaveMenu_CountSaves();
