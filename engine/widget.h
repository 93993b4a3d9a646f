// Retained widgets drawn into a 16-bit buffer: dialog frames stacked on
// each other (optionally saving what they cover), buttons with a text or
// motif label and a mouse zone each, and the one-line text entry.
#pragma once

#include "platform/systypes.h"

struct FontFile;

enum : i32 {
    WIDGET_TEXT_SIZE = 100,   // titles and labels: 99 characters and the terminator
    FRAME_SLOTS = 24,         // frames 1..23
    BUTTON_SLOTS = 200,       // buttons 1..199
};
enum : u32 {
    ERR_WIDGET_FRAMES = 0x00000020,    // no room for another frame
    ERR_WIDGET_BUTTONS = 0x00000021,   // no room for another button or its zone
};
// A label whose first byte is this, followed by digits, shows that motif slot.
enum : u8 { WIDGET_ICON_LABEL = 0xB0 };
// Larger blocks than any screen are never saved under a frame.
enum : u64 { WIDGET_MAX_SAVED_BYTES = 64u << 20 };
enum : u32 { BUTTON_FLAG = 1 };
// Widget_EditLine results.
enum : i32 {
    EDIT_ENTER = 1, EDIT_ESCAPE = 2, EDIT_LEFT_CLICK = 4, EDIT_RIGHT_CLICK = 8,
};

// The drawing context every widget shares.
struct UiContext {
    FontFile* font;
    u16* buffer;     // 16-bit pixels
    i32 pitch;       // pixels
    i32 bevel;       // 0 switches bevels off
    i32 saveUnder;   // frames save the pixels they cover
};

struct DialogFrame {
    char title[WIDGET_TEXT_SIZE];   // empty: no title bar
    i32 x1, y1, x2, y2;             // corners, both included
    i32 light, dark;                // bevel fill values
    i32 fill;
    i32 firstButton;                // the button count when the frame was made
    u16* savedPixels;
    i32 titleColour;
    i32 drawn;
    i32 saved;
};

struct UiButton {
    char label[WIDGET_TEXT_SIZE];
    i32 x1, y1, x2, y2;
    i32 light, dark;
    i32 fill;
    i32 labelColour;   // 0: black text without shadow
    i32 drawn;
    u32 flags;         // BUTTON_FLAG: the screen lets the button react
};

extern UiContext WidgetContext;
// The copy the dashboard reads.
extern UiContext DashboardContext;
extern DialogFrame* FrameStack[FRAME_SLOTS];   // slot 0 stays empty
extern i32 FrameCount;
extern UiButton* ButtonTable[BUTTON_SLOTS];    // slot 0 stays empty
extern i32 ButtonCount;
extern u32 DefaultButtonFlags;

// The edit state of the text entry field.
extern FontFile* EditFont;
extern u16* EditBuffer;
extern i32 EditPitch;
// The caret shown in a text entry field.
extern char EditCaretChar;
extern i32 EditMouseEndsEditing;
// Called after every redraw of the field; none by default.
extern void (*EditRedrawHook)();

void Widget_SetContext(const UiContext* context);
void Widget_Reset(const UiContext* context);
// These two forget their records without freeing them.
void Widget_ClearFrames();
void Widget_ClearButtons();
void Widget_SetDefaultButtonFlag();
void Widget_ClearDefaultButtonFlag();

// A new top frame, or 0 after a report when 23 frames exist.
i32 Widget_CreateFrame(const char* title, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                       i32 fill, i32 titleColour);
void Widget_DrawTopFrame(i32 n);
void Widget_RedrawFrame(i32 n);
i32 Widget_OpenFrame(const char* title, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                     i32 fill, i32 titleColour);
// Frees the buttons made after the top frame, newest first, with their
// zones, then the frame; returns the new frame count.
i32 Widget_CloseTopFrame();
void Widget_RestoreTopFrameBackground();
i32 Widget_DismissTopFrame();
i32 Widget_ButtonIndexInFrame(i32 frame, i32 button);
i32 Widget_FrameButton(i32 frame, i32 i);

// A new button with the zone of its inner rectangle under the same
// number; 0 after a report when 199 buttons exist or no zone can be kept.
i32 Widget_CreateButton(const char* label, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                        i32 fill, i32 labelColour);
void Widget_DrawButton(i32 n);
i32 Widget_AddButton(const char* label, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                     i32 fill, i32 labelColour);
void Widget_DrawButtonPressed(i32 n);
void Widget_DrawButtonReleased(i32 n);
void Widget_SetButtonLabel(i32 n, const char* label);
// The zone takes exactly these corners.
void Widget_MoveButton(i32 n, i32 x1, i32 y1, i32 x2, i32 y2);
void Widget_SetButtonColours(i32 n, i32 light, i32 dark, i32 fill, i32 labelColour);
void Widget_SetButtonFlag(i32 n);
void Widget_ClearButtonFlag(i32 n);
i32 Widget_ButtonAt(i32 x, i32 y);
i32 Widget_GetButtonFlag(i32 n);
UiButton* Widget_GetButton(i32 n);
i32 Widget_GetButtonLabelColour(i32 n);
i32 Widget_GetButtonFill(i32 n);

void Widget_SetEditContext(const UiContext* context);
// Edits text (capacity bytes, terminator included) in a field at (x, y) of
// w x h in the edit buffer, with its own message loop, until Enter, Escape
// or (with EditMouseEndsEditing) a mouse button; returns the EDIT_* flags.
// An insertion that would make the text, caret included, w pixels wide or
// more, or the text not fit the capacity, is undone. A text no key changed
// comes back as it was, even one that fills its capacity.
i32 Widget_EditLine(char* text, i32 capacity, FontFile* font, i32 x, i32 y, i32 w, i32 h,
                    u16 colour, i32 fill);
