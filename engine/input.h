// The two input rings and the held-input state kept by the window
// procedure. Screens drain the rings in their own frame functions.
#pragma once

#include "platform/systypes.h"

enum : i32 { INPUT_QUEUE_SIZE = 100 };

// A ring of codes; empty when read == write, so it holds at most 99.
struct InputQueue {
    i32 read;
    i32 write;
    u32 codes[INPUT_QUEUE_SIZE];
};

enum MouseCode : u32 {
    MOUSE_LEFT_DOWN = 1,
    MOUSE_RIGHT_DOWN = 2,
    MOUSE_LEFT_UP = 4,
    MOUSE_RIGHT_UP = 8,
    MOUSE_LEFT_DOUBLE = 16,
    MOUSE_MOVED = 0x8000,
};

// A character message's code carries this mark in the key ring, so the
// edit line tells a typed '.' from the Delete key, '%' from Left and '\''
// from Right (each pair shares its number). Input_QueueGet drops the mark:
// every other screen reads the one shared numbering.
enum : u32 { KEY_TYPED_MARK = 0x10000 };

struct InputStateRecord {
    i32 cursorX, cursorY;
    i32 altHeld, ctrlHeld, shiftHeld;
    i32 leftHeld, rightHeld;
    i32 gHeld;   // the escort-order key of the sea game
    i32 rightArrowHeld, downArrowHeld, leftArrowHeld, upArrowHeld;
};

extern InputQueue MouseQueue;
extern InputQueue KeyQueue;
extern InputStateRecord InputState;
// The virtual key of the last special key pressed; 0 after any key-up.
extern u32 CurrentKey;
// Set while the developer console is open; kept by the console, read by
// the key handler.
extern i32 ConsoleOpen;

void Input_QueuePut(InputQueue* queue, u32 code);
u32 Input_QueueGet(InputQueue* queue);
// The next code with its KEY_TYPED_MARK, if it has one; 0 when empty.
u32 Input_QueueGetMarked(InputQueue* queue);
void Input_EmptyQueue(InputQueue* queue);
void Input_ClearHeld();

i32 Input_OnKeyDown(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnKeyUp(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnChar(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnLButtonDown(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnRButtonDown(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnLButtonUp(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnRButtonUp(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnLButtonDblClk(SysWindow window, u32 message, u32 first, i32 second);
i32 Input_OnMouseMove(SysWindow window, u32 message, u32 first, i32 second);
