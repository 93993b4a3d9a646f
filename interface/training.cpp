/*
 * Shows the office book's training page with four tutorial items and a return button, which
 * Menu_RunPage drives through Training_Click, Training_Hover and Training_Back. Choosing an item
 * sets the mission number, closes the page and opens the nation menu.
 */
#include "interface/training.h"

#include "campaign/mission.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "interface/banner.h"
#include "interface/menu.h"
#include "interface/nationmenu.h"
#include "interface/office.h"
#include "sound/sndevent.h"

static MenuPage TrainingPage = {};

enum : i32 { TRAINING_DESK = 1 };

void Training_Open()
{
    Menu_BeginPage(&TrainingPage);
    Office_OpenBook(TRAINING_DESK);
    const char* labels[4] = {TextTable[VS_TUTORIAL1], TextTable[VS_TUTORIAL2],
                             TextTable[VS_TUTORIAL3], TextTable[VS_TUTORIAL4]};
    Menu_AddItems(&TrainingPage, labels, 4, 20, 60, 60);
    Office_CreateReturnButton();
    TrainingPage.hasReturn = 1;
    Menu_ShowPage(&TrainingPage, Training_Handler, 0);
}

void Training_Handler()
{
    Menu_RunPage(Training_Click, Training_Hover, Training_Back);
}

void Training_Hover()
{
    Menu_Hover(&TrainingPage);
}

void Training_Click()
{
    // A click on the return button is left to the office code and picks no mission.
    if (Office_ReturnButtonClicked())
        return;
    // When Menu_ItemAt gives a negative index, item is 0 or less and the click is ignored; items 1
    // to 4 become missions 21 to 24.
    i32 item = Menu_ItemAt(&TrainingPage) + 1;
    if (item <= 0)
        return;
    SndEvent_PlayMenuChoiceNow();
    CurrentMission = 20 + item;
    Menu_ClosePage(&TrainingPage);
    NationMenu_Open(2);
}

// Back to the office main menu; the custom-missions page goes back this way too.
void Training_Back()
{
    Banner_RestoreBackground();
    Menu_DismissTopFrame();
    OfficeReturnButton = 0;
    Office_OpenBook(0);
    Menu_OpenMain();
    // Keys queued while the page was up are dropped, so the main menu does not read them.
    Input_EmptyQueue(&KeyQueue);
}
