// The window, its message queue and the input model shared by both
// back-ends: key states, translation to characters, double clicks,
// activation and focus, the cursor's count, clip and position.
#include "platform/syswin.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysdisplay.h"
#include "platform/systext.h"

namespace {

struct ClassRecord {
    std::string name;
    SysWindowClass windowClass;
};

struct WindowRecord {
    bool exists = false;
    size_t classIndex = 0;
    std::string titleUtf8;
    bool visible = false;
    bool shownOnce = false;
    bool needsPaint = false;
};

struct ClickRecord {
    bool valid = false;
    u64 time = 0;
    i32 x = 0;
    i32 y = 0;
};

enum : i32 { DOUBLE_CLICK_SLACK = 2 };
// The old system's button and modifier bits in a mouse message's first parameter.
enum : u32 { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_SHIFT = 4, MOUSE_CONTROL = 8 };

const SysWindow MainHandle = 1;
const u32 KeyF4 = SYS_VK_F1 + 3;

}  // namespace

static std::vector<ClassRecord> Classes;
static WindowRecord Window;
static SysWindow Focus = 0;
static std::deque<SysMsg> Queue;

// Two key states, as the old system kept: the input state changes when a
// key event arrives (repeat bit, system keys); the queue state changes when
// the key message is taken from the queue, so translating a message sees
// the modifiers as they were when that key went down, even when later key
// events are already queued behind it.
static bool InputKeyDown[256];
static bool QueueKeyDown[256];
static bool InputCapsLock = false;
static bool QueueCapsLock = false;

static i32 MouseX = 0;
static i32 MouseY = 0;
static bool ButtonHeld[2];
static ClickRecord LastClick[2];
static SysRect Clip = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

static int CursorCount = 0;
static SysCursor Cursor = 0;
static SysBrush LastBrush = 0;

void SysWin_ResetState()
{
    Classes.clear();
    Window = WindowRecord();
    Focus = 0;
    Queue.clear();
    for (int i = 0; i < 256; ++i)
        InputKeyDown[i] = QueueKeyDown[i] = false;
    InputCapsLock = QueueCapsLock = false;
    MouseX = MouseY = 0;
    ButtonHeld[0] = ButtonHeld[1] = false;
    LastClick[0] = LastClick[1] = ClickRecord();
    Clip = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    CursorCount = 0;
    Cursor = 0;
    LastBrush = 0;
}

static u32 TimeNow()
{
    return static_cast<u32>(SysBackend_Current().elapsed());
}

static void Post(u32 message, u32 first, i32 second, u32 layoutChar = 0)
{
    SysMsg msg = {};
    msg.window = Window.exists ? MainHandle : 0;
    msg.message = message;
    msg.first = first;
    msg.second = second;
    msg.time = TimeNow();
    msg.layoutChar = layoutChar;
    Queue.push_back(msg);
}

static SysWindowProc ProcedureOf(SysWindow window)
{
    if (window != MainHandle || !Window.exists)
        return nullptr;
    return Classes[Window.classIndex].windowClass.procedure;
}

static i32 Send(SysWindow window, u32 message, u32 first, i32 second)
{
    SysWindowProc procedure = ProcedureOf(window);
    return procedure ? procedure(window, message, first, second) : 0;
}

// ---- Classes and the window ----

static int FindClass(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < Classes.size(); ++i) {
        if (SysText_SameIgnoringCase(Classes[i].name.c_str(), name))
            return static_cast<int>(i);
    }
    return -1;
}

int SysWin_RegisterClass(const SysWindowClass* windowClass)
{
    if (!windowClass || !windowClass->procedure || !windowClass->name)
        return 0;
    if (FindClass(windowClass->name) >= 0)
        return 0;
    ClassRecord record;
    record.name = windowClass->name;
    record.windowClass = *windowClass;
    record.windowClass.name = nullptr;   // the caller's string may not live on
    Classes.push_back(record);
    return 1;
}

