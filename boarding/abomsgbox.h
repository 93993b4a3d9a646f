// The battle's message boxes: one with a single button, one with two.
#pragma once

#include "engine/region.h"
#include "platform/systypes.h"

enum : i32 { MSGBOX_BUTTON_NORMAL = 0, MSGBOX_BUTTON_PRESSED = 1, MSGBOX_BUTTON_LIT = 2 };
// The box's text, and its buttons' words over their black shadow.
enum : u16 { MSGBOX_TEXT_COLOUR = 0x668B, MSGBOX_BUTTON_TEXT_COLOUR = 0x7FFF };

struct AboMsgButton {
    Region region;
    i32 text;           // text slot
    i32 textX, textY;
    i32 state;
    i32 pressedDown;
};

struct AboMsgRecord {
    Region box;
    i32 textBoxX, textBoxY, textBoxWidth, textBoxHeight;
    i32 text;           // text slot of the message, -1 none
    i32 buttons;        // 1 or 2
    AboMsgButton button[2];
    i32 closeCountdown;
};

extern AboMsgRecord AboMsgOne, AboMsgTwo;

void AboMsgBox_SetupOne(AboMsgRecord* record, i32 text, i32 buttonText);
void AboMsgBox_SetupTwo(AboMsgRecord* record, i32 text, i32 firstText, i32 secondText);
// 0, or the button (1 or 2) the mouse code activated.
i32 AboMsgBox_UpdateButtons(AboMsgRecord* record, u32 mouseCode);
void AboMsgBox_DrawOne(const AboMsgRecord* record);
void AboMsgBox_DrawTwo(const AboMsgRecord* record);
