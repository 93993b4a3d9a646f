/*
 * Sets the shell's option switches from their start values and the command line, creates the
 * window and its display mode, and handles window messages. The window procedure keeps the display
 * in step with activation. Switching or tabbing away restores the desktop mode and clears
 * WindowActive, and activating again rebuilds the display, mode and cursor. The present routines
 * check WindowActive before drawing anything. Key messages update the modifier flags in InputState
 * before they go to the input handlers.
 */
#include "engine/app.h"

#include <cstdio>
#include <cstring>

#include "engine/blit.h"
#include "engine/dxddraw.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/input.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/util.h"
#include "engine/view.h"
#include "engine/widget.h"

i32 WindowActive = 1;
i32 PanelSliding = 1;
i32 SilentErrors = 0;
i32 NetworkLaunch = 0;
char NetworkColour = 0;
i32 MapInMissionDir = 1;
i32 DevFrameSkipAllowed = 0;
i32 DevConsoleAllowed = 0;
i32 AutoResolveAllowed = 0;

SysInstance AppInstance = 0;
SysWindow MainWindow = 0;
SysBrush BlackBrush = 0;
SysCursor ArrowCursor = 0;
char DiscDriveLetter = 0;
i32 RepaintCountdown = 0;

const char AppTitle[] = "ZIZEZEDO - Captains of the Windward Sea";

static const char CreditsText[] =
    "ZIZEZEDO\n\n"
    "A naval strategy game of the age of sail.\n\n"
    "Programming, pictures, sounds and data:\n"
    "the ZIZEZEDO team.";

// This file reports one error code, for both a refused class registration and a failed window
// creation.
enum : u32 { ERR_WINDOW = 1 };

// Puts every shell switch back to the same values as the initialisers above, and resets the state
// of other modules it touches through their own functions.
void App_SetDefaults()
{
    WindowActive = 1;
    PanelSliding = 1;
    SilentErrors = 0;
    NetworkLaunch = 0;
    NetworkColour = 0;
    MapInMissionDir = 1;
    DevFrameSkipAllowed = 0;
    DevConsoleAllowed = 0;
    AutoResolveAllowed = 0;
    FollowMode = 0;
    DisplaySwitches.fogOfWar = 1;
    DisplaySwitches.oldMap = 1;
    Input_ClearHeld();
    Dxddraw_ClearGlobals();
    ViewBuffer = nullptr;
    BlendTable = nullptr;
    LastFileSize = 0;
    View_ClearScroll();
    MissionResult = 0;
    DiscDriveLetter = 0;
    TextTargetPitch = 640;
    EditCaretChar = '|';
}

static void ShowSwitchBox(const char* text, const char* title, u32 style)
{
    SysWin_MessageBox(0, text, title, style);
}

static const u32 InfoSystemModal = SYS_MB_OK | SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL;

static bool IsNetworkColour(char c)
{
    return c == 'B' || c == 'G' || c == 'O' || c == 'R' || c == 'Y';
}

// One switch; next is the character after the switch letter (for /R).
static void ApplySwitch(char c, char next)
{
    // Switches are case-sensitive except /I, which also matches /i. /S is accepted and does
    // nothing, and any other character brings up the warning box naming it.
    switch (c) {
    case '!': ShowSwitchBox("OK, U WANNA CHEAT!", "GAMECHEAT", InfoSystemModal); break;
    case '6': DevFrameSkipAllowed = 1; break;
    case '7': DevConsoleAllowed = 1; break;
    case 'B': AutoResolveAllowed = 1; break;
    case 'C': ShowSwitchBox(CreditsText, "CREDITS", InfoSystemModal); break;
    case 'D': FollowMode = 1; break;
    case 'E': SilentErrors = 1; break;
    case 'I':
    case 'i': MapInMissionDir = 0; break;
    case 'M':
        DisplaySwitches.fogOfWar = 0;
        DisplaySwitches.oldMap = 0;
        ShowSwitchBox("OLDMAP OFF - VISIBILITY ON", "CHEAT", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        break;
    case 'P': PanelSliding = 0; break;
    // /R shows its box first, then keeps the next character as the colour even when that character
    // is rejected; only NetworkLaunch is cleared in that case. With "/RG" the launch is on and the
    // colour is 'G'; with "/RX" the launch is off and NetworkColour holds 'X'.
    case 'R':
        ShowSwitchBox("Reseau received", "Test arg", InfoSystemModal);
        NetworkLaunch = 1;
        NetworkColour = next;
        if (!IsNetworkColour(next)) {
            ShowSwitchBox("ERROR bad network initialisation", "Network Zizezedo", SYS_MB_OK);
            NetworkLaunch = 0;
        }
        break;
    case 'S': break;
    case 'V':
        DisplaySwitches.oldMap = 0;
        ShowSwitchBox("OLDMAP OFF", "CHEAT", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        break;
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "INVALID PARAMETER: /%c", c);
        ShowSwitchBox(text, "WARNING!", InfoSystemModal);
        break;
    }
    }
}

