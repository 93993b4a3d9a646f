// Pieces the dashboard's town pages share: buttons sized by their pictures,
// texts on the panel, pictures loaded for one drawing, and the shown boat.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

// Refusal and choice sounds of the panel.
enum : i32 { DASH_SOUND_CHOICE = 1, DASH_SOUND_STEP = 2, DASH_SOUND_ROW = 3, DASH_SOUND_NOTHING = 5,
             DASH_SOUND_END = 6 };

// The shown boat (null with an empty selection).
BoatRecord* DashPage_Shown();
i32 DashPage_ShownSlot();
// 1 when the boat is a live boat of the player's nation.
i32 DashPage_IsPlayers(const BoatRecord* boat);
// The boat's place as a town of the map, or -1.
i32 DashPage_TownOf(const BoatRecord* boat);
// Effect (0, n, 0) of the panel.
void DashPage_Sound(i32 n);
// A status text of the pages, with or without the refusal sound; the last
// one shown is kept.
void DashPage_Status(const char* text, i32 withSound);
void DashPage_Refuse(i32 textId);
extern const char* DashPageLastStatus;

// A button showing a picture, as large as the size slot's picture; its
// number. A look button keeps base | 0x80000000 in its light field and
// shows the normal picture.
i32 DashPage_Button(i32 x, i32 y, i32 picture, i32 sizeSlot);
i32 DashPage_LabelButton(i32 x, i32 y, i32 picture, i32 sizeSlot, const char* label,
                         i32 labelColour);
i32 DashPage_LookButton(i32 x, i32 y, i32 base, i32 sizeSlot);
// A button without a picture over the corners.
i32 DashPage_AreaButton(i32 x1, i32 y1, i32 x2, i32 y2);
void DashPage_SetPicture(i32 button, i32 picture);
void DashPage_SetLabel(i32 button, const char* label, i32 labelColour);
void DashPage_Draw(i32 button);
// The previous-boat and next-boat buttons when more than one boat is
// selected; both 0 otherwise.
void DashPage_BoatArrows(i32* previous, i32* next);

// Texts of the main font on the panel.
i32 DashPage_TextWidth(const char* text);
void DashPage_Text(const char* text, i32 x, i32 y, u16 colour);
// Black at (x + 1, y + 1), then the colour at (x, y).
void DashPage_ShadowText(const char* text, i32 x, i32 y, u16 colour);
// x of a text centred in width pixels from left (halves toward minus infinity).
i32 DashPage_CentreX(const char* text, i32 left, i32 width);
const char* DashPage_Word(i32 textId);

// Loads the picture of the data path, copies it at (x, y) of the panel
// (keyed with 0x7C1F or opaque) and frees it; 0 when it could not be read.
i32 DashPage_CopyPicture(const char* path, i32 x, i32 y, i32 keyed);
// A picture name read from mission data: only plain file names (no folder,
// no drive, no "..") of at most 19 characters are used.
i32 DashPage_IsPlainStamp(const char* stamp);

// The name plate button redrawn with the text centred in 158 pixels from
// x 18 at y 66 (black at (+1, +1), then 0x668B).
void DashPage_NamePlate(i32 button, const char* text);
// The shown boat stepped to the previous (-1) or next (1) selected boat,
// then the page built again when the site offers it, else the boat page.
void DashPage_StepBoat(i32 direction, i32 mode);
// 1 when the page before this build chose goods (trade, hold, towns list):
// a goods page opened from one of them goes on with the goods shown.
i32 DashPage_CameFromGoodsPage();

