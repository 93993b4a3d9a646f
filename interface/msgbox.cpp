/*
 * Shows a modal box drawn straight onto the locked display surface. MsgBox_Show loads the
 * parchment picture, builds a frame holding a text line and one or two answer buttons, and runs a
 * private message loop until a button is clicked or a quit is requested. Each drawing step calls
 * LockForBox, which also points the widget context at the box, and is paired with UnlockBox.
 * Afterwards the context goes back to the office or panel buffer, and both input queues are
 * emptied so the closing click reaches nothing else.
 */
#include "interface/msgbox.h"

#include "engine/app.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/path.h"
#include "engine/state.h"
#include "engine/widget.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"

// What the box keeps while it is up.
struct MsgBoxRecord {
    // Rebuilt on every LockForBox from the surface pointer of that lock.
    UiContext context;
    i32 frame;
    // The text line is added as a button just before the first answer, so its number is
    // firstButton - 1, which DrawBox relies on.
    i32 firstButton;
    i32 secondButton;
    // 1 for OK and 2 for yes/no; secondButton is 0 when there is a single button.
    i32 buttonCount;
};

static MsgBoxRecord Box = {};

// Button bevel colours in the display's 555 or 565 pixel format.
static i32 BoxLight() { return ScreenIs555 ? 0x7B78 : 0xF6D8; }
static i32 BoxDark() { return ScreenIs555 ? 0x3948 : 0x7288; }

// Locks the display and points the widget context at it; the surface is
// registered so nothing is drawn below its last row.
static bool LockForBox(i32 bevel)
{
    if (!WindowActive || !Dxddraw_Lock())
        return false;
    u16* surface = reinterpret_cast<u16*>(DisplaySurface.lockedPixels);
    // 600 rows, the screen height that BuildBox also centres on.
    Draw_RegisterBuffer(surface, DisplaySurface.pitchPixels, 600);
    Box.context = {FontMenu, surface, DisplaySurface.pitchPixels, bevel, 1};
    Widget_SetContext(&Box.context);
    return true;
}

static void UnlockBox()
{
    Draw_ForgetBuffer(reinterpret_cast<u16*>(DisplaySurface.lockedPixels));
    Dxddraw_Unlock();
}

static void LoadPicture()
{
    // The colour key is set in the display's format before the keyed load.
    MotifColourKey = ScreenIs555 ? 0x7C1F : 0xF81F;
    Motif_Load(MSGBOX_MOTIF, MOTIF_SOURCE_FILE | MOTIF_KEYED, Path_InData("PARCHMNT\\WMFOND.TGA"));
    u16* pixels = Motif_GetPixels(MSGBOX_MOTIF);
    i32 count = Motif_GetWidth(MSGBOX_MOTIF) * Motif_GetHeight(MSGBOX_MOTIF);
    // The bulk conversion is given a byte count, two per pixel. With 10 pixels it covers pixels 0
    // to 7, and the loop below converts 8 and 9.
    if (!ScreenIs555 && pixels && count > 0)
        Conv555to565(pixels, static_cast<u32>(count) * 2);
    if (!ScreenIs555 && pixels) {
        // the odd pixels the 4-pixel conversion leaves
        for (i32 i = count & ~3; i < count; ++i)
            pixels[i] = Pixel555To565(pixels[i]);
    }
}

static void DrawBox()
{
    Widget_RedrawFrame(Box.frame);
    i32 text = Box.firstButton - 1;
    // The text line is drawn with frames disabled, and frames are enabled again for the answer
    // buttons.
    Draw_SetFrameEnabled(0);
    Widget_DrawButton(text);
    Draw_SetFrameEnabled(1);
    Widget_DrawButton(Box.firstButton);
    if (Box.buttonCount == 2)
        Widget_DrawButton(Box.secondButton);
}

