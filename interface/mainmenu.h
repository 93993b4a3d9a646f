// The main menu (state 0): intro video, the office, credits video, quit.
#pragma once

#include "platform/systypes.h"

enum : i32 { MAINMENU_ITEMS = 4 };

struct MainMenuRecord {
    u16* clean;     // MASTMENU
    u16* working;   // the copy presented
    u16* items[MAINMENU_ITEMS];
    i32 itemWidth[MAINMENU_ITEMS];
    i32 itemHeight[MAINMENU_ITEMS];
    i32 zones[MAINMENU_ITEMS];
    i32 highlighted;
    i32 redraw;
    i32 sequence;   // letters of the hidden sequence matched, 0 .. 5
};

extern MainMenuRecord MainMenu;

void MainMenu_Enter();
void MainMenu_Run();
void MainMenu_Leave();
void MainMenu_Activate(i32 item);
// One key code of the menu (what the frame does with it).
void MainMenu_Key(u32 key);
void MainMenu_Mouse(u32 code);