SysWindow SysWin_Create(const char* className, const char* title, u32 style)
{
    int classIndex = FindClass(className);
    if (classIndex < 0 || Window.exists)
        return 0;
    std::string titleUtf8 = SysText_ToUtf8(title);
    if (!SysBackend_Current().createWindow(titleUtf8.c_str()))
        return 0;
    Window = WindowRecord();
    Window.exists = true;
    Window.classIndex = static_cast<size_t>(classIndex);
    Window.titleUtf8 = titleUtf8;
    SysBackend_Current().setWindowIcon(SysImage_Find(SysWin_WindowIcon(MainHandle)));
    if (style & SYS_WINDOW_VISIBLE)
        SysWin_Show(MainHandle, 1);
    return MainHandle;
}

const std::string& SysWin_TitleUtf8()
{
    return Window.titleUtf8;
}

// Showing the window the first time activates it and gives it the focus,
// with the activation sent straight to the procedure as the old system did.
void SysWin_Show(SysWindow window, int showMode)
{
    if (window != MainHandle || !Window.exists)
        return;
    bool show = showMode != 0;
    Window.visible = show;
    SysBackend_Current().showWindow(show);
    if (!show)
        return;
    Window.needsPaint = true;
    if (!Window.shownOnce) {
        Window.shownOnce = true;
        Focus = MainHandle;
        Send(MainHandle, SYS_MSG_ACTIVATE, SYS_ACTIVATE_ACTIVE, 0);
    }
}

void SysWin_Update(SysWindow window)
{
    if (window != MainHandle || !Window.exists || !Window.visible || !Window.needsPaint)
        return;
    Window.needsPaint = false;
    Send(MainHandle, SYS_MSG_PAINT, 0, 0);
}

void SysWin_Destroy(SysWindow window)
{
    if (window != MainHandle || !Window.exists)
        return;
    Send(MainHandle, SYS_MSG_DESTROY, 0, 0);
    Window.exists = false;
    Window.visible = false;
    SysBackend_Current().destroyWindow();
    Focus = 0;
    // Messages posted to a window die with it.
    for (auto it = Queue.begin(); it != Queue.end();) {
        if (it->window == MainHandle)
            it = Queue.erase(it);
        else
            ++it;
    }
}

SysWindow SysWin_GetFocus()
{
    return Focus;
}

// ---- The queue ----

static void FollowKeyMessage(const SysMsg& msg)
{
    u32 key = msg.first & 0xFF;
    switch (msg.message) {
    case SYS_MSG_KEYDOWN:
    case SYS_MSG_SYSKEYDOWN:
        if (key == SYS_VK_CAPITAL && !QueueKeyDown[key])
            QueueCapsLock = !QueueCapsLock;
        QueueKeyDown[key] = true;
        break;
    case SYS_MSG_KEYUP:
    case SYS_MSG_SYSKEYUP:
        QueueKeyDown[key] = false;
        break;
    default:
        break;
    }
}

int SysWin_PeekMessage(SysMsg* msg)
{
    if (!msg)
        return 0;
    const SysBackend& backend = SysBackend_Current();
    backend.pump();
    SysRun_CheckUntil(backend.elapsed());
    if (!Queue.empty()) {
        *msg = Queue.front();
        Queue.pop_front();
        FollowKeyMessage(*msg);
        return 1;
    }
    if (Window.exists && Window.visible && Window.needsPaint) {
        Window.needsPaint = false;
        *msg = {};
        msg->window = MainHandle;
        msg->message = SYS_MSG_PAINT;
        msg->time = TimeNow();
        return 1;
    }
    backend.idle();
    return 0;
}

// Dispatching applies the focus changes activation messages stand for, so
// the focus query answers as the old system did while each is handled.
i32 SysWin_DispatchMessage(const SysMsg* msg)
{
    if (!msg)
        return 0;
    u32 kind = msg->first & 0xFFFF;
    bool minimised = (msg->first >> 16) != 0;
    bool activation = msg->message == SYS_MSG_ACTIVATE;
    if (activation && kind != SYS_ACTIVATE_INACTIVE && Window.exists)
        Focus = MainHandle;
    i32 result = Send(msg->window, msg->message, msg->first, msg->second);
    if (msg->message == SYS_MSG_KILLFOCUS || (activation && minimised && kind == 0))
        Focus = 0;
    return result;
}

