/*
 * Runs the mission briefing screen. Briefing_Open decides whether RETURN is offered and where it
 * leads. Briefing_Show then opens the desk or the book, loads the briefing text for the current
 * mission and the player's nation into OfficeBook, shows its first page and installs
 * Briefing_Handler as the menu screen. Each frame the handler runs the page with the click, hover
 * and back callbacks. Those turn pages through the Office page calls, start the mission or leave.
 * Both ways out, back and start, call Briefing_Close, which frees the page, the book and the bar
 * that Open and Show set up.
 */
#include "interface/briefing.h"

#include "campaign/mission.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/state.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/book.h"
#include "interface/custom.h"
#include "interface/intermission.h"
#include "interface/menu.h"
#include "interface/msgbox.h"
#include "interface/nationmenu.h"
#include "interface/office.h"
#include "interface/pagebar.h"
#include "sea/session.h"
#include "sound/sndevent.h"

i32 BriefingReturnEnabled = 0;
i32 BriefingReturnMode = 0;

namespace {

// Buttons uses slots 1 to 3, and slot 0 stays unused. RETURN_ITEM lies past the array; it is the
// number the hover and click code compare against for the return button.
enum : i32 { BRIEFING_DESK = 3, BACK_BUTTON = 1, FORWARD_BUTTON, VALIDATE_BUTTON, RETURN_ITEM };

MenuPage BriefingPage = {};
i32 Buttons[4] = {};
// The button number last seen under the cursor. It is set to -1 after opening or a page turn, so
// the next hover pass sees a change and redraws.
i32 Hovered = 0;

i32 ButtonUnderCursor()
{
    return Office_ButtonUnderCursor(Buttons, BACK_BUTTON, VALIDATE_BUTTON, RETURN_ITEM);
}

// The three arrows are zones only: the bar is presented on its own.
void CreateButtons()
{
    // Each zone has the size of its lit arrow picture. The right and bottom edges are inclusive,
    // hence the -1 on both.
    auto add = [](i32 x, i32 y, i32 slot) {
        return Widget_CreateButton("", x, y, x + Motif_GetWidth(slot) - 1,
                                   y + Motif_GetHeight(slot) - 1, 0, 0,
                                   static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    };
    Buttons[BACK_BUTTON] = add(PAGEBAR_X, PAGEBAR_Y, BACK_LIT);
    Buttons[FORWARD_BUTTON] = add(PAGEBAR_X, FORWARD_Y, FORWARD_LIT);
    Buttons[VALIDATE_BUTTON] = add(VALIDATE_X, VALIDATE_Y, VALIDATE_LIT);
}

const char* PlayerNationCode()
{
    // A nation past the code table falls back to the first code, so the briefing path is always
    // built from a table entry.
    return PlayerNation < NATION_CODE_COUNT ? NationCode[PlayerNation] : NationCode[0];
}

void LeaveButton(i32 number)
{
    // Leaving an arrow redraws the whole bar, which unlights it. Leaving RETURN redraws it with 1,
    // the opposite of EnterButton's 0. The value -1 and other numbers match neither branch, so
    // nothing is undrawn.
    if (number >= BACK_BUTTON && number <= VALIDATE_BUTTON)
        Briefing_DrawBar();
    else if (number == RETURN_ITEM)
        Office_DrawReturn(1);
}

void EnterButton(i32 number)
{
    // The bar numbers its arrows from 0: back 0, forward 1, validate 2.
    if (number >= BACK_BUTTON && number <= VALIDATE_BUTTON)
        PageBar_EnterArrow(number - BACK_BUTTON);
    else if (number == RETURN_ITEM) {
        Office_DrawReturn(0);
        Banner_ShowMessage(3);
    }
}

// A page turn can change which ends of the bar are greyed, so the bar is redrawn. Resetting
// Hovered and queueing a mouse move makes the next hover pass relight the arrow still under the
// cursor.
void AfterTurn()
{
    Briefing_DrawBar();
    Hovered = -1;
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

}   // namespace

void Briefing_Open()
{
    PageBar_Load();
    // Decided before the show clears the result.
    BriefingReturnEnabled = 1;
    BriefingReturnMode = 0;
    // In a continuing campaign, a result other than 1 sends RETURN to the main menu after a
    // confirmation, and a result of 1 removes RETURN. Outside a campaign it goes back to the
    // nation choice.
    if (CampaignContinues != 0) {
        if (MissionResult != 1)
            BriefingReturnMode = 1;
        else
            BriefingReturnEnabled = 0;
    }
    Briefing_Show();
    Hovered = -1;
}

void Briefing_Show()
{
    Menu_BeginPage(&BriefingPage);
    CreateButtons();
    // A nonzero MissionResult opens the desk and is then cleared. A later Briefing_Show therefore
    // only opens the book.
    if (MissionResult) {
        Office_OpenDesk(BRIEFING_DESK);
        MissionResult = 0;
    } else
        Office_OpenBook(BRIEFING_DESK);
    // After the transition, which would paint the desk over it.
    if (BriefingReturnEnabled) {
        Office_CreateReturnButton();
        BriefingPage.hasReturn = 1;
    }
    Office_FreeBook();
    // A null book is counted as 0 pages, which greys both arrows in Briefing_DrawBar.
    OfficeBook = Book_Open(Book_BriefingPath(CurrentMission, PlayerNationCode()), FontBook);
    OfficeBookPageCount = OfficeBook ? OfficeBook->pageCount : 0;
    // The page count starts at 0, and the first page is reached by the same forward step a FORWARD
    // click uses.
    OfficeBookPage = 0;
    Office_NextPage();
    Briefing_DrawBar();
    MenuScreen = Briefing_Handler;
    // Input queued by the previous screen is dropped. The queued mouse move makes the first hover
    // pass run at once.
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

void Briefing_Handler()
{
    Menu_RunPage(Briefing_Click, Briefing_Hover, Briefing_Back);
    // Any keys Menu_RunPage leaves are discarded every frame.
    Input_EmptyQueue(&KeyQueue);
}

void Briefing_Click()
{
    // A click that the return button handles ends here.
    if (BriefingReturnEnabled && Office_ReturnButtonClicked())
        return;
    switch (ButtonUnderCursor()) {
    case BACK_BUTTON:
        Office_PreviousPage();
        AfterTurn();
        break;
    case FORWARD_BUTTON:
        Office_NextPage();
        AfterTurn();
        break;
    case VALIDATE_BUTTON:
        SndEvent_PlayMenuClickNow();
        Briefing_Start();
        break;
    default:
        break;
    }
}

void Briefing_Hover()
{
    i32 number = ButtonUnderCursor();
    if (number == Hovered)
        return;
    // The banner is restored before the old button is unlit and the new one lit, so a stale
    // message never stays on screen.
    Banner_RestoreBackground();
    LeaveButton(Hovered);
    Hovered = number;
    EnterButton(number);
}

void Briefing_Back()
{
    if (!BriefingReturnEnabled)
        return;
    if (BriefingReturnMode == 0) {
        Office_HideBar();
        Briefing_Close();
        NationMenu_Open(OfferedCount);
        return;
    }
    // Leaving a running campaign needs a yes. Any answer other than 1 keeps the briefing open.
    if (MsgBox_Show(0, TextTable[VS_REALLYABORT], "", MSGBOX_YES_NO) != 1)
        return;
    Office_HideBar();
    Briefing_Close();
    Banner_RestoreBackground();
    // The campaign is marked as not going on, and the office book is reopened and saved under the
    // panel before the main menu opens.
    NationGoingOn = 0;
    Office_OpenBook(0);
    Office_SaveBookUnderPanel();
    Menu_OpenMain();
}

void Briefing_Start()
{
    Banner_RestoreBackground();
    Office_HideBar();
    Briefing_Close();
    // The desk is closed only on this path, because the mission leaves the office.
    Office_CloseDesk();
    State_Change(STATE_MISSION);
    GameRunning = 1;
}

void Briefing_Close()
{
    Menu_ClosePage(&BriefingPage);
    Office_FreeBook();
    PageBar_Free();
}

void Briefing_DrawBar()
{
    // The back arrow greys on page 1 or earlier and the forward arrow on the last page or later.
    // With 0 pages both are greyed.
    PageBar_Draw(OfficeBookPage <= 1, OfficeBookPage >= OfficeBookPageCount, 0);
}
