// The panels of the boarding: the engagement panels drawn into the sea
// view while the player's boats board, and the battle's side panel and
// message boxes. The two keep their pictures in tables of their own.
#pragma once

#include "platform/systypes.h"

// ---------------------------------------------------------------------------
// Engagement panels at sea

// The engagement panel's pictures: 0 the background, 1 to 6 the buttons,
// 9 to 15 the crew tokens, 16 to 22 the flags. The panel's size is that of
// slot 0. Height before width: the game snapshot keeps the table as is.
struct EngagementPanelPicture {
    u16* pixels;
    i32 height;
    i32 width;
};
enum : i32 {
    ENGAGEMENT_PANEL_PICTURES = 23,
    ENGAGEMENT_PANEL_PITCH = 640,
    ENGAGEMENT_PANEL_ROWS = 640,
    ENGAGEMENT_PANEL_TEXT_COLOUR = 20969,
    ENGAGEMENT_PANEL_NAME_WIDTH = 146,
};
extern EngagementPanelPicture EngagementPanelPictures[ENGAGEMENT_PANEL_PICTURES];
extern const char* const EngagementPanelPictureNames[ENGAGEMENT_PANEL_PICTURES];

// Every slot empty, without freeing (the pictures are not loaded yet).
void AboPanel_ClearPictures();
// Loads the picture into the slot only when the slot is empty; a picture
// that cannot be loaded is reported and leaves the slot empty.
void AboPanel_LoadPicture(const char* path, i32 slot);
// Slots 0, 1, 3, 5, 2, 4, 6, then 9 to 22.
void AboPanel_LoadPictures();
void AboPanel_FreePicture(i32 slot);
// Slots 22 down to 0.
void AboPanel_FreePictures();

// One engagement's panel at (x, y) of the buffer (pitch 640, 640 rows);
// nations are the displayed ones, 1 to 7, 0 for none. Everything is
// clipped to the buffer.
void AboPanel_DrawSide(i32 x, i32 y, i32 count, i32 state, i32 mode, i32 percent, u16* buffer,
                       i32 nationA, i32 nationB, const char* name);
// 1 when the point lies on that button of the engagement's shown panel.
i32 AboPanel_HitAuto(i32 x, i32 y, i32 engagement);
i32 AboPanel_HitTactical(i32 x, i32 y, i32 engagement);

// The battle's side panel at x 608..799 of the screen.
void AboPanel_Draw();

// The battle's pictures: 0 to 8 and 13 the side panel's, 9 to 12 the
// message boxes' (9 the box, 10 the button).
struct BattlePicture {
    u16* pixels;
    i32 width, height;
};
enum : i32 { BATTLE_PICTURE_SLOTS = 14, BATTLE_PICTURE_BOX = 9, BATTLE_PICTURE_BUTTON = 10 };
extern BattlePicture BattlePictureSlots[BATTLE_PICTURE_SLOTS];

void AboPanel_ClearSlots();
void AboPanel_FreeSlots();
void AboPanel_LoadSidePictures();
void AboPanel_SideTexts();
void AboPanel_LoadMessagePictures();
void AboPanel_FreeMessagePictures();
void AboPanel_ComputeBalanceOffset();
