// Menu pages on the office panel: the protocol every page follows (frame,
// item buttons, slide, one handler per frame), the office main menu and
// the in-game menu.
#pragma once

#include "platform/systypes.h"

// 1 while the player came through the training page.
extern i32 TrainingFlag;
// 1 when the options page was opened from the office main menu, 0 from the
// in-game menu.
extern i32 OptionsOrigin;
// Set by the options page: the next main or in-game menu turns the page back.
extern i32 SlideBack;

enum : i32 { MENU_MAX_ITEMS = 8 };

// A page of text items in the panel.
struct MenuPage {
    i32 frame;
    i32 hovered;                  // item under the cursor, -1 none
    i32 items[MENU_MAX_ITEMS];    // widget buttons
    i32 itemCount;
    i32 hasReturn;
    i32 returnHovered;
};

// The widget context of the office pages, and a new empty frame.
void Menu_BeginPage(MenuPage* page);
// Items from (10, top + step k) to (panel width - 10, top + step k + height - 1).
void Menu_AddItems(MenuPage* page, const char* const* labels, i32 count, i32 top, i32 step,
                   i32 height);
// Slides the panel in (or out), installs the handler, empties both queues
// and queues a move so the hover is evaluated next frame.
void Menu_ShowPage(MenuPage* page, void (*handler)(), i32 slideOut);
// The item under the cursor (panel coordinates), -1 none.
i32 Menu_ItemAt(const MenuPage* page);
void Menu_Hover(MenuPage* page);
// One mouse code and one key code: release -> click, move -> hover, Escape -> back.
void Menu_RunPage(void (*click)(), void (*hover)(), void (*back)());
void Menu_ClosePage(MenuPage* page);

void Menu_OpenMain();
void Menu_MainHandler();
void Menu_MainClick();
void Menu_MainHover();
void Menu_CloseMain();
i32 Menu_ConfirmQuit();

void Menu_OpenPause();
void Menu_PauseHandler();
void Menu_PauseClick();
void Menu_PauseHover();
void Menu_ClosePause();
void Menu_PauseResume();
i32 Menu_ConfirmAbandon();

void Menu_DismissTopFrame();