void App_ParseCommandLine(const char* text)
{
    // MapInMissionDir goes back to 1 before parsing, so it ends up 0 only when this line has /I or
    // /i. A null or empty line leaves every other switch as it was.
    MapInMissionDir = 1;
    if (!text || !*text)
        return;
    // Every '/' anywhere in the text starts a switch, so "/P/E" sets both, and the characters
    // between switches are ignored.
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] != '/')
            continue;
        char c = text[i + 1];
        // The character after the letter is read only when the letter is not the terminator, so a
        // trailing "/" never reads past the end of the string.
        ApplySwitch(c, c ? text[i + 2] : 0);
    }
}

void App_LoadArrowCursor()
{
    ArrowCursor = SysWin_LoadCursorFile(Path_InData("CURSORS\\ARROW.CUR"));
    SysWin_SetClassCursor(MainWindow, ArrowCursor);
    SysWin_SetCursor(ArrowCursor);
}

// Each step needs the one before it: the window needs the class, and the mode needs the display
// object. The first failure returns 0, and only the class and window failures are reported here.
int App_CreateWindow(SysInstance instance, int showMode)
{
    AppInstance = instance;
    BlackBrush = SysWin_CreateSolidBrush(0);
    SysIcon icon = SysWin_LoadIconFile(Path_InExeDir("ZIZEZEDO.ICO"));
    SysWindowClass windowClass = {};
    windowClass.style = SYS_CLASS_OWNDC | SYS_CLASS_DBLCLKS | SYS_CLASS_HREDRAW | SYS_CLASS_VREDRAW;
    windowClass.procedure = App_WndProc;
    windowClass.icon = icon ? icon : SysWin_DefaultIcon();
    windowClass.cursor = 0;
    windowClass.background = BlackBrush;
    windowClass.name = AppTitle;
    if (!SysWin_RegisterClass(&windowClass)) {
        Err_Report(ERR_WINDOW, ERR_HERE);
        return 0;
    }
    MainWindow = SysWin_Create(AppTitle, AppTitle, SYS_WINDOW_POPUP);
    if (!MainWindow) {
        Err_Report(ERR_WINDOW, ERR_HERE);
        return 0;
    }
    SysWin_Update(MainWindow);
    SysWin_Show(MainWindow, showMode);
    if (!Dxddraw_Create())
        return 0;
    return App_SetVideoMode();
}

int App_SetVideoMode()
{
    return Dxddraw_SetMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16);
}

void App_RestoreDisplayMode()
{
    Dxddraw_RestoreMode();
}

void App_CloseWindow()
{
    App_RestoreDisplayMode();
    Dxddraw_ReleasePrimary();
    SysWin_Destroy(MainWindow);
    MainWindow = 0;
    SysWin_DeleteBrush(BlackBrush);
    BlackBrush = 0;
}

// ---- Window procedure -------------------------------------------------

// Switching away gives the display back to the desktop.
static void ReleaseDisplay()
{
    App_RestoreDisplayMode();
    Dxddraw_ReleasePrimary();
    WindowActive = 0;
}

