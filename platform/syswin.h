// The one window, its message queue, message boxes, cursor and icon.
//
// Messages follow the old desktop model the game was written for: a
// window procedure receives (window, message, first, second) and the
// program pumps the queue itself with a non-blocking peek.
#pragma once

#include "platform/systypes.h"

// Message numbers (our own numbering).
enum SysMessage : u32 {
    SYS_MSG_NONE = 0,
    SYS_MSG_CLOSE,
    SYS_MSG_DESTROY,
    SYS_MSG_QUIT,
    SYS_MSG_ACTIVATE,       // first: low 16 bits activation kind, high 16 bits minimised flag
    SYS_MSG_KILLFOCUS,
    SYS_MSG_KEYDOWN,        // first: virtual key; second: key flags (below)
    SYS_MSG_KEYUP,
    SYS_MSG_SYSKEYDOWN,     // with Alt held, or F10
    SYS_MSG_SYSKEYUP,
    SYS_MSG_CHAR,           // first: 8-bit character of the game's code page
    SYS_MSG_SYSCHAR,        // character typed with Alt held
    SYS_MSG_MOUSEMOVE,      // second: x in low 16 bits, y in high 16 bits
    SYS_MSG_LBUTTONDOWN,
    SYS_MSG_LBUTTONUP,
    SYS_MSG_LBUTTONDBLCLK,
    SYS_MSG_RBUTTONDOWN,
    SYS_MSG_RBUTTONUP,
    SYS_MSG_RBUTTONDBLCLK,
    SYS_MSG_PAINT,
};

// Activation kinds in the low 16 bits of SYS_MSG_ACTIVATE's first parameter.
enum : u32 {
    SYS_ACTIVATE_INACTIVE = 0,
    SYS_ACTIVATE_ACTIVE = 1,
    SYS_ACTIVATE_CLICK = 2,
};

// Key message flags in the second parameter.
enum : u32 {
    SYS_KEYFLAG_REPEAT_COUNT = 0x0000FFFFu,
    SYS_KEYFLAG_ALT = 1u << 29,       // context: Alt held
    SYS_KEYFLAG_WAS_DOWN = 1u << 30,  // previous key state: auto-repeat
    SYS_KEYFLAG_RELEASED = 1u << 31,  // transition: key going up
};

// Virtual-key numbers the game uses (the old system's numbering).
enum : u32 {
    SYS_VK_BACK = 8, SYS_VK_TAB = 9, SYS_VK_RETURN = 13,
    SYS_VK_SHIFT = 16, SYS_VK_CONTROL = 17, SYS_VK_MENU = 18, SYS_VK_PAUSE = 19,
    SYS_VK_CAPITAL = 20, SYS_VK_ESCAPE = 27, SYS_VK_SPACE = 32,
    SYS_VK_PRIOR = 33, SYS_VK_NEXT = 34, SYS_VK_END = 35, SYS_VK_HOME = 36,
    SYS_VK_LEFT = 37, SYS_VK_UP = 38, SYS_VK_RIGHT = 39, SYS_VK_DOWN = 40,
    SYS_VK_INSERT = 45, SYS_VK_DELETE = 46,
    SYS_VK_0 = 48, SYS_VK_9 = 57, SYS_VK_A = 65, SYS_VK_Z = 90,
    SYS_VK_NUMPAD0 = 96, SYS_VK_NUMPAD9 = 105,
    SYS_VK_MULTIPLY = 106, SYS_VK_ADD = 107, SYS_VK_SUBTRACT = 109,
    SYS_VK_DECIMAL = 110, SYS_VK_DIVIDE = 111,
    SYS_VK_F1 = 112, SYS_VK_F10 = 121, SYS_VK_F12 = 123,
    SYS_VK_OEM_1 = 186, SYS_VK_OEM_PLUS = 187, SYS_VK_OEM_COMMA = 188,
    SYS_VK_OEM_MINUS = 189, SYS_VK_OEM_PERIOD = 190, SYS_VK_OEM_2 = 191,
    SYS_VK_OEM_3 = 192, SYS_VK_OEM_4 = 219, SYS_VK_OEM_5 = 220,
    SYS_VK_OEM_6 = 221, SYS_VK_OEM_7 = 222,
};

struct SysMsg {
    SysWindow window;
    u32 message;      // SysMessage
    u32 first;
    i32 second;
    u32 time;         // clock at posting
};