i32 SysWin_DefaultProc(SysWindow window, u32 message, u32 first, i32 second)
{
    switch (message) {
    case SYS_MSG_CLOSE:
        SysWin_Destroy(window);
        return 0;
    case SYS_MSG_SYSKEYDOWN:
        // Alt+F4 asks the window to close, as the old system did.
        if (first == KeyF4 && (static_cast<u32>(second) & SYS_KEYFLAG_ALT))
            Post(SYS_MSG_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

void SysWin_PostQuitMessage(int code)
{
    SysMsg msg = {};
    msg.message = SYS_MSG_QUIT;
    msg.first = static_cast<u32>(code);
    msg.time = TimeNow();
    Queue.push_back(msg);
}

// ---- Translation ----

static bool IsLowerLetter(u32 c)
{
    return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xFF ||
           (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

static u32 UpperOf(u32 c)
{
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c - 0x20;
    }
}

static u32 UsShifted(u32 c)
{
    static const char Plain[] = "1234567890-=[]\\;',./`";
    static const char Shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; Plain[i]; ++i) {
        if (static_cast<u32>(Plain[i]) == c)
            return static_cast<u8>(Shifted[i]);
    }
    return c;
}

u32 SysInput_UsLayoutChar(u32 virtualKey)
{
    if ((virtualKey >= SYS_VK_A && virtualKey <= SYS_VK_Z))
        return virtualKey - SYS_VK_A + 'a';
    if (virtualKey >= SYS_VK_0 && virtualKey <= SYS_VK_9)
        return virtualKey;
    switch (virtualKey) {
    case SYS_VK_SPACE: return ' ';
    case SYS_VK_OEM_1: return ';';
    case SYS_VK_OEM_PLUS: return '=';
    case SYS_VK_OEM_COMMA: return ',';
    case SYS_VK_OEM_MINUS: return '-';
    case SYS_VK_OEM_PERIOD: return '.';
    case SYS_VK_OEM_2: return '/';
    case SYS_VK_OEM_3: return '`';
    case SYS_VK_OEM_4: return '[';
    case SYS_VK_OEM_5: return '\\';
    case SYS_VK_OEM_6: return ']';
    case SYS_VK_OEM_7: return '\'';
    default: return 0;
    }
}

static u32 FixedCharacterOf(u32 key)
{
    switch (key) {
    case SYS_VK_BACK: return 8;
    case SYS_VK_TAB: return 9;
    case SYS_VK_RETURN: return 13;
    case SYS_VK_ESCAPE: return 27;
    case SYS_VK_SPACE: return ' ';
    default: return 0;
    }
}

static u32 KeypadCharacterOf(u32 key)
{
    if (key >= SYS_VK_NUMPAD0 && key <= SYS_VK_NUMPAD9)
        return '0' + (key - SYS_VK_NUMPAD0);
    switch (key) {
    case SYS_VK_MULTIPLY: return '*';
    case SYS_VK_ADD: return '+';
    case SYS_VK_SUBTRACT: return '-';
    case SYS_VK_DECIMAL: return '.';
    case SYS_VK_DIVIDE: return '/';
    default: return 0;
    }
}

static u32 CharacterOf(u32 key, u32 layoutChar)
{
    bool shift = QueueKeyDown[SYS_VK_SHIFT];
    bool ctrl = QueueKeyDown[SYS_VK_CONTROL];
    bool alt = QueueKeyDown[SYS_VK_MENU];
    if (u32 fixed = FixedCharacterOf(key))
        return fixed;
    if (ctrl)
        return !alt && key >= SYS_VK_A && key <= SYS_VK_Z ? key - SYS_VK_A + 1 : 0;
    if (u32 keypad = KeypadCharacterOf(key))
        return keypad;
    u32 base = layoutChar ? layoutChar : SysInput_UsLayoutChar(key);
    if (base < ' ' || base > 0xFF)
        return 0;
    if (IsLowerLetter(base))
        return shift != QueueCapsLock ? UpperOf(base) : base;
    return shift ? UsShifted(base) : base;
}

void SysWin_TranslateMessage(const SysMsg* msg)
{
    if (!msg || (msg->message != SYS_MSG_KEYDOWN && msg->message != SYS_MSG_SYSKEYDOWN))
        return;
    u32 character = CharacterOf(msg->first & 0xFF, msg->layoutChar);
    if (!character)
        return;
    SysMsg out = *msg;
    out.message = msg->message == SYS_MSG_SYSKEYDOWN ? SYS_MSG_SYSCHAR : SYS_MSG_CHAR;
    out.first = character;
    out.layoutChar = 0;
    // Read next, before any input queued behind the key-down.
    Queue.push_front(out);
}

// ---- Raw input ----

void SysInput_SetCapsLock(int on)
{
    InputCapsLock = QueueCapsLock = on != 0;
}

int SysInput_KeyIsDown(u32 virtualKey)
{
    return InputKeyDown[virtualKey & 0xFF] ? 1 : 0;
}

void SysInput_Key(u32 virtualKey, int down, u32 layoutChar)
{
    u32 key = virtualKey & 0xFF;
    bool wasDown = InputKeyDown[key];
    if (down && key == SYS_VK_CAPITAL && !wasDown)
        InputCapsLock = !InputCapsLock;
    InputKeyDown[key] = down != 0;
    bool alt = InputKeyDown[SYS_VK_MENU];
    bool ctrl = InputKeyDown[SYS_VK_CONTROL];
    bool system = (alt && !ctrl) || key == SYS_VK_F10 || (key == SYS_VK_MENU && !ctrl);
    u32 flags = 1;
    if (alt)
        flags |= SYS_KEYFLAG_ALT;
    if (down && wasDown)
        flags |= SYS_KEYFLAG_WAS_DOWN;
    if (!down)
        flags |= SYS_KEYFLAG_WAS_DOWN | SYS_KEYFLAG_RELEASED;
    u32 message = down ? (system ? SYS_MSG_SYSKEYDOWN : SYS_MSG_KEYDOWN)
                       : (system ? SYS_MSG_SYSKEYUP : SYS_MSG_KEYUP);
    Post(message, key, static_cast<i32>(flags), down ? layoutChar : 0);
}

void SysInput_Char(u8 character)
{
    Post(SYS_MSG_CHAR, character, 1);
}

static u32 MouseFlags()
{
    u32 flags = 0;
    if (ButtonHeld[SYS_BUTTON_LEFT])
        flags |= MOUSE_LEFT;
    if (ButtonHeld[SYS_BUTTON_RIGHT])
        flags |= MOUSE_RIGHT;
    if (InputKeyDown[SYS_VK_SHIFT])
        flags |= MOUSE_SHIFT;
    if (InputKeyDown[SYS_VK_CONTROL])
        flags |= MOUSE_CONTROL;
    return flags;
}

static i32 PackedPosition()
{
    return static_cast<i32>((static_cast<u32>(MouseY) << 16) | static_cast<u32>(MouseX));
}

static i32 Clamp(i32 value, i32 low, i32 highExclusive)
{
    if (value >= highExclusive)
        value = highExclusive - 1;
    return value < low ? low : value;
}

static void KeepCursorInClip()
{
    MouseX = Clamp(MouseX, Clip.left, Clip.right);
    MouseY = Clamp(MouseY, Clip.top, Clip.bottom);
}

void SysInput_MouseMove(i32 x, i32 y)
{
    MouseX = x;
    MouseY = y;
    KeepCursorInClip();
    Post(SYS_MSG_MOUSEMOVE, MouseFlags(), PackedPosition());
}

static bool IsSecondClick(const ClickRecord& last, u64 now)
{
    return last.valid && now - last.time <= SYS_DOUBLE_CLICK_MS &&
           MouseX - last.x <= DOUBLE_CLICK_SLACK && last.x - MouseX <= DOUBLE_CLICK_SLACK &&
           MouseY - last.y <= DOUBLE_CLICK_SLACK && last.y - MouseY <= DOUBLE_CLICK_SLACK;
}

void SysInput_MouseButton(SysMouseButton button, int down)
{
    bool left = button == SYS_BUTTON_LEFT;
    ButtonHeld[button] = down != 0;
    if (!down) {
        Post(left ? SYS_MSG_LBUTTONUP : SYS_MSG_RBUTTONUP, MouseFlags(), PackedPosition());
        return;
    }
    u64 now = SysBackend_Current().elapsed();
    ClickRecord& last = LastClick[button];
    u32 message = left ? SYS_MSG_LBUTTONDOWN : SYS_MSG_RBUTTONDOWN;
    if (IsSecondClick(last, now)) {
        message = left ? SYS_MSG_LBUTTONDBLCLK : SYS_MSG_RBUTTONDBLCLK;
        last.valid = false;   // a third click starts over
    } else {
        last.valid = true;
        last.time = now;
        last.x = MouseX;
        last.y = MouseY;
    }
    Post(message, MouseFlags(), PackedPosition());
}

void SysInput_ReleaseButtons()
{
    if (ButtonHeld[SYS_BUTTON_LEFT])
        SysInput_MouseButton(SYS_BUTTON_LEFT, 0);
    if (ButtonHeld[SYS_BUTTON_RIGHT])
        SysInput_MouseButton(SYS_BUTTON_RIGHT, 0);
}

void SysInput_Focus(SysFocusEvent event)
{
    switch (event) {
    case SYS_FOCUS_LOST:
        Post(SYS_MSG_ACTIVATE, SYS_ACTIVATE_INACTIVE, 0);
        Post(SYS_MSG_KILLFOCUS, 0, 0);
        break;
    case SYS_FOCUS_GAINED:
    case SYS_FOCUS_RESTORE:
        Post(SYS_MSG_ACTIVATE, SYS_ACTIVATE_ACTIVE, 0);
        break;
    case SYS_FOCUS_CLICK_ACTIVATE:
        Post(SYS_MSG_ACTIVATE, SYS_ACTIVATE_CLICK, 0);
        break;
    case SYS_FOCUS_MINIMISE:
        Post(SYS_MSG_ACTIVATE, SYS_ACTIVATE_INACTIVE | (1u << 16), 0);
        break;
    }
}

void SysInput_Close()
{
    if (Window.exists)
        Post(SYS_MSG_CLOSE, 0, 0);
}

// ---- Cursor ----

int SysWin_CursorVisible()
{
    return CursorCount >= 0;
}

int SysWin_ShowCursor(int show)
{
    bool wasVisible = CursorCount >= 0;
    CursorCount += show ? 1 : -1;
    bool visible = CursorCount >= 0;
    if (visible != wasVisible)
        SysBackend_Current().setCursorVisible(visible);
    return CursorCount;
}

void SysWin_ClipCursor(const SysRect* rect)
{
    if (!rect) {
        Clip = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        return;
    }
    SysRect clip = *rect;
    clip.left = Clamp(clip.left, 0, SCREEN_WIDTH);
    clip.top = Clamp(clip.top, 0, SCREEN_HEIGHT);
    if (clip.right > SCREEN_WIDTH)
        clip.right = SCREEN_WIDTH;
    if (clip.bottom > SCREEN_HEIGHT)
        clip.bottom = SCREEN_HEIGHT;
    if (clip.right <= clip.left)
        clip.right = clip.left + 1;
    if (clip.bottom <= clip.top)
        clip.bottom = clip.top + 1;
    Clip = clip;
    KeepCursorInClip();
}

void SysWin_GetClipCursor(SysRect* rect)
{
    if (rect)
        *rect = Clip;
}

void SysWin_GetCursorPos(i32* x, i32* y)
{
    if (x)
        *x = MouseX;
    if (y)
        *y = MouseY;
}

void SysWin_SetClassCursor(SysWindow window, SysCursor cursor)
{
    if (window == MainHandle && Window.exists)
        Classes[Window.classIndex].windowClass.cursor = cursor;
    SysWin_SetCursor(cursor);
}

void SysWin_SetCursor(SysCursor cursor)
{
    Cursor = cursor;
    SysBackend_Current().setCursorImage(SysImage_Find(cursor));
}

SysCursor SysWin_CurrentCursor()
{
    return Cursor;
}

SysIcon SysWin_WindowIcon(SysWindow window)
{
    if (window != MainHandle || !Window.exists)
        return 0;
    SysIcon icon = Classes[Window.classIndex].windowClass.icon;
    return SysImage_Find(icon) ? icon : SysWin_DefaultIcon();
}

SysBrush SysWin_CreateSolidBrush(u32)
{
    return ++LastBrush;
}

void SysWin_DeleteBrush(SysBrush) {}
