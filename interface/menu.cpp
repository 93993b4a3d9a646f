/*
 * Builds and runs the office's menu pages on the widget system. Menu_BeginPage points the widget
 * context at the office panel and opens a frame, Menu_AddItems adds one button per label, and
 * Menu_ShowPage slides the panel and installs the page's handler as MenuScreen. Each frame the
 * handler goes through Menu_RunPage, which handles one mouse code as a click or hover and then the
 * escape key. Menu_ClosePage dismisses the frame. SlideBack picks the slide direction of the next
 * page opened and is cleared when read.
 */
#include "interface/menu.h"

#include "campaign/mission.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/state.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/custom.h"
#include "interface/intermission.h"
#include "interface/msgbox.h"
#include "interface/nationmenu.h"
#include "interface/office.h"
#include "interface/options.h"
#include "interface/savemenu.h"
#include "interface/slide.h"
#include "interface/training.h"
#include "platform/syswin.h"
#include "sea/session.h"
#include "sound/cdmusic.h"
#include "sound/sndevent.h"

i32 TrainingFlag = 0;
i32 OptionsOrigin = 0;
i32 SlideBack = 0;

static MenuPage MainPage = {};
static MenuPage PausePage = {};

// ---- The page protocol

void Menu_BeginPage(MenuPage* page)
{
    UiContext context = {FontMenu, OfficePanel, OfficePanelWidth, 0, 0};
    Widget_SetContext(&context);
    *page = {};
    page->hovered = -1;
    page->frame = Widget_CreateFrame("", 0, 0, 0, 0, 0, 0, static_cast<i32>(FILL_NONE), 0);
}

