/*
 * Lays out, runs and draws the battle's modal message boxes: one record with one button and one
 * with two. Setup places the box in the middle of the 608 x 600 view from the box picture's size,
 * and puts the buttons on a row 107 pixels below the box's top (407 - h/2 against 300 - h/2).
 * AboMsgBox_UpdateButtons is fed each mouse event and moves every button between normal, lit and
 * pressed. It returns a button's 1-based number only when a press on it is released over it. The
 * draw calls then paint the box, its justified text and the buttons in their current states.
 */
#include "boarding/abomsgbox.h"

#include "boarding/abobattle.h"
#include "boarding/abopanel.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/text.h"
#include "sound/sndevent.h"

AboMsgRecord AboMsgOne = {}, AboMsgTwo = {};

enum : i32 { VIEW_MIDDLE_X = 304, VIEW_MIDDLE_Y = 300, BUTTON_BASE_Y = 407, TEXT_BOX_WIDTH = 312,
             TEXT_BOX_HEIGHT = 76 };

static const BattlePicture& Picture(i32 slot)
{
    return BattlePictureSlots[slot];
}

static i32 FontHeight()
{
    return FontMain ? FontMain->height : 0;
}

static void PlaceButton(AboMsgButton* b, i32 x, i32 y, i32 text)
{
    const BattlePicture& p = Picture(BATTLE_PICTURE_BUTTON);
    // The region is inclusive on both ends. Text is centred in the button: a 100-wide button with
    // 40-pixel text puts it at x + 30.
    b->region = {x, x + p.width - 1, y, y + p.height - 1};
    b->text = text;
    const char* t = text >= 0 && text < TEXT_SLOT_COUNT ? TextTable[text] : nullptr;
    // A text slot out of range, or no font, gives width 0, and the point then sits at the button's
    // middle.
    i32 width = FontMain && t ? Text_Width(FontMain, t) : 0;
    b->textX = x + p.width / 2 - width / 2;
    b->textY = y + p.height / 2 - FontHeight() / 2;
    b->state = MSGBOX_BUTTON_NORMAL;
    b->pressedDown = 0;
}

// The box centred in the view, its text box inside it.
static void PlaceBox(AboMsgRecord* r, i32 text, i32 buttons)
{
    const BattlePicture& box = Picture(BATTLE_PICTURE_BOX);
    i32 x = VIEW_MIDDLE_X - box.width / 2, y = VIEW_MIDDLE_Y - box.height / 2;
    *r = {};
    r->box = {x, x + box.width - 1, y, y + box.height - 1};
    // The text box sits 37 pixels right of and 18 pixels below the box's corner.
    r->textBoxX = x + 37;
    r->textBoxY = y + 18;
    r->textBoxWidth = TEXT_BOX_WIDTH;
    r->textBoxHeight = TEXT_BOX_HEIGHT;
    r->text = text;
    r->buttons = buttons;
    // The countdown starts from BattleCloseDelay each time a box is set up.
    r->closeCountdown = BattleCloseDelay;
}

void AboMsgBox_SetupOne(AboMsgRecord* record, i32 text, i32 buttonText)
{
    PlaceBox(record, text, 1);
    const BattlePicture& box = Picture(BATTLE_PICTURE_BOX);
    const BattlePicture& button = Picture(BATTLE_PICTURE_BUTTON);
    // The button is centred on the box: a 387-wide box and a 100-wide button give xmin + 193 - 50
    // = xmin + 143.
    PlaceButton(&record->button[0], record->box.xmin + (box.width - 1) / 2 - button.width / 2,
                BUTTON_BASE_Y - box.height / 2, buttonText);
}

void AboMsgBox_SetupTwo(AboMsgRecord* record, i32 text, i32 firstText, i32 secondText)
{
    PlaceBox(record, text, 2);
    const BattlePicture& box = Picture(BATTLE_PICTURE_BOX);
    i32 y = BUTTON_BASE_Y - box.height / 2;
    // The two buttons stand 30 and 210 pixels in from the box's left edge.
    PlaceButton(&record->button[0], record->box.xmin + 30, y, firstText);
    PlaceButton(&record->button[1], record->box.xmin + 210, y, secondText);
}

static bool Over(const AboMsgButton& b, i32 x, i32 y)
{
    return x >= b.region.xmin && x <= b.region.xmax && y >= b.region.ymin && y <= b.region.ymax;
}