static void BuildBox(const char* text, const char* title, i32 buttons)
{
    i32 w = Motif_GetWidth(MSGBOX_MOTIF);
    i32 h = Motif_GetHeight(MSGBOX_MOTIF);
    // Centred on an 800 x 600 screen: a 400 x 200 picture gives x1 = 200 and y1 = 200.
    i32 x1 = (800 - w) >> 1, y1 = (600 - h) >> 1;
    i32 x2 = x1 + w - 1, bottom = y1 + h - 1;
    Box.frame = Widget_OpenFrame(title, x1, y1, x2, bottom, 0, 0,
                                 static_cast<i32>(FILL_MOTIF | static_cast<u32>(MSGBOX_MOTIF)), 0);
    Widget_ClearDefaultButtonFlag();
    i32 glyph = FontMenu ? FontMenu->height : 16;
    // The text spans the box width and two font lines down from the top; 16 rows per line are used
    // when there is no menu font.
    Widget_AddButton(text, x1, y1, x2, y1 + 2 * glyph, 0, 0, static_cast<i32>(FILL_NONE), 0);
    const char* first = TextTable[buttons == MSGBOX_YES_NO ? VS_YES : VS_OK];
    const char* second = TextTable[VS_NO];
    Box.buttonCount = buttons == MSGBOX_YES_NO ? 2 : 1;
    Box.context.bevel = 1;
    Widget_SetContext(&Box.context);
    Widget_SetDefaultButtonFlag();
    i32 n = Box.buttonCount;
    // 120-wide buttons with equal gaps. A 400-wide box with two buttons gives gap = (400 - 240) /
    // 3 = 53, and the second button is placed mirrored from the right edge.
    i32 gap = (w - 120 * n) / (n + 1);
    i32 top = y1 + h - 80, low = y1 + h - 41;
    Box.firstButton = Widget_AddButton(first ? first : "", x1 + gap, top, x1 + gap + 119, low,
                                       BoxLight(), BoxDark(), static_cast<i32>(FILL_NONE), 0);
    Box.secondButton = 0;
    if (n == 2)
        Box.secondButton = Widget_AddButton(second ? second : "", x2 - gap - 120, top,
                                            x2 - gap - 1, low, BoxLight(), BoxDark(),
                                            static_cast<i32>(FILL_NONE), 0);
}

static void RestoreContext()
{
    UiContext context = {FontMain, PanelBuffer, 192, 0, 0};
    if (State_GetCurrent() == STATE_OFFICE)
        context = {FontMenu, OfficePanel, OfficePanelWidth, 0, 0};
    Widget_SetContext(&context);
}

i32 MsgBox_Show(i32, const char* text, const char* title, i32 buttons)
{
    LoadPicture();
    SysWin_ShowCursor(0);
    // This default, the last button, is returned unchanged when the picture fails to load or the
    // display cannot be locked, in which case no box is shown.
    i32 result = buttons == MSGBOX_YES_NO ? 2 : 1;
    if (Motif_GetPixels(MSGBOX_MOTIF) && LockForBox(0)) {
        BuildBox(text ? text : "", title ? title : "", buttons);
        UnlockBox();
        SysWin_ShowCursor(1);
        result = MsgBox_ModalLoop();
        SysWin_ShowCursor(0);
        // With a lock the frame is removed through Widget_DismissTopFrame; without one,
        // Widget_CloseTopFrame is used instead.
        if (LockForBox(0)) {
            Widget_DismissTopFrame();
            UnlockBox();
        } else {
            Widget_CloseTopFrame();
        }
    }
    SysWin_ShowCursor(1);
    Motif_Free(MSGBOX_MOTIF);
    // The box left the context on the display, so it is set back to the office panel in the office
    // state and to the panel buffer otherwise.
    RestoreContext();
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
    return result;
}

// Redraws the box after a reactivation repainted the office below it.
static void RepaintUnderBox()
{
    if (State_GetCurrent() == STATE_OFFICE)
        Office_Repaint();
    // Each call uses one unit of RepaintCountdown. The modal loop calls this while the count is
    // positive, repainting the office first and then the box over it.
    --RepaintCountdown;
    if (LockForBox(1)) {
        DrawBox();
        UnlockBox();
    }
}

static void PressAndRelease(i32 button)
{
    if (LockForBox(1)) {
        Widget_DrawButtonPressed(button);
        UnlockBox();
    }
    // Holds the button drawn pressed until the left button is released. Other mouse codes read
    // during the wait are consumed and dropped.
    while (!State_QuitRequested()) {
        State_PumpMessage();
        SysClock_Rest();
        if (Input_QueueGet(&MouseQueue) == MOUSE_LEFT_UP)
            break;
    }
    if (LockForBox(1)) {
        Widget_DrawButtonReleased(button);
        UnlockBox();
    }
}

i32 MsgBox_ModalLoop()
{
    // Clicks queued before the box opened are discarded.
    Input_EmptyQueue(&MouseQueue);
    // The value returned if a quit request ends the loop: 2 for yes/no, 1 for OK.
    i32 last = Box.buttonCount == 2 ? Box.secondButton : Box.firstButton;
    while (!State_QuitRequested()) {
        State_PumpMessage();
        SysClock_Rest();
        if (RepaintCountdown > 0)
            RepaintUnderBox();
        // Only a left press starts a choice; PressAndRelease waits for the release.
        if (Input_QueueGet(&MouseQueue) != MOUSE_LEFT_DOWN)
            continue;
        i32 b = Widget_ButtonAt(InputState.cursorX, InputState.cursorY);
        if (b != Box.firstButton && b != Box.secondButton)
            continue;
        // With one button, secondButton is 0, so a press where Widget_ButtonAt returns 0 would
        // match it; this check drops that press.
        if (b == 0)
            continue;
        PressAndRelease(b);
        return b == Box.firstButton ? 1 : 2;
    }
    return last == Box.firstButton ? 1 : 2;
}
