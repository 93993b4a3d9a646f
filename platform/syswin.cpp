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
// Alt+Tab seen and no host focus change since: the old system always
// answered Alt+Tab with an activation, so the next input event brings one.
static bool AltTabUnanswered = false;

static i32 MouseX = 0;
static i32 MouseY = 0;
static bool ButtonHeld[2];
static ClickRecord LastClick[2];
static SysRect Clip = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

static int CursorCount = 0;
static bool HostCursorVisible = true;   // as last given to the back-end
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
    InputCapsLock = false;
    AltTabUnanswered = false;
    MouseX = MouseY = 0;
    ButtonHeld[0] = ButtonHeld[1] = false;
    LastClick[0] = LastClick[1] = ClickRecord();
    Clip = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    CursorCount = 0;
    HostCursorVisible = true;
    Cursor = 0;
    LastBrush = 0;
}

static u32 TimeNow()
{
    return static_cast<u32>(SysBackend_Current().elapsed());
}

static void Post(u32 message, u32 first, i32 second)
{
    SysMsg msg = {};
    msg.window = Window.exists ? MainHandle : 0;
    msg.message = message;
    msg.first = first;
    msg.second = second;
    msg.time = TimeNow();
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

static u32 MouseFlags();
static i32 PackedPosition();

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
        // A window that appears under the pointer hears where it is.
        Send(MainHandle, SYS_MSG_MOUSEMOVE, MouseFlags(), PackedPosition());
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

// The host cursor follows the count once per peek, never between a
// presenter's hide and show.
static void ApplyCursorVisibility()
{
    bool visible = CursorCount >= 0;
    if (visible == HostCursorVisible)
        return;
    HostCursorVisible = visible;
    SysBackend_Current().setCursorVisible(visible);
}

int SysWin_PeekMessage(SysMsg* msg)
{
    if (!msg)
        return 0;
    SysDisplay_PresentHeld();
    const SysBackend& backend = SysBackend_Current();
    SysRun_LiveLook(backend.elapsed());
    backend.pump();
    SysRun_CheckUntil(backend.elapsed());
    ApplyCursorVisibility();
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

int SysWin_GetKeyState(u32 virtualKey)
{
    return QueueKeyDown[virtualKey & 0xFF] ? 1 : 0;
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

static u32 ControlCharacterOf(u32 key)
{
    switch (key) {
    case SYS_VK_BACK: return 8;
    case SYS_VK_TAB: return 9;
    case SYS_VK_RETURN: return 13;
    case SYS_VK_ESCAPE: return 27;
    default: return 0;
    }
}

static u32 CharacterOf(u32 key)
{
    if (u32 control = ControlCharacterOf(key))
        return control;
    bool ctrlOnly = QueueKeyDown[SYS_VK_CONTROL] && !QueueKeyDown[SYS_VK_MENU];
    return ctrlOnly && key >= SYS_VK_A && key <= SYS_VK_Z ? key - SYS_VK_A + 1 : 0;
}

void SysWin_TranslateMessage(const SysMsg* msg)
{
    if (!msg || (msg->message != SYS_MSG_KEYDOWN && msg->message != SYS_MSG_SYSKEYDOWN))
        return;
    u32 character = CharacterOf(msg->first & 0xFF);
    if (!character)
        return;
    SysMsg out = *msg;
    out.message = msg->message == SYS_MSG_SYSKEYDOWN ? SYS_MSG_SYSCHAR : SYS_MSG_CHAR;
    out.first = character;
    // Read next, before any input queued behind the key-down.
    Queue.push_front(out);
}

// ---- Raw input ----

void SysInput_SetCapsLock(int on)
{
    InputCapsLock = on != 0;
}

int SysInput_CapsLockOn()
{
    return InputCapsLock ? 1 : 0;
}

static void AnswerAltTab()
{
    if (!AltTabUnanswered)
        return;
    AltTabUnanswered = false;
    Post(SYS_MSG_ACTIVATE, SYS_ACTIVATE_ACTIVE, 0);
}

int SysInput_KeyIsDown(u32 virtualKey)
{
    return InputKeyDown[virtualKey & 0xFF] ? 1 : 0;
}

void SysInput_Key(u32 virtualKey, int down)
{
    u32 key = virtualKey & 0xFF;
    bool partOfSwitch = key == SYS_VK_MENU || (key == SYS_VK_TAB && InputKeyDown[SYS_VK_MENU]);
    if (!partOfSwitch)
        AnswerAltTab();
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
    Post(message, key, static_cast<i32>(flags));
    if (key == SYS_VK_TAB && message == SYS_MSG_SYSKEYUP && alt)
        AltTabUnanswered = true;
}

void SysInput_Char(u8 character)
{
    AnswerAltTab();
    Post(SYS_MSG_CHAR, character, 1);
}

void SysInput_Text(const char* utf8, u32 modifiers)
{
    bool gameKeys = (modifiers & (SYS_TEXT_ALT | SYS_TEXT_CTRL)) != 0;
    if (gameKeys && !(modifiers & SYS_TEXT_ALTGR))
        return;
    std::string typed = SysText_TypedFromUtf8(utf8);
    if (typed.empty())
        return;
    AnswerAltTab();
    for (char c : typed)
        Post(SYS_MSG_CHAR, static_cast<u8>(c), 1);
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

void SysInput_PlacePointer(i32 x, i32 y)
{
    MouseX = x;
    MouseY = y;
    KeepCursorInClip();
}

// A mouse reports hundreds of moves a second while a game pass reads five
// messages, so a move that is last in the queue takes the new position
// and buttons instead of a second move queueing behind it: moves can no
// longer pile up ahead of the keys and clicks, and there is never more
// than one move between two other messages. Nothing else is merged.
static bool RefreshQueuedMove()
{
    if (Queue.empty() || Queue.back().message != SYS_MSG_MOUSEMOVE)
        return false;
    SysMsg& move = Queue.back();
    move.first = MouseFlags();
    move.second = PackedPosition();
    move.time = TimeNow();
    return true;
}

void SysInput_MouseMove(i32 x, i32 y)
{
    AnswerAltTab();
    MouseX = x;
    MouseY = y;
    KeepCursorInClip();
    if (!RefreshQueuedMove())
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
    AnswerAltTab();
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
    AltTabUnanswered = false;   // the host did act on it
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

// In a window (--window) the close button ends the run in order, as SIGTERM
// does; full screen keeps the old rule: the close reaches the window.
void SysInput_Close()
{
    if (SysRun_Options().window) {
        SysRun_RequestStop();
        return;
    }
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
    CursorCount += show ? 1 : -1;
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