i32 AboMsgBox_UpdateButtons(AboMsgRecord* record, u32 mouseCode)
{
    if (!record)
        return 0;
    // Any button count other than 2 is handled as one button.
    i32 count = record->buttons == 2 ? 2 : 1;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    i32 activated = 0;
    // A press only marks the buttons under the cursor and plays the click sound; it never
    // activates anything.
    if (mouseCode == MOUSE_LEFT_DOWN) {
        for (i32 k = 0; k < count; ++k) {
            AboMsgButton& b = record->button[k];
            if (Over(b, x, y)) {
                b.pressedDown = 1;
                b.state = MSGBOX_BUTTON_PRESSED;
                SndEvent_PlayEffect(0, 1, 0);
            }
        }
        return 0;
    }
    if (mouseCode == MOUSE_LEFT_UP) {
        for (i32 k = 0; k < count; ++k) {
            AboMsgButton& b = record->button[k];
            bool over = Over(b, x, y);
            // Only the first button both pressed and under the cursor counts, so the result is 0,
            // 1 or 2.
            if (over && b.pressedDown && !activated)
                activated = k + 1;
            b.state = over ? MSGBOX_BUTTON_LIT : MSGBOX_BUTTON_NORMAL;
        }
        // All presses are dropped on release. A press dragged off its button and let go elsewhere
        // therefore cannot fire later.
        for (i32 k = 0; k < count; ++k)
            record->button[k].pressedDown = 0;
        return activated;
    }
    // Any other mouse code only changes looks: a button under the cursor is lit, or shown pressed
    // if it was pressed on.
    for (i32 k = 0; k < count; ++k) {
        AboMsgButton& b = record->button[k];
        b.state = !Over(b, x, y) ? MSGBOX_BUTTON_NORMAL
                  : b.pressedDown ? MSGBOX_BUTTON_PRESSED
                                  : MSGBOX_BUTTON_LIT;
    }
    return 0;
}

static const char* SlotText(i32 text)
{
    // A slot out of range or without text gives the empty string, so drawing never reads a null.
    return text >= 0 && text < TEXT_SLOT_COUNT && TextTable[text] ? TextTable[text] : "";
}

static void DrawButton(const AboMsgButton& b)
{
    bool pressed = b.state == MSGBOX_BUTTON_PRESSED;
    i32 slot = pressed ? BATTLE_PICTURE_PRESSED
               : b.state == MSGBOX_BUTTON_LIT ? BATTLE_PICTURE_LIT
                                              : BATTLE_PICTURE_BUTTON;
    AboPanel_DrawPicture(slot, b.region.xmin, b.region.ymin);
    if (!FontMain || !ViewBuffer)
        return;
    const char* text = SlotText(b.text);
    // Pressed, the text sinks with the button.
    i32 shadowX = pressed ? b.textX : b.textX + 1, shadowY = pressed ? b.textY + 2 : b.textY + 1;
    i32 inkX = pressed ? b.textX - 1 : b.textX, inkY = pressed ? b.textY + 1 : b.textY;
    Text_DrawTo(FontMain, text, ViewBuffer, shadowX, shadowY, BATTLE_PANEL_PITCH, 0, 0x0000);
    Text_DrawTo(FontMain, text, ViewBuffer, inkX, inkY, BATTLE_PANEL_PITCH, 0, MSGBOX_BUTTON_TEXT_COLOUR);
}

static void DrawMessage(const AboMsgRecord* record, i32 buttons)
{
    if (!record || !ViewBuffer)
        return;
    AboPanel_DrawPicture(BATTLE_PICTURE_BOX, record->box.xmin, record->box.ymin);
    if (FontMain) {
        TextBox box = {};
        // A negative origin is held at 0 before the narrowing cast.
        box.left = static_cast<u16>(record->textBoxX > 0 ? record->textBoxX : 0);
        box.top = static_cast<u16>(record->textBoxY > 0 ? record->textBoxY : 0);
        box.width = static_cast<u16>(record->textBoxWidth);
        box.height = static_cast<u16>(record->textBoxHeight);
        box.lineHeight = static_cast<u16>(FontHeight());
        box.penX = box.left;
        box.penY = box.top;
        box.colour = MSGBOX_TEXT_COLOUR;
        box.pitch = BATTLE_PANEL_PITCH;
        box.buffer = ViewBuffer;
        Text_JustifyBox(FontMain, &box, SlotText(record->text));
    }
    // The buttons go on last, over the box picture.
    for (i32 k = 0; k < buttons; ++k)
        DrawButton(record->button[k]);
}

void AboMsgBox_DrawOne(const AboMsgRecord* record)
{
    DrawMessage(record, 1);
}

void AboMsgBox_DrawTwo(const AboMsgRecord* record)
{
    DrawMessage(record, 2);
}
