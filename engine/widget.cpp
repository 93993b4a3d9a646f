/*
 * Runs the dialog layer: a stack of framed panels, a table of buttons with one mouse zone each,
 * and a one-line text editor. Frames and buttons are numbered from 1 in their arrays. A frame
 * records the button count at the time it is created, so closing it frees every button added after
 * it, together with those buttons' zones. Drawing takes its buffer, pitch and font from
 * WidgetContext, which Widget_SetContext sets. A frame may save the pixels beneath it so that
 * Widget_DismissTopFrame can put them back before closing. Widget_EditLine runs its own message
 * loop until Return, Escape, a mouse press or the program's quit.
 */
#include "engine/widget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app.h"
#include "engine/draw.h"
#include "engine/err.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/motif.h"
#include "engine/mousezone.h"
#include "engine/ourmem.h"
#include "engine/state.h"
#include "engine/text.h"
#include "platform/sysclock.h"

// Drawing reads WidgetContext; DashboardContext receives the same copy on every Widget_SetContext.
UiContext WidgetContext = {};
UiContext DashboardContext = {};
// Slot 0 is never used because numbers start at 1, so at most FRAME_SLOTS - 1 frames exist at
// once; ButtonTable works the same way.
DialogFrame* FrameStack[FRAME_SLOTS] = {};
i32 FrameCount = 0;
UiButton* ButtonTable[BUTTON_SLOTS] = {};
i32 ButtonCount = 0;
// New buttons copy these flags, so changing them affects only buttons created afterwards.
u32 DefaultButtonFlags = BUTTON_FLAG;

FontFile* EditFont = nullptr;
u16* EditBuffer = nullptr;
i32 EditPitch = 0;
char EditCaretChar = '|';
// When nonzero, a left or right press ends Widget_EditLine and is reported in its result. When
// zero, the mouse queue is not read during editing at all.
i32 EditMouseEndsEditing = 1;
// Called after every redraw of the edit field, if it is set.
void (*EditRedrawHook)() = nullptr;

// ---- Context

void Widget_SetContext(const UiContext* context)
{
    if (!context)
        return;
    WidgetContext = *context;
    DashboardContext = *context;
    // The bevel setting of the context turns frame drawing on or off for the Draw calls.
    Draw_SetFrameEnabled(context->bevel != 0);
}

void Widget_Reset(const UiContext* context)
{
    Widget_SetContext(context);
    // Only the counts and the mouse zones are reset; nothing is drawn.
    Widget_ClearFrames();
    Widget_ClearButtons();
}

void Widget_ClearFrames()
{
    FrameCount = 0;
}

void Widget_ClearButtons()
{
    ButtonCount = 0;
    // The zones are emptied together with the button count so that button numbers and zone numbers
    // start again in step.
    MouseZone_Clear();
}

void Widget_SetDefaultButtonFlag()
{
    DefaultButtonFlags |= BUTTON_FLAG;
}

void Widget_ClearDefaultButtonFlag()
{
    DefaultButtonFlags &= ~BUTTON_FLAG;
}

static i32 FontHeight()
{
    // Without a font the height is 0, so a title bar is only 12 pixels tall.
    return WidgetContext.font ? WidgetContext.font->height : 0;
}

// Widths of saved blocks and label centring are rounded up to even.
static i32 EvenWidth(i32 x1, i32 x2)
{
    // Example: x1 10, x2 20 gives width 11, which rounds to 12.
    i32 width = x2 - x1 + 1;
    return width + (width & 1);
}

static void CopyText(char* out, const char* text)
{
    std::snprintf(out, WIDGET_TEXT_SIZE, "%s", text ? text : "");
}

// ---- Frames

static DialogFrame* FrameOf(i32 n)
{
    // Any number out of range, including the 0 returned by a failed create, yields null, so the
    // public calls ignore it.
    return n >= 1 && n <= FrameCount ? FrameStack[n] : nullptr;
}