typedef i32 (*SysWindowProc)(SysWindow window, u32 message, u32 first, i32 second);

// Class style flags.
enum : u32 {
    SYS_CLASS_OWNDC = 1, SYS_CLASS_DBLCLKS = 2, SYS_CLASS_HREDRAW = 4, SYS_CLASS_VREDRAW = 8,
};

struct SysWindowClass {
    u32 style;
    SysWindowProc procedure;
    SysIcon icon;
    SysCursor cursor;
    SysBrush background;
    const char* name;
};

// Window style flags.
enum : u32 { SYS_WINDOW_POPUP = 1, SYS_WINDOW_VISIBLE = 2 };

int SysWin_RegisterClass(const SysWindowClass* windowClass);     // 1 or 0
SysWindow SysWin_Create(const char* className, const char* title, u32 style);  // 0 on failure
void SysWin_Show(SysWindow window, int showMode);
void SysWin_Update(SysWindow window);
void SysWin_Destroy(SysWindow window);
SysWindow SysWin_GetFocus();

// Non-blocking peek with removal; 1 when a message was taken.
int SysWin_PeekMessage(SysMsg* msg);
// 1 while the key is down as the key messages taken from the queue so far
// have it (the old system's key state of the thread, not the keyboard's):
// a key pressed before a screen and still held reads down, though its
// messages are long gone.
int SysWin_GetKeyState(u32 virtualKey);
// Posts the control character a key-down produces, as the old translation
// did: 8, 9, 13 and 27 from their keys, 1-26 from Ctrl+letter. Printable
// characters come from the host's text input instead (SysInput_Text).
void SysWin_TranslateMessage(const SysMsg* msg);
i32 SysWin_DispatchMessage(const SysMsg* msg);
i32 SysWin_DefaultProc(SysWindow window, u32 message, u32 first, i32 second);
void SysWin_PostQuitMessage(int code);

// Message boxes: style flags and results.
enum : u32 {
    SYS_MB_OK = 0x0, SYS_MB_OKCANCEL = 0x1, SYS_MB_YESNO = 0x4,
    SYS_MB_ICONSTOP = 0x10, SYS_MB_ICONQUESTION = 0x20, SYS_MB_ICONWARNING = 0x30,
    SYS_MB_ICONINFORMATION = 0x40,
    SYS_MB_SYSTEMMODAL = 0x1000, SYS_MB_TASKMODAL = 0x2000,
};
enum : i32 { SYS_ID_OK = 1, SYS_ID_CANCEL = 2, SYS_ID_YES = 6, SYS_ID_NO = 7 };

// Blocking box; texts are in the game's 8-bit code page. Owner may be 0.
i32 SysWin_MessageBox(SysWindow owner, const char* text, const char* title, u32 style);

// The boxes shown so far (both back-ends record them; tests read them).
int SysWin_BoxCount();
// i-th box; null pointers when out of range.
void SysWin_BoxAt(int index, const char** title, const char** text, u32* style);
void SysWin_ClearBoxes();
// The style as words, as the box log writes it ("stop task-modal").
const char* SysWin_StyleWords(u32 style);

// Cursor: shown while the display count is >= 0. Returns the new count.
int SysWin_ShowCursor(int show);
void SysWin_ClipCursor(const SysRect* rect);   // null frees the cursor
void SysWin_GetClipCursor(SysRect* rect);
void SysWin_GetCursorPos(i32* x, i32* y);
// Loads a cursor or icon from a file in the old cursor and icon formats
// (plain directories of uncompressed bitmaps: 1-bit with mask or 32-bit).
SysCursor SysWin_LoadCursorFile(const char* path);   // 0 on failure
SysIcon SysWin_LoadIconFile(const char* path);       // 0 on failure
SysIcon SysWin_DefaultIcon();
void SysWin_SetClassCursor(SysWindow window, SysCursor cursor);
void SysWin_SetCursor(SysCursor cursor);
SysCursor SysWin_CurrentCursor();
SysIcon SysWin_WindowIcon(SysWindow window);
// Size and hot spot of a loaded cursor or icon; 0 when unknown.
int SysWin_ImageInfo(i32 handle, i32* width, i32* height, i32* hotX, i32* hotY);

SysBrush SysWin_CreateSolidBrush(u32 colour);
void SysWin_DeleteBrush(SysBrush brush);

// Double-click time in milliseconds.
enum : u32 { SYS_DOUBLE_CLICK_MS = 500 };
