/*
 * The nation page of the office book shows the nations the chosen mission offers, one per page,
 * with flag, captain picture, nation name and an editable captain name; validating sets the
 * player's nation and captain name and opens the briefing. NationMenu_Open takes the offer, loads
 * pictures, builds the buttons and shows the page, and Menu_RunPage then drives NationMenu_Click,
 * NationMenu_Hover and NationMenu_Back. NationShown indexes Choices, and Hovered lets enter and
 * leave redraws happen once per change of button. NationGoingOn decides at close whether the page
 * bar pictures stay loaded for the next page.
 */
#include "interface/nationmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/path.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/briefing.h"
#include "interface/custom.h"
#include "interface/menu.h"
#include "interface/office.h"
#include "interface/pagebar.h"
#include "sound/sndevent.h"

// Index into Choices of the nation on show; reset to 0 on each open.
i32 NationShown = 0;
// Kept across opens; while empty the captain button shows the nation's default label instead.
char CaptainName[CAPTAIN_NAME_MAX + 1] = "";
// 1 when the page is left forward (validation), 0 when it is left back; NationMenu_Close frees the
// page bar only when it is 0.
i32 NationGoingOn = 0;

namespace {

// Button numbers index Buttons; STRIP_ROWS is the height of the captain-name strip, whose screen
// top is row 462.
enum : i32 {
    NATION_DESK = 2, NAME_LIT_MOTIF = 241, CAPTAIN_LIT_MOTIF = 242, BACKGROUND_MOTIF = 243,
    EDIT_MOTIF = 252, EDIT_WIDTH = 220, STRIP_ROWS = 42,
    // buttons by their place in the page
    NATION_BUTTON = 1, CAPTAIN_BUTTON, PREVIOUS_BUTTON, NEXT_BUTTON, VALIDATE_BUTTON,
    RETURN_ITEM = 6,
};

// Filled in the order of OfferedNations, skipping entries outside 1 to 10, so ChoiceCount never
// exceeds NATION_OFFER_MAX.
NationChoice Choices[NATION_OFFER_MAX] = {};
i32 ChoiceCount = 0;
MenuPage NationPage = {};
i32 Buttons[6] = {};         // widget buttons by the numbers above
i32 Hovered = 0;             // button number under the cursor, 0 none
u16* NamePlate = nullptr;    // Cn_nl
u16* CaptainPlate = nullptr; // Cn_cl
i32 PlateWidth = 0, PlateHeight = 0;
u16* EditView = nullptr;     // the field being edited, presented by the hook
i32 EditRows = 0;

// Indexed by nation 1 to 10; entry 0 is never used for loading, since LoadPictures skips nation 0.
const char* const NationCodes[11] = {"", "An", "Fr", "Po", "Es", "Ho", "Ma", "P1", "P2", "P3", "P4"};

i32 PageHeight() { return OfficePanelHeight; }

// For nation 2 this loads Menu1\Cn_Fr.TGA as the flag and Menu1\Cn_cFr.TGA as the captain.
void LoadChoice(NationChoice* choice, u8 nation)
{
    char name[40];
    choice->nation = nation;
    std::snprintf(name, sizeof name, "Menu1\\Cn_%s.TGA", NationCodes[nation]);
    choice->flag = Office_LoadPicture(name, &choice->flagWidth, &choice->flagHeight);
    std::snprintf(name, sizeof name, "Menu1\\Cn_c%s.TGA", NationCodes[nation]);
    choice->captain = Office_LoadPicture(name, &choice->captainWidth, &choice->captainHeight);
}

void LoadPictures()
{
    ChoiceCount = 0;
    // Stops at whichever comes first, the offer's count or the array's capacity.
    for (i32 i = 0; i < OfferedCount && i < NATION_OFFER_MAX; ++i)
        if (OfferedNations[i] >= 1 && OfferedNations[i] <= 10)
            LoadChoice(&Choices[ChoiceCount++], OfferedNations[i]);
    i32 w = 0, h = 0;
    NamePlate = Office_LoadPicture("Menu1\\Cn_nl.TGA", &PlateWidth, &PlateHeight);
    CaptainPlate = Office_LoadPicture("Menu1\\Cn_cl.TGA", &w, &h);
    // Set before the three motifs below are loaded.
    MotifColourKey = ScreenIs555 ? 0x7C1F : 0xF81F;
    Motif_Load(NAME_LIT_MOTIF, MOTIF_SOURCE_FILE, Path_InData("Menu1\\Cn_nl.TGA"));
    Motif_Load(CAPTAIN_LIT_MOTIF, MOTIF_SOURCE_FILE, Path_InData("Menu1\\Cn_cl.TGA"));
    Motif_Load(BACKGROUND_MOTIF, MOTIF_SOURCE_FILE, Path_InData("Menu1\\Fond_Nat.TGA"));
}

void FreePictures()
{
    Motif_Free(NAME_LIT_MOTIF);
    Motif_Free(CAPTAIN_LIT_MOTIF);
    Motif_Free(BACKGROUND_MOTIF);
    Office_FreePixels(&NamePlate);
    Office_FreePixels(&CaptainPlate);
    // Released in the reverse order of loading; ChoiceCount is then 0, so Shown() returns null
    // until the next load.
    for (i32 i = ChoiceCount - 1; i >= 0; --i) {
        Office_FreePixels(&Choices[i].captain);
        Office_FreePixels(&Choices[i].flag);
    }
    ChoiceCount = 0;
}

const NationChoice* Shown()
{
    // Null when no nation was offered; drawing and validation rely on this to do nothing.
    return NationShown >= 0 && NationShown < ChoiceCount ? &Choices[NationShown] : nullptr;
}

// The screen and panel places of the two name buttons.
struct ButtonPlace {
    i32 x1, y1, x2, y2;
};
// Hit-testing uses these fixed screen rectangles; the captain button's top, 462, is the screen row
// where its strip is presented.
ButtonPlace ScreenPlace(i32 number)
{
    return number == NATION_BUTTON ? ButtonPlace{156, 352, 369, 393}
                                   : ButtonPlace{121, 462, 360, 503};
}
ButtonPlace PanelPlace(i32 number)
{
    // The same buttons in panel coordinates, counted from the panel's bottom: with a panel 400
    // rows high the nation button spans rows 212 to 253.
    i32 ph = PageHeight();
    return number == NATION_BUTTON ? ButtonPlace{52, ph - 188, 265, ph - 147}
                                   : ButtonPlace{17, ph - 78, 256, ph - 37};
}

// Draws a name button at its panel place; it keeps its screen place for
// hit-testing.
void DrawNameButton(i32 number)
{
    // Widget_DrawButton draws at the button's current place, so the button is moved to its panel
    // place for drawing and back to its screen place for hit-testing.
    i32 n = Buttons[number];
    ButtonPlace panel = PanelPlace(number), screen = ScreenPlace(number);
    Widget_MoveButton(n, panel.x1, panel.y1, panel.x2, panel.y2);
    Widget_DrawButton(n);
    Widget_MoveButton(n, screen.x1, screen.y1, screen.x2, screen.y2);
}

void DrawPicture(const u16* pixels, i32 w, i32 h, i32 x, i32 y)
{
    // A picture that failed to load is left undrawn.
    if (pixels)
        Draw_CopyPicture(pixels, w, h, w, OfficePanel, x, y, OfficePanelWidth, 0, 0);
}

void DrawCaptain()
{
    if (const NationChoice* choice = Shown())
        DrawPicture(choice->captain, choice->captainWidth, choice->captainHeight, 257,
                    PageHeight() - 128);
}

void PresentCaptainStrip()
{
    // The captain button's panel top; the check keeps the 42 copied rows inside the panel, e.g. a
    // 400-row panel sends rows 322 to 363 to screen row 462.
    i32 top = PageHeight() - 78;
    if (top < 0 || top + STRIP_ROWS > OfficePanelHeight)
        return;
    Office_PresentBlock(OfficePanel + static_cast<ptrdiff_t>(top) * OfficePanelWidth,
                        OfficePanelWidth, OfficePanelWidth, STRIP_ROWS, PANEL_LEFT, 462);
}

void DrawBar()
{
    // The previous arrow is dimmed on the first choice and the next arrow on the last; with one
    // choice both are.
    PageBar_Draw(NationShown <= 0, NationShown >= ChoiceCount - 1, 0);
}

// After a turn the arrow under the cursor may be dimmed now: the hover is
// evaluated again on the next frame, as the briefing does.
void AfterTurn()
{
    DrawBar();
    // -1 matches no button (0 means none), so the next hover pass sees a change and redraws the
    // entered state; the queued move makes that pass happen without the mouse moving.
    Hovered = -1;
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

void SetCaptainFill(i32 fill)
{
    UiButton* button = Widget_GetButton(Buttons[CAPTAIN_BUTTON]);
    // Nothing is set if the widget lookup fails.
    if (button)
        button->fill = fill;
}

// The button number under the cursor (screen coordinates), 0 none.
i32 ButtonUnderCursor()
{
    return Office_ButtonUnderCursor(Buttons, NATION_BUTTON, VALIDATE_BUTTON, RETURN_ITEM);
}

void EditRedraw()
{
    // Centres the edit rows within the 42-row strip: with a 16-pixel font the field is 20 rows
    // high and its screen top is (42 - 20) / 2 + 462 = 473.
    i32 top = (STRIP_ROWS - EditRows) / 2 + 462;
    Office_PresentBlock(EditView, EDIT_WIDTH, EDIT_WIDTH, EditRows, 131, top);
}

void CreateButtons()
{
    auto add = [](i32 x, i32 y, i32 w, i32 h) {
        // Takes a width and height and turns them into inclusive corners; every button starts with
        // no fill.
        return Widget_CreateButton("", x, y, x + w - 1, y + h - 1, 0, 0,
                                   static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    };
    ButtonPlace name = ScreenPlace(NATION_BUTTON), captain = ScreenPlace(CAPTAIN_BUTTON);
    Buttons[NATION_BUTTON] = add(name.x1, name.y1, name.x2 - name.x1 + 1, name.y2 - name.y1 + 1);
    Buttons[CAPTAIN_BUTTON] =
        add(captain.x1, captain.y1, captain.x2 - captain.x1 + 1, captain.y2 - captain.y1 + 1);
    // An empty name gives an empty label here; NationMenu_Draw then puts in the default.
    Widget_SetButtonLabel(Buttons[CAPTAIN_BUTTON], CaptainName);
    Buttons[PREVIOUS_BUTTON] = add(PAGEBAR_X, PAGEBAR_Y, Motif_GetWidth(BACK_LIT),
                                   Motif_GetHeight(BACK_LIT));
    Buttons[NEXT_BUTTON] = add(PAGEBAR_X, FORWARD_Y, Motif_GetWidth(FORWARD_LIT),
                               Motif_GetHeight(FORWARD_LIT));
    Buttons[VALIDATE_BUTTON] = add(VALIDATE_X, VALIDATE_Y, Motif_GetWidth(VALIDATE_LIT),
                                   Motif_GetHeight(VALIDATE_LIT));
}

}  // namespace

void NationMenu_Open(i32)
{
    NationGoingOn = 1;
    PageBar_Load();
    // Always the offer of the mission being chosen: a count that happens to
    // equal the campaign's would offer nations the mission lacks.
    Custom_NationOptions(CurrentMission);
    // A mission that offers no nation falls back to the offer for -1.
    if (OfferedCount <= 0)
        Custom_NationOptions(-1);
    LoadPictures();
    // Cleared again in NationMenu_Close.
    EditRedrawHook = EditRedraw;
    EditCaretChar = '_';
    Menu_BeginPage(&NationPage);
    Office_OpenBook(NATION_DESK);
    // Reset before the buttons and first draw so the first offered nation is shown.
    NationShown = 0;
    Hovered = 0;
    CreateButtons();
    Office_CreateReturnButton();
    NationPage.hasReturn = 1;
    NationMenu_Draw();
    Menu_ShowPage(&NationPage, NationMenu_Handler, 0);
    DrawBar();
}

void NationMenu_Draw()
{
    // Only draws into OfficePanel; callers present it.
    const NationChoice* choice = Shown();
    if (!choice)
        return;
    if (choice->nation >= 1 && choice->nation <= 10)
        Widget_SetButtonLabel(Buttons[NATION_BUTTON], TextTable[81 + choice->nation]);
    if (!CaptainName[0])
        Widget_SetButtonLabel(Buttons[CAPTAIN_BUTTON],
                              choice->nation <= 5 ? TextTable[152 + choice->nation] : "");
    i32 ph = PageHeight();
    Motif_Draw(BACKGROUND_MOTIF, OfficePanel, 11, ph - 194, OfficePanelWidth);
    DrawNameButton(NATION_BUTTON);
    DrawNameButton(CAPTAIN_BUTTON);
    DrawPicture(choice->flag, choice->flagWidth, choice->flagHeight, 75, OfficePanelHeight - 363);
    DrawCaptain();
}

void NationMenu_Handler()
{
    Menu_RunPage(NationMenu_Click, NationMenu_Hover, NationMenu_Back);
}

void NationMenu_Next()
{
    // Already on the last choice: nothing changes.
    if (NationShown >= ChoiceCount - 1)
        return;
    ++NationShown;
    NationMenu_Draw();
    Office_SlideIn();
    AfterTurn();
}

void NationMenu_Previous()
{
    if (NationShown <= 0)
        return;
    --NationShown;
    NationMenu_Draw();
    Office_SlideOut();
    AfterTurn();
}

void NationMenu_Click()
{
    // A handled return-button click ends the handling here.
    if (Office_ReturnButtonClicked())
        return;
    switch (ButtonUnderCursor()) {
    case CAPTAIN_BUTTON:
        SndEvent_PlayMenuChoiceNow();
        NationMenu_EditCaptainName();
        break;
    case PREVIOUS_BUTTON:
        NationMenu_Previous();
        break;
    case NEXT_BUTTON:
        NationMenu_Next();
        break;
    case VALIDATE_BUTTON: {
        const NationChoice* choice = Shown();
        if (!choice)
            break;
        SndEvent_PlayMenuClickNow();
        NationGoingOn = 1;
        // NationGoingOn stays 1 so the page bar survives the close for the briefing.
        PlayerNation = choice->nation;
        Nation_SetCaptainName(choice->nation, CaptainName);
        // Outside training a mission below 31 is reset to 1, e.g. 12 becomes 1; 31 and above are
        // kept.
        if (!TrainingFlag && CurrentMission < 31)
            CurrentMission = 1;
        Office_HideBar();
        NationMenu_Close();
        Briefing_Open();
        break;
    }
    default:
        break;
    }
}

static void LeaveButton(i32 number)
{
    // Restores the unlit look; for the captain the area is redrawn back to front (background,
    // nation button, captain picture, captain button) and only the strip is presented.
    if (number == CAPTAIN_BUTTON) {
        SetCaptainFill(static_cast<i32>(FILL_NONE));
        Motif_Draw(BACKGROUND_MOTIF, OfficePanel, 11, PageHeight() - 194, OfficePanelWidth);
        DrawNameButton(NATION_BUTTON);
        DrawCaptain();
        DrawNameButton(CAPTAIN_BUTTON);
        PresentCaptainStrip();
    } else if (number >= PREVIOUS_BUTTON && number <= VALIDATE_BUTTON) {
        DrawBar();
    } else if (number == RETURN_ITEM) {
        Office_DrawReturn(1);
    }
}

static void EnterButton(i32 number)
{
    switch (number) {
    case CAPTAIN_BUTTON:
        SetCaptainFill(static_cast<i32>(FILL_MOTIF | static_cast<u32>(CAPTAIN_LIT_MOTIF)));
        DrawNameButton(CAPTAIN_BUTTON);
        PresentCaptainStrip();
        break;
    case PREVIOUS_BUTTON:
    case NEXT_BUTTON:
    case VALIDATE_BUTTON:
        // Previous, next and validate map to page-bar arrows 0, 1 and 2.
        PageBar_EnterArrow(number - PREVIOUS_BUTTON);
        break;
    case RETURN_ITEM:
        Office_DrawReturn(0);
        Banner_ShowMessage(3);
        break;
    default:
        break;
    }
}

void NationMenu_Hover()
{
    // Runs only when the button under the cursor changed: the banner is restored, the old button
    // left, then the new one entered.
    i32 number = ButtonUnderCursor();
    if (number == Hovered)
        return;
    Banner_RestoreBackground();
    LeaveButton(Hovered);
    Hovered = number;
    EnterButton(number);
}

void NationMenu_EditCaptainName()
{
    i32 lineHeight = (FontMenu ? FontMenu->height : 16) + 4;
    i32 ph = PageHeight();
    // The label is cleared and the panel presented so the field starts blank behind the typed
    // text.
    Widget_SetButtonLabel(Buttons[CAPTAIN_BUTTON], "");
    DrawNameButton(CAPTAIN_BUTTON);
    Office_PresentPanel();
    EditRows = lineHeight;
    u16* under = Office_AllocPixels(EDIT_WIDTH, lineHeight);
    EditView = Office_AllocPixels(EDIT_WIDTH, lineHeight);
    // The same panel rows under the field go into under, the background fill of the edit motif,
    // and into EditView, the buffer that is typed into and that EditRedraw presents.
    if (under && EditView) {
        i32 top = (STRIP_ROWS - lineHeight) / 2 + ph - 78;
        for (i32 row = 0; row < lineHeight; ++row) {
            i32 y = top + row;
            if (y < 0 || y >= OfficePanelHeight)
                continue;
            const u16* source = OfficePanel + static_cast<ptrdiff_t>(y) * OfficePanelWidth + 27;
            // Clamps the copy when the panel is narrower than 27 + 220 pixels.
            i32 count = std::max(0, std::min<i32>(EDIT_WIDTH, OfficePanelWidth - 27));
            std::copy_n(source, count, under + row * EDIT_WIDTH);
            std::copy_n(source, count, EditView + row * EDIT_WIDTH);
        }
        Motif_LoadExisting(EDIT_MOTIF, MOTIF_SOURCE_EXISTING, under, EDIT_WIDTH, lineHeight);
        UiContext edit = {FontMenu, EditView, EDIT_WIDTH, 0, 0};
        Widget_SetEditContext(&edit);
        // The edit works on a copy; CaptainName changes only after editing ends, truncated to
        // CAPTAIN_NAME_MAX.
        char scratch[CAPTAIN_EDIT_SIZE] = {};
        std::snprintf(scratch, sizeof scratch, "%s", CaptainName);
        // Typing stops at the name's length, so what the field shows is kept.
        Widget_EditLine(scratch, CAPTAIN_NAME_MAX + 1, FontMenu, 0, 0, EDIT_WIDTH, lineHeight, 0,
                        static_cast<i32>(FILL_MOTIF | static_cast<u32>(EDIT_MOTIF)));
        scratch[CAPTAIN_NAME_MAX] = 0;
        std::snprintf(CaptainName, sizeof CaptainName, "%s", scratch);
        // Drawing goes back to the panel after the edit.
        UiContext panel = {FontMenu, OfficePanel, OfficePanelWidth, 0, 0};
        Widget_SetContext(&panel);
        Motif_Free(EDIT_MOTIF);
    }
    // Freed on both paths, including when one of the two allocations failed.
    Office_FreePixels(&under);
    Office_FreePixels(&EditView);
    Widget_SetButtonLabel(Buttons[CAPTAIN_BUTTON], CaptainName);
    if (!CaptainName[0])
        NationMenu_Draw();
    Motif_Draw(BACKGROUND_MOTIF, OfficePanel, 11, ph - 194, OfficePanelWidth);
    DrawNameButton(NATION_BUTTON);
    DrawCaptain();
    DrawNameButton(CAPTAIN_BUTTON);
    Office_PresentPanel();
}

void NationMenu_Back()
{
    Banner_RestoreBackground();
    // NationMenu_Close then frees the page bar; the key queue is emptied so no queued key reaches
    // the main menu.
    NationGoingOn = 0;
    Office_HideBar();
    NationMenu_Close();
    Office_OpenBook(0);
    Menu_OpenMain();
    Input_EmptyQueue(&KeyQueue);
}

void NationMenu_Close()
{
    // Pictures are freed on every close; the page bar is kept only when the page is left forward.
    Menu_ClosePage(&NationPage);
    EditRedrawHook = nullptr;
    FreePictures();
    if (!NationGoingOn)
        PageBar_Free();
}