i32 Widget_CreateFrame(const char* title, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                       i32 fill, i32 titleColour)
{
    // The limit leaves ++FrameCount indexing at most FRAME_SLOTS - 1.
    if (FrameCount >= FRAME_SLOTS - 1) {
        Err_Report(ERR_WIDGET_FRAMES, ERR_HERE);
        return 0;
    }
    DialogFrame* frame = static_cast<DialogFrame*>(OurMem_Alloc(sizeof(DialogFrame), ERR_MEM_ALLOC));
    if (!frame)
        return 0;
    CopyText(frame->title, title);
    frame->x1 = x1;
    frame->y1 = y1;
    frame->x2 = x2;
    frame->y2 = y2;
    frame->light = light;
    frame->dark = dark;
    frame->fill = fill;
    // The buttons numbered above this count belong to the frame; Widget_FrameButton and
    // Widget_ButtonIndexInFrame count from it.
    frame->firstButton = ButtonCount;
    frame->titleColour = titleColour;
    FrameStack[++FrameCount] = frame;
    return FrameCount;
}

// The block under the frame, width rounded up to even; parts outside the
// buffer stay zero and are never written back.
static void SaveUnder(DialogFrame* frame)
{
    i32 width = EvenWidth(frame->x1, frame->x2);
    i32 height = frame->y2 - frame->y1 + 1;
    if (frame->savedPixels)
        OurMem_Free(&frame->savedPixels, ERR_MEM_FREE);
    frame->saved = 0;
    if (width <= 0 || height <= 0 || !WidgetContext.buffer)
        return;
    // Computed in 64 bits so that caller coordinates cannot wrap before the size limit is checked.
    u64 bytes = static_cast<u64>(width) * static_cast<u64>(height) * 2;
    if (bytes > WIDGET_MAX_SAVED_BYTES)
        return;   // no screen is that large: nothing is saved or restored
    frame->savedPixels = static_cast<u16*>(OurMem_Alloc(static_cast<u32>(bytes), ERR_MEM_ALLOC));
    if (!frame->savedPixels)
        return;
    DrawRect rect = {frame->x1, frame->y1, width, height};
    // Only the visible part is copied, at its offset inside the saved block. Example: a frame at
    // x1 -4 copies into the saved block starting at column 4.
    if (Draw_ClipToBuffer(WidgetContext.buffer, WidgetContext.pitch, &rect)) {
        const u16* source =
            WidgetContext.buffer + static_cast<ptrdiff_t>(rect.y) * WidgetContext.pitch + rect.x;
        u16* destination = frame->savedPixels +
                           static_cast<ptrdiff_t>(rect.y - frame->y1) * width + (rect.x - frame->x1);
        for (i32 row = 0; row < rect.height; ++row)
            std::memcpy(destination + static_cast<ptrdiff_t>(row) * width,
                        source + static_cast<ptrdiff_t>(row) * WidgetContext.pitch,
                        static_cast<size_t>(rect.width) * 2);
    }
    frame->saved = 1;
}

static void DrawFrame(DialogFrame* frame)
{
    u16* buffer = WidgetContext.buffer;
    i32 pitch = WidgetContext.pitch;
    // A restore of the background is allowed only once the frame has been drawn.
    frame->drawn = 1;
    if (!frame->title[0]) {
        Draw_FramedRect(buffer, frame->x1, frame->y1, frame->x2, frame->y2, frame->light,
                        frame->dark, frame->fill, pitch);
        return;
    }
    i32 width = EvenWidth(frame->x1, frame->x2);
    // Example: font height 10 and y1 100 give a bar ending at 122, the title at y 106, and the
    // body starting at 123.
    i32 barBottom = frame->y1 + FontHeight() + 12;
    Draw_FramedRect(buffer, frame->x1, frame->y1, frame->x2, barBottom, frame->light, frame->dark,
                    frame->fill, pitch);
    i32 titleWidth = Text_Width(WidgetContext.font, frame->title);
    // A title as wide as the frame or wider is left out entirely rather than clipped.
    if (titleWidth < width)
        Text_DrawTo(WidgetContext.font, frame->title, buffer, frame->x1 + (width - titleWidth) / 2,
                    frame->y1 + 6, pitch, 0, static_cast<u16>(frame->titleColour));
    Draw_FramedRect(buffer, frame->x1, barBottom + 1, frame->x2, frame->y2, frame->light,
                    frame->dark, frame->fill, pitch);
}

// The argument is ignored: this always draws the current top frame, first saving what lies under
// it when the context asks for that.
void Widget_DrawTopFrame(i32)
{
    DialogFrame* frame = FrameOf(FrameCount);
    if (!frame)
        return;
    if (WidgetContext.saveUnder)
        SaveUnder(frame);
    DrawFrame(frame);
}