// The low bit of first is the activation and its high 16 bits are the minimised flag. A minimised
// deactivation gives the display back. An activation rebuilds the display, mode and cursor and
// starts RepaintCountdown at 4, but only when the window is focused and WindowActive is 0, so a
// plain re-focus does not build the display twice.
static void OnActivate(u32 first)
{
    bool minimised = (first >> 16) != 0;
    bool activating = (first & 1) != 0;
    if (minimised && !activating) {
        ReleaseDisplay();
        return;
    }
    if (activating && SysWin_GetFocus() == MainWindow && WindowActive == 0) {
        WindowActive = 1;
        Dxddraw_Create();
        App_SetVideoMode();
        App_LoadArrowCursor();
        RepaintCountdown = 4;
    }
}

static void SetModifierHeld(u32 key, i32 held)
{
    if (key == SYS_VK_CONTROL)
        InputState.ctrlHeld = held;
    else if (key == SYS_VK_SHIFT)
        InputState.shiftHeld = held;
    else if (key == SYS_VK_MENU)
        InputState.altHeld = held;
}

i32 App_WndProc(SysWindow window, u32 message, u32 first, i32 second)
{
    switch (message) {
    case SYS_MSG_CLOSE:
        SysWin_PostQuitMessage(0);
        return 0;
    case SYS_MSG_DESTROY:
        return 0;
    case SYS_MSG_KILLFOCUS:
        if (SysWin_GetFocus() == MainWindow)
            ReleaseDisplay();
        break;
    case SYS_MSG_ACTIVATE:
        OnActivate(first);
        break;
    case SYS_MSG_KEYDOWN:
        // Auto-repeated key-downs, where the key was already down, are dropped before they reach
        // the input handlers, so a held key counts once.
        if (static_cast<u32>(second) & SYS_KEYFLAG_WAS_DOWN)
            break;
        SetModifierHeld(first, 1);
        return Input_OnKeyDown(window, message, first, second);
    // Alt arrives as a system key, so its held flag is kept here rather than through
    // SetModifierHeld.
    case SYS_MSG_SYSKEYDOWN:
        if (first == SYS_VK_MENU)
            InputState.altHeld = 1;
        return Input_OnKeyDown(window, message, first, second);
    case SYS_MSG_KEYUP:
        SetModifierHeld(first, 0);
        return Input_OnKeyUp(window, message, first, second);
    case SYS_MSG_SYSKEYUP:
        if (first == SYS_VK_MENU)
            InputState.altHeld = 0;
        // Alt+Tab marks the window inactive at once, which stops every Blit present until
        // OnActivate sets WindowActive again.
        if (first == SYS_VK_TAB && InputState.altHeld)
            WindowActive = 0;
        return Input_OnKeyUp(window, message, first, second);
    case SYS_MSG_CHAR: return Input_OnChar(window, message, first, second);
    case SYS_MSG_MOUSEMOVE: return Input_OnMouseMove(window, message, first, second);
    case SYS_MSG_LBUTTONDOWN: return Input_OnLButtonDown(window, message, first, second);
    case SYS_MSG_LBUTTONUP: return Input_OnLButtonUp(window, message, first, second);
    case SYS_MSG_LBUTTONDBLCLK: return Input_OnLButtonDblClk(window, message, first, second);
    case SYS_MSG_RBUTTONDOWN: return Input_OnRButtonDown(window, message, first, second);
    case SYS_MSG_RBUTTONUP: return Input_OnRButtonUp(window, message, first, second);
    default: break;
    }
    // Messages that end in break, and all unlisted ones, still get default processing. CLOSE only
    // posts the quit message and leaves the window for App_CloseWindow.
    return SysWin_DefaultProc(window, message, first, second);
}

int App_PumpMessage(SysMsg* message)
{
    if (!SysWin_PeekMessage(message))
        return 0;
    SysWin_TranslateMessage(message);
    SysWin_DispatchMessage(message);
    return 1;
}