void Menu_AddItems(MenuPage* page, const char* const* labels, i32 count, i32 top, i32 step,
                   i32 height)
{
    // Labels beyond MENU_MAX_ITEMS are dropped. Item k spans height rows from top + step * k: on
    // the main page, item 2 covers rows 125 to 179.
    for (i32 k = 0; k < count && page->itemCount < MENU_MAX_ITEMS; ++k) {
        i32 y = top + step * k;
        page->items[page->itemCount++] =
            Widget_AddButton(labels[k] ? labels[k] : "", 10, y, OfficePanelWidth - 10,
                             y + height - 1, 0, 0, static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    }
}

void Menu_ShowPage(MenuPage* page, void (*handler)(), i32 slideOut)
{
    if (slideOut)
        Office_SlideOut();
    else
        Office_SlideIn();
    page->hovered = -1;
    MenuScreen = handler;
    // Leftover input is dropped so it cannot reach the new page, and a move is posted so the first
    // frame lights the item under the cursor.
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

i32 Menu_ItemAt(const MenuPage* page)
{
    // Screen to panel coordinates, with the panel's bottom row at PANEL_BOTTOM; button id 0 never
    // matches, so -1 means no item.
    i32 x = InputState.cursorX - PANEL_LEFT;
    i32 y = InputState.cursorY + OfficePanelHeight - PANEL_BOTTOM;
    i32 button = Widget_ButtonAt(x, y);
    for (i32 k = 0; k < page->itemCount; ++k)
        if (button && page->items[k] == button)
            return k;
    return -1;
}

static void SetItemColour(const MenuPage* page, i32 k, i32 colour)
{
    // Index -1 is ignored, so changes to or from no item need no special case.
    if (k < 0 || k >= page->itemCount)
        return;
    UiButton* button = Widget_GetButton(page->items[k]);
    if (!button)
        return;
    button->labelColour = colour;
    Widget_DrawButton(page->items[k]);
}

void Menu_Hover(MenuPage* page)
{
    i32 k = Menu_ItemAt(page);
    if (k != page->hovered) {
        SetItemColour(page, page->hovered, OFFICE_LABEL);
        SetItemColour(page, k, OFFICE_LABEL_LIT);
        page->hovered = k;
        Office_PresentPanel();
    }
    if (!page->hasReturn)
        return;
    Office_ReturnHover();
    bool onReturn = Office_CursorOnReturn();
    // When the cursor leaves the return button, the banner behind it is restored.
    if (page->returnHovered && !onReturn)
        Banner_RestoreBackground();
    page->returnHovered = onReturn;
}

void Menu_RunPage(void (*click)(), void (*hover)(), void (*back)())
{
    void (*page)() = MenuScreen;
    u32 mouse = Input_QueueGet(&MouseQueue);
    if (mouse == MOUSE_LEFT_UP)
        click();
    else if (mouse == MOUSE_MOVED)
        hover();
    // A click may have left the office (a mission started) or opened
    // another page: this page's key is not read then.
    if (MenuScreen != page || State_GetCurrent() != STATE_OFFICE)
        return;
    if (Input_QueueGet(&KeyQueue) == SYS_VK_ESCAPE)
        back();
}

void Menu_ClosePage(MenuPage* page)
{
    Banner_RestoreBackground();
    if (page->frame)
        Widget_DismissTopFrame();
    page->frame = 0;
    page->itemCount = 0;
    if (page->hasReturn)
        OfficeReturnButton = 0;   // freed with the frame
}

void Menu_DismissTopFrame()
{
    Widget_DismissTopFrame();
}

// ---- Office main menu

void Menu_OpenMain()
{
    Menu_BeginPage(&MainPage);
    const char* labels[6] = {TextTable[VS_TUTORIAL], TextTable[VS_NOUVELAV],
                             TextTable[VS_MISOPEN], TextTable[VS_CHARGER],
                             TextTable[VS_OPTIONS], TextTable[VS_QUITTER]};
    Menu_AddItems(&MainPage, labels, 6, 15, 55, 55);
    i32 back = SlideBack;
    SlideBack = 0;
    // The music restarts only on a fresh open, not when sliding back to this page.
    if (!back)
        CdMusic_PlayMenuTheme();
    Menu_ShowPage(&MainPage, Menu_MainHandler, back);
}

void Menu_MainHandler()
{
    Menu_RunPage(Menu_MainClick, Menu_MainHover, [] {
        if (Menu_ConfirmQuit()) {
            Menu_CloseMain();
            Office_CloseDesk();
            State_Quit();
            return;
        }
        // After a declined quit, window messages are pumped a hundred times and then the queues
        // are emptied, dropping input gathered while the box was up.
        for (int i = 0; i < 100; ++i)
            State_PumpMessage();
        Input_EmptyQueue(&MouseQueue);
        Input_EmptyQueue(&KeyQueue);
    });
}

void Menu_MainHover()
{
    Menu_Hover(&MainPage);
}

void Menu_CloseMain()
{
    Menu_ClosePage(&MainPage);
}

void Menu_MainClick()
{
    // Items count from 1 here, so 0 means the click missed every item.
    i32 item = Menu_ItemAt(&MainPage) + 1;
    if (item <= 0)
        return;
    SndEvent_PlayMenuChoiceNow();
    switch (item) {
    case 1:
        // Each new game clears LoadSlot to -1; only the campaign also restarts at mission 1.
        LoadSlot = -1;
        TrainingFlag = 1;
        Menu_CloseMain();
        Training_Open();
        break;
    case 2:
        LoadSlot = -1;
        CurrentMission = 1;
        TrainingFlag = 0;
        Menu_CloseMain();
        NationMenu_Open(NationNumber);
        break;
    case 3:
        LoadSlot = -1;
        TrainingFlag = 0;
        Menu_CloseMain();
        Custom_Load();
        break;
    case 4:
        Menu_CloseMain();
        SaveMenu_Open(SAVEMENU_LOAD);
        break;
    case 5:
        Menu_CloseMain();
        OptionsOrigin = 1;
        Options_Load();
        break;
    case 6:
        if (Menu_ConfirmQuit()) {
            Menu_CloseMain();
            Office_CloseDesk();
            State_Quit();
            Input_EmptyQueue(&MouseQueue);
            Input_EmptyQueue(&KeyQueue);
        }
        break;
    }
}

static i32 Confirm(MenuPage* page, i32 textId)
{
    // Setting cursor x to -1 puts it on no item, so Menu_Hover unlights the lit one before the
    // modal box; only a return of 1 counts as yes.
    InputState.cursorX = -1;
    Menu_Hover(page);
    return MsgBox_Show(1, TextTable[textId], "", MSGBOX_YES_NO) == 1;
}

i32 Menu_ConfirmQuit()
{
    return Confirm(&MainPage, VS_REALLYQUIT);
}

// ---- In-game menu

void Menu_OpenPause()
{
    Menu_BeginPage(&PausePage);
    const char* labels[5] = {TextTable[VS_RETOURPARTIE], TextTable[VS_SAUVER],
                             TextTable[VS_OPTIONS], TextTable[VS_ABANDONNERMIS],
                             TextTable[VS_RECOMMENCERMIS]};
    Menu_AddItems(&PausePage, labels, 5, 20, 60, 60);
    i32 back = SlideBack;
    SlideBack = 0;
    Menu_ShowPage(&PausePage, Menu_PauseHandler, back);
}

void Menu_PauseHandler()
{
    Menu_RunPage(Menu_PauseClick, Menu_PauseHover, Menu_PauseResume);
}

void Menu_PauseHover()
{
    Menu_Hover(&PausePage);
}

void Menu_ClosePause()
{
    Menu_ClosePage(&PausePage);
    // The sea game's dashboard context is restored: the main font and the 192-pixel-wide panel
    // buffer.
    UiContext dashboard = {FontMain, PanelBuffer, 192, 0, 0};
    Widget_SetContext(&dashboard);
}

void Menu_PauseResume()
{
    SysWin_ShowCursor(0);
    Menu_ClosePause();
    State_EndNested();
}

i32 Menu_ConfirmAbandon()
{
    return Confirm(&PausePage, VS_REALLYABORT);
}

static void LeaveTheMission(i32 restart)
{
    LeaveMission = 1;
    MissionRestart = restart;
    // Abandoning clears CampaignContinues and a restart keeps it; both close the menu and end the
    // nested office run.
    if (!restart)
        CampaignContinues = 0;
    Menu_ClosePause();
    State_EndNested();
}

void Menu_PauseClick()
{
    i32 item = Menu_ItemAt(&PausePage) + 1;
    if (item <= 0)
        return;
    SndEvent_PlayMenuChoiceNow();
    switch (item) {
    case 1:
        Menu_PauseResume();
        break;
    case 2:
        Menu_ClosePause();
        SaveMenu_Open(SAVEMENU_SAVE);
        break;
    case 3:
        Menu_ClosePause();
        OptionsOrigin = 0;
        Options_Load();
        break;
    case 4:
        if (Menu_ConfirmAbandon())
            LeaveTheMission(0);
        break;
    case 5:
        if (Menu_ConfirmAbandon())
            LeaveTheMission(1);
        break;
    }
}