void Widget_RedrawFrame(i32 n)
{
    if (DialogFrame* frame = FrameOf(n))
        DrawFrame(frame);
}

i32 Widget_OpenFrame(const char* title, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                     i32 fill, i32 titleColour)
{
    i32 n = Widget_CreateFrame(title, x1, y1, x2, y2, light, dark, fill, titleColour);
    if (n)
        Widget_DrawTopFrame(n);
    return n;
}

static void FreeLastButton()
{
    // Buttons and zones are removed from the end together, which keeps button n on zone n.
    OurMem_Free(&ButtonTable[ButtonCount], ERR_MEM_FREE);
    MouseZone_RemoveLast();
    --ButtonCount;
}

i32 Widget_CloseTopFrame()
{
    DialogFrame* frame = FrameOf(FrameCount);
    if (!frame)
        return FrameCount;
    // Example: a frame created while 3 buttons existed frees buttons down to number 4, leaving 3.
    while (ButtonCount > frame->firstButton)
        FreeLastButton();
    if (frame->savedPixels)
        OurMem_Free(&frame->savedPixels, ERR_MEM_FREE);
    OurMem_Free(&FrameStack[FrameCount], ERR_MEM_FREE);
    // The screen is not changed here; Widget_DismissTopFrame restores the background before
    // calling this.
    return --FrameCount;
}

void Widget_RestoreTopFrameBackground()
{
    DialogFrame* frame = FrameOf(FrameCount);
    if (!frame || !frame->drawn || !frame->saved || !frame->savedPixels)
        return;
    i32 width = EvenWidth(frame->x1, frame->x2);
    // The even saved width serves both as the picture's width and as its row stride.
    Draw_CopyPicture(frame->savedPixels, width, frame->y2 - frame->y1 + 1, width,
                     WidgetContext.buffer, frame->x1, frame->y1, WidgetContext.pitch, 0, 0);
    // The block is freed after one restore, so a second call does nothing.
    OurMem_Free(&frame->savedPixels, ERR_MEM_FREE);
    frame->saved = 0;
}

i32 Widget_DismissTopFrame()
{
    Widget_RestoreTopFrameBackground();
    return Widget_CloseTopFrame();
}

i32 Widget_ButtonIndexInFrame(i32 frame, i32 button)
{
    const DialogFrame* record = FrameOf(frame);
    // Example: for a frame with firstButton 3, button 5 has index 2 within it.
    return record ? button - record->firstButton : 0;
}

i32 Widget_FrameButton(i32 frame, i32 i)
{
    const DialogFrame* record = FrameOf(frame);
    // The index i counts from 1: with firstButton 3, i = 1 gives button 4.
    return record ? record->firstButton + i : 0;
}

// ---- Buttons

UiButton* Widget_GetButton(i32 n)
{
    return n >= 1 && n <= ButtonCount ? ButtonTable[n] : nullptr;
}

