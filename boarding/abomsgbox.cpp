#include "boarding/abomsgbox.h"

#include "boarding/abobattle.h"
#include "boarding/abopanel.h"
#include "engine/font.h"
#include "engine/lang.h"
#include "engine/text.h"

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
    b->region = {x, x + p.width - 1, y, y + p.height - 1};
    b->text = text;
    const char* t = text >= 0 && text < TEXT_SLOT_COUNT ? TextTable[text] : nullptr;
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
    r->textBoxX = x + 37;
    r->textBoxY = y + 18;
    r->textBoxWidth = TEXT_BOX_WIDTH;
    r->textBoxHeight = TEXT_BOX_HEIGHT;
    r->text = text;
    r->buttons = buttons;
    r->closeCountdown = BattleCloseDelay;
}

void AboMsgBox_SetupOne(AboMsgRecord* record, i32 text, i32 buttonText)
{
    PlaceBox(record, text, 1);
    const BattlePicture& box = Picture(BATTLE_PICTURE_BOX);
    const BattlePicture& button = Picture(BATTLE_PICTURE_BUTTON);
    PlaceButton(&record->button[0], record->box.xmin + (box.width - 1) / 2 - button.width / 2,
                BUTTON_BASE_Y - box.height / 2, buttonText);
}

void AboMsgBox_SetupTwo(AboMsgRecord* record, i32 text, i32 firstText, i32 secondText)
{
    PlaceBox(record, text, 2);
    const BattlePicture& box = Picture(BATTLE_PICTURE_BOX);
    i32 y = BUTTON_BASE_Y - box.height / 2;
    PlaceButton(&record->button[0], record->box.xmin + 30, y, firstText);
    PlaceButton(&record->button[1], record->box.xmin + 210, y, secondText);
}

i32 AboMsgBox_UpdateButtons(AboMsgRecord*, u32)
{
    // not yet built
    return 0;
}

void AboMsgBox_DrawOne(const AboMsgRecord*)
{
    // not yet built
}

void AboMsgBox_DrawTwo(const AboMsgRecord*)
{
    // not yet built
}
