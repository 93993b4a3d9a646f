/*
 * Turns the window procedure's key, character and mouse messages into codes on two rings and flags
 * in InputState, then passes every message on to SysWin_DefaultProc. Input_QueuePut writes the
 * rings; Input_QueueGet and Input_QueueGetMarked advance the same read index, and Input_EmptyQueue
 * drains a ring. Special keys and arrows are queued at key-down, Escape at key-up, and typed
 * characters carry KEY_TYPED_MARK.
 */
#include "engine/input.h"

#include "engine/state.h"
#include "platform/syswin.h"

InputQueue MouseQueue = {};
InputQueue KeyQueue = {};
InputStateRecord InputState = {};
u32 CurrentKey = 0;

void Input_QueuePut(InputQueue* queue, u32 code)
{
    queue->codes[queue->write] = code;
    queue->write = (queue->write + 1) % INPUT_QUEUE_SIZE;
    // Write has caught up with read, so the ring would read as empty. For example, with read at 5
    // and 99 codes unread, this put lands at 4 and write wraps to 5.
    if (queue->write == queue->read) {
        // Full: restart with the new code alone; older unread codes are lost.
        queue->read = 0;
        queue->codes[0] = code;
        queue->write = 1;
    }
}

u32 Input_QueueGetMarked(InputQueue* queue)
{
    if (queue->read == queue->write)
        return 0;
    u32 code = queue->codes[queue->read];
    queue->read = (queue->read + 1) % INPUT_QUEUE_SIZE;
    return code;
}

u32 Input_QueueGet(InputQueue* queue)
{
    return Input_QueueGetMarked(queue) & ~KEY_TYPED_MARK;
}

void Input_EmptyQueue(InputQueue* queue)
{
    // Stops at the first 0, which is the value an empty ring returns.
    while (Input_QueueGet(queue) != 0) {
    }
}

void Input_ClearHeld()
{
    // All held flags go back to 0 but the cursor position survives; in this file only
    // Input_OnMouseMove sets it.
    i32 x = InputState.cursorX;
    i32 y = InputState.cursorY;
    InputState = {};
    InputState.cursorX = x;
    InputState.cursorY = y;
}

static i32* ArrowFlag(u32 key)
{
    switch (key) {
    case SYS_VK_LEFT: return &InputState.leftArrowHeld;
    case SYS_VK_UP: return &InputState.upArrowHeld;
    case SYS_VK_RIGHT: return &InputState.rightArrowHeld;
    case SYS_VK_DOWN: return &InputState.downArrowHeld;
    default: return nullptr;
    }
}

// Keys queued at key-down as virtual keys (letters and the like arrive as
// characters instead, Escape at key-up).
static bool IsSpecialKey(u32 key)
{
    switch (key) {
    case SYS_VK_CONTROL: case SYS_VK_MENU: case SYS_VK_PAUSE:
    case SYS_VK_PRIOR: case SYS_VK_NEXT: case SYS_VK_END: case SYS_VK_HOME:
    case SYS_VK_INSERT: case SYS_VK_DELETE:
        return true;
    default:
        return key >= SYS_VK_F1 && key <= SYS_VK_F12;
    }
}

static bool DigitsQueuedAsKeys()
{
    // With Ctrl held, digits are always queued; otherwise they are queued only in states 10 and 6
    // while ConsoleOpen is 0.
    if (InputState.ctrlHeld)
        return true;
    i32 state = State_GetCurrent();
    return (state == 10 || state == 6) && ConsoleOpen == 0;
}

i32 Input_OnKeyDown(SysWindow window, u32 message, u32 first, i32 second)
{
    u32 key = first;
    if (IsSpecialKey(key)) {
        CurrentKey = key;
        Input_QueuePut(&KeyQueue, key);
    } else if (i32* arrow = ArrowFlag(key)) {
        *arrow = 1;
        CurrentKey = key;
        Input_QueuePut(&KeyQueue, key);
    } else if (key >= SYS_VK_0 && key <= SYS_VK_9) {
        if (DigitsQueuedAsKeys())
            Input_QueuePut(&KeyQueue, key);
    } else if (key == 'G') {
        InputState.gHeld = 1;
    }
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnKeyUp(SysWindow window, u32 message, u32 first, i32 second)
{
    u32 key = first;
    // Escape is queued only here; Input_OnChar skips it so it is not queued twice.
    if (key == SYS_VK_ESCAPE)
        Input_QueuePut(&KeyQueue, SYS_VK_ESCAPE);
    else if (i32* arrow = ArrowFlag(key))
        *arrow = 0;
    else if (key == 'G')
        InputState.gHeld = 0;
    // Cleared on every key-up, even of a key that never set it.
    CurrentKey = 0;
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnChar(SysWindow window, u32 message, u32 first, i32 second)
{
    if (first != SYS_VK_ESCAPE)
        Input_QueuePut(&KeyQueue, (first & 0xFFFF) | KEY_TYPED_MARK);
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnLButtonDown(SysWindow window, u32 message, u32 first, i32 second)
{
    InputState.leftHeld = 1;
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_DOWN);
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnRButtonDown(SysWindow window, u32 message, u32 first, i32 second)
{
    Input_QueuePut(&MouseQueue, MOUSE_RIGHT_DOWN);
    InputState.rightHeld = 1;
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnLButtonUp(SysWindow window, u32 message, u32 first, i32 second)
{
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_UP);
    InputState.leftHeld = 0;
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnRButtonUp(SysWindow window, u32 message, u32 first, i32 second)
{
    Input_QueuePut(&MouseQueue, MOUSE_RIGHT_UP);
    InputState.rightHeld = 0;
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnLButtonDblClk(SysWindow window, u32 message, u32 first, i32 second)
{
    // A double click queues its own code and leaves leftHeld alone.
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_DOUBLE);
    return SysWin_DefaultProc(window, message, first, second);
}

i32 Input_OnMouseMove(SysWindow window, u32 message, u32 first, i32 second)
{
    // x is in the low 16 bits and y in the high 16, so 0x00C80140 gives x 320 and y 200. Going
    // through u32 keeps either half from sign-extending, so each lies in 0 to 65535.
    u32 position = static_cast<u32>(second);
    InputState.cursorX = static_cast<i32>(position & 0xFFFF);
    InputState.cursorY = static_cast<i32>(position >> 16);
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
    return SysWin_DefaultProc(window, message, first, second);
}