// The zone under the button's number: its inner rectangle, or a zone that
// nothing hits when that rectangle is refused.
static i32 AddButtonZone(i32 x1, i32 y1, i32 x2, i32 y2)
{
    // The zone is the inner rectangle, one pixel in from each edge, so the border itself does not
    // register hits.
    i32 zone = MouseZone_Add(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    // Adding an empty zone on refusal keeps the zone count equal to the button count, so the
    // numbers stay aligned.
    return zone ? zone : MouseZone_AddEmpty();
}

i32 Widget_CreateButton(const char* label, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                        i32 fill, i32 labelColour)
{
    if (ButtonCount >= BUTTON_SLOTS - 1) {
        Err_Report(ERR_WIDGET_BUTTONS, ERR_HERE);
        return 0;
    }
    UiButton* button = static_cast<UiButton*>(OurMem_Alloc(sizeof(UiButton), ERR_MEM_ALLOC));
    if (!button)
        return 0;
    // If no zone can be added at all, the button is freed and no number is used up.
    if (!AddButtonZone(x1, y1, x2, y2)) {
        OurMem_Free(&button, ERR_MEM_FREE);
        Err_Report(ERR_WIDGET_BUTTONS, ERR_HERE);
        return 0;
    }
    CopyText(button->label, label);
    button->x1 = x1;
    button->y1 = y1;
    button->x2 = x2;
    button->y2 = y2;
    button->light = light;
    button->dark = dark;
    button->fill = fill;
    button->labelColour = labelColour;
    button->flags = DefaultButtonFlags;
    ButtonTable[++ButtonCount] = button;
    return ButtonCount;
}

static bool IsIconLabel(const char* label)
{
    // A label whose first byte is the marker draws a motif picture instead of text.
    return static_cast<u8>(label[0]) == WIDGET_ICON_LABEL;
}

// The motif slot an icon label names: its decimal digits (at most three).
static i32 IconSlot(const char* label)
{
    // Example: the marker followed by "7a" gives slot 7; followed by "1234" it gives 123.
    i32 slot = 0;
    for (i32 i = 1; i <= 3 && label[i] >= '0' && label[i] <= '9'; ++i)
        slot = slot * 10 + (label[i] - '0');
    return slot;
}

static void DrawLabel(const UiButton* button, i32 width, i32 height)
{
    u16* buffer = WidgetContext.buffer;
    i32 pitch = WidgetContext.pitch;
    if (IsIconLabel(button->label)) {
        Motif_DrawCentred(IconSlot(button->label), buffer, button->x1, button->y1, width,
                          height, pitch);
        return;
    }
    FontFile* font = WidgetContext.font;
    i32 textWidth = Text_Width(font, button->label);
    // A label as wide as the button or wider is not drawn.
    if (textWidth >= width)
        return;
    // Example: button width 40 and text width 20 place the text at x1 + 10.
    i32 x = button->x1 + (width - textWidth) / 2;
    i32 y = button->y1 + (height - FontHeight()) / 2;
    // A label colour of 0 draws once in 0; any other colour draws a 0-coloured copy one pixel down
    // and right first, as a shadow.
    if (button->labelColour == 0) {
        Text_DrawTo(font, button->label, buffer, x, y, pitch, 0, 0);
        return;
    }
    Text_DrawTo(font, button->label, buffer, x + 1, y + 1, pitch, 0, 0);
    Text_DrawTo(font, button->label, buffer, x, y, pitch, 0,
                static_cast<u16>(button->labelColour));
}

void Widget_DrawButton(i32 n)
{
    UiButton* button = Widget_GetButton(n);
    if (!button)
        return;
    button->drawn = 1;
    Draw_FramedRect(WidgetContext.buffer, button->x1, button->y1, button->x2, button->y2,
                    button->light, button->dark, button->fill, WidgetContext.pitch);
    // The label is centred in the even width, matching the centring used for frames.
    DrawLabel(button, EvenWidth(button->x1, button->x2), button->y2 - button->y1 + 1);
}

i32 Widget_AddButton(const char* label, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark,
                     i32 fill, i32 labelColour)
{
    i32 n = Widget_CreateButton(label, x1, y1, x2, y2, light, dark, fill, labelColour);
    if (n)
        Widget_DrawButton(n);
    return n;
}

static void DrawButtonBevel(i32 n, bool pressed)
{
    const UiButton* button = Widget_GetButton(n);
    if (!button)
        return;
    // Pressed passes the button's light and dark colours in their stored order; released swaps
    // them.
    i32 light = pressed ? button->light : button->dark;
    i32 dark = pressed ? button->dark : button->light;
    Draw_BevelFrame(WidgetContext.buffer, button->x1, button->y1, button->x2, button->y2, light,
                    dark, WidgetContext.pitch);
}

void Widget_DrawButtonPressed(i32 n)
{
    DrawButtonBevel(n, true);
}

void Widget_DrawButtonReleased(i32 n)
{
    DrawButtonBevel(n, false);
}

void Widget_SetButtonLabel(i32 n, const char* label)
{
    if (UiButton* button = Widget_GetButton(n))
        CopyText(button->label, label);
}

void Widget_MoveButton(i32 n, i32 x1, i32 y1, i32 x2, i32 y2)
{
    UiButton* button = Widget_GetButton(n);
    if (!button)
        return;
    button->x1 = x1;
    button->y1 = y1;
    button->x2 = x2;
    button->y2 = y2;
    // Zone n is moved because button numbers and zone numbers are the same; nothing is redrawn.
    MouseZone_SetRect(n, x1, y1, x2, y2);
}

void Widget_SetButtonColours(i32 n, i32 light, i32 dark, i32 fill, i32 labelColour)
{
    UiButton* button = Widget_GetButton(n);
    if (!button)
        return;
    button->light = light;
    button->dark = dark;
    button->fill = fill;
    // The colours are only stored and are used at the next draw.
    button->labelColour = labelColour;
}

void Widget_SetButtonFlag(i32 n)
{
    if (UiButton* button = Widget_GetButton(n))
        button->flags |= BUTTON_FLAG;
}

void Widget_ClearButtonFlag(i32 n)
{
    if (UiButton* button = Widget_GetButton(n))
        button->flags &= ~BUTTON_FLAG;
}

i32 Widget_ButtonAt(i32 x, i32 y)
{
    // The zone number that is hit is the button's number, since zones are created and removed in
    // step with buttons.
    return MouseZone_HitTest(x, y);
}

i32 Widget_GetButtonFlag(i32 n)
{
    const UiButton* button = Widget_GetButton(n);
    // Only the BUTTON_FLAG bit is returned, not the other flag bits.
    return button ? static_cast<i32>(button->flags & BUTTON_FLAG) : 0;
}

i32 Widget_GetButtonLabelColour(i32 n)
{
    const UiButton* button = Widget_GetButton(n);
    return button ? button->labelColour : 0;
}

i32 Widget_GetButtonFill(i32 n)
{
    const UiButton* button = Widget_GetButton(n);
    return button ? button->fill : 0;
}

// ---- Text entry

void Widget_SetEditContext(const UiContext* context)
{
    if (!context)
        return;
    // These globals are what RedrawField draws with, separate from WidgetContext.
    EditFont = context->font;
    EditBuffer = context->buffer;
    EditPitch = context->pitch;
    Widget_SetContext(context);
}

// The caret is a real EditCaretChar stored in text at index caret. length counts that character,
// and text[length] is the terminator.
struct EditField {
    char* text;
    i32 capacity;
    i32 length;   // caret included while editing
    i32 caret;
    FontFile* font;
    i32 x, y, w, h;
    u16 colour;
    i32 fill;
};

static void RedrawField(const EditField& field)
{
    Draw_FillRect(EditBuffer, field.x, field.y, field.w, field.h, field.fill, EditPitch);
    Text_DrawTo(field.font, field.text, EditBuffer, field.x, field.y, EditPitch, 0, field.colour);
    if (EditRedrawHook)
        EditRedrawHook();
}

static void RemoveAt(EditField* field, i32 at)
{
    // Moves length - at bytes, which are the characters after at plus the terminator.
    std::memmove(field->text + at, field->text + at + 1, static_cast<size_t>(field->length - at));
    --field->length;
    // Removing a character before the caret shifts the caret left with it.
    if (field->caret > at)
        --field->caret;
}

static void SwapWithCaret(EditField* field, i32 neighbour)
{
    // An arrow key swaps the caret with its neighbour. Example: "ab|" moved left becomes "a|b".
    char c = field->text[neighbour];
    field->text[neighbour] = field->text[field->caret];
    field->text[field->caret] = c;
    field->caret = neighbour;
}

static void Insert(EditField* field, char c)
{
    // There must be room for one more character and the terminator. Example: caller capacity 8
    // gives 9 here, so at most 7 characters plus the caret.
    if (field->length + 2 > field->capacity)
        return;
    i32 at = field->caret;
    // Moves the tail plus its terminator one place to the right.
    std::memmove(field->text + at + 1, field->text + at, static_cast<size_t>(field->length - at + 1));
    field->text[at] = c;
    ++field->length;
    ++field->caret;
    // The width is measured with the caret included; a character that makes it too wide is taken
    // out again.
    if (Text_Width(field->font, field->text) >= field->w)
        RemoveAt(field, at);
}

// A typed character goes into the text, whatever key shares its number;
// only Backspace among the control characters edits.
static void ApplyTyped(EditField* field, u32 character)
{
    if (character == SYS_VK_BACK) {
        if (field->caret > 0)
            RemoveAt(field, field->caret - 1);
    } else if (character >= 32) {
        Insert(field, static_cast<char>(character));
    }
}

// A key (not a character) only edits: the arrows move the caret, Delete
// takes the character after it. Other keys type nothing, so Home or a
// function key no longer puts the character of its number into the text.
static void ApplyKey(EditField* field, u32 key)
{
    switch (key) {
    case SYS_VK_BACK:
        ApplyTyped(field, key);
        break;
    case SYS_VK_DELETE:
        // Acts only when a character follows the caret; the caret itself is never deleted.
        if (field->caret + 1 < field->length)
            RemoveAt(field, field->caret + 1);
        break;
    case SYS_VK_LEFT:
        if (field->caret > 0)
            SwapWithCaret(field, field->caret - 1);
        break;
    case SYS_VK_RIGHT:
        if (field->caret + 1 < field->length)
            SwapWithCaret(field, field->caret + 1);
        break;
    default:
        break;
    }
}

// The field is edited in a copy one byte longer than the caller's text, so
// a text that fills its capacity still has room for the caret.
static bool StartField(EditField* field, const char* text, i32 capacity, std::vector<char>* work)
{
    if (!text || capacity < 1)
        return false;
    i32 length = 0;
    // A longer text is cut at capacity - 1 characters for editing.
    while (length < capacity - 1 && text[length])
        ++length;
    work->assign(static_cast<size_t>(capacity) + 1, 0);
    std::memcpy(work->data(), text, static_cast<size_t>(length));
    (*work)[static_cast<size_t>(length)] = EditCaretChar;
    field->text = work->data();
    field->capacity = capacity + 1;
    field->length = length + 1;
    field->caret = length;
    return true;
}

// The caller's text changes only when the keys changed it.
static void EndField(EditField* field, char* text, i32 startLength)
{
    // The caret is removed before the text is compared and copied back.
    RemoveAt(field, field->caret);
    size_t length = static_cast<size_t>(field->length);
    // An unedited text that was cut at capacity - 1 matches its own first bytes, so it is not
    // written back and keeps its full length.
    bool unchanged = field->length == startLength && std::memcmp(field->text, text, length) == 0;
    if (!unchanged)
        std::memcpy(text, field->text, length + 1);
}

i32 Widget_EditLine(char* text, i32 capacity, FontFile* font, i32 x, i32 y, i32 w, i32 h,
                    u16 colour, i32 fill)
{
    EditField field = {nullptr, 0, 0, 0, font, x, y, w, h, colour, fill};
    std::vector<char> work;
    if (!StartField(&field, text, capacity, &work))
        return 0;
    // At the start the caret index equals the text's length.
    i32 startLength = field.caret;
    RedrawField(field);
    SysMsg message = {};
    u32 endKey = 0, lastMouse = 0;
    // The program's quit also ends the field, so a closing program never
    // waits on a key.
    while (!State_QuitRequested()) {
        App_PumpMessage(&message);
        SysClock_Rest();
        u32 code = Input_QueueGetMarked(&KeyQueue);
        // Removing the mark means a typed character whose number is Return or Escape also ends
        // editing.
        u32 key = code & ~KEY_TYPED_MARK;
        if (key == SYS_VK_RETURN || key == SYS_VK_ESCAPE) {
            endKey = key;
            break;
        }
        // One key is handled per pass, and the field is redrawn after each one.
        if (key) {
            if (code & KEY_TYPED_MARK)
                ApplyTyped(&field, key);
            else
                ApplyKey(&field, key);
            RedrawField(field);
            continue;
        }
        if (!EditMouseEndsEditing)
            continue;
        // The mouse is read only on passes where no key arrived.
        if (u32 mouse = Input_QueueGet(&MouseQueue)) {
            lastMouse = mouse;
            // Every press ends the loop, so a click flag is set only when a press is what ended
            // editing.
            if (mouse == MOUSE_LEFT_DOWN || mouse == MOUSE_RIGHT_DOWN)
                break;
        }
    }
    EndField(&field, text, startLength);
    // Redrawn without the caret, showing the final text.
    RedrawField(field);
    // A quit or a mouse press with no key gives 0 here, before any click flag is added.
    i32 result = endKey == SYS_VK_RETURN ? EDIT_ENTER : endKey == SYS_VK_ESCAPE ? EDIT_ESCAPE : 0;
    if (EditMouseEndsEditing && lastMouse == MOUSE_LEFT_DOWN)
        result |= EDIT_LEFT_CLICK;
    if (EditMouseEndsEditing && lastMouse == MOUSE_RIGHT_DOWN)
        result |= EDIT_RIGHT_CLICK;
    return result;
}
