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

// The table in the game snapshot's form, 23 x {pixels, height, width} of
// 4 bytes each (276 bytes, little-endian). The pixels word is written 0:
// the pictures belong to the running program and are never read back.
enum : i32 { ENGAGEMENT_PANEL_PACKED_BYTES = ENGAGEMENT_PANEL_PICTURES * 12 };
void AboPanel_PackPictures(u8* out);

// One engagement's panel at (x, y) of the buffer (pitch 640, 640 rows);
// nations are the displayed ones, 1 to 7, 0 for none. Everything is
// clipped to the buffer.
void AboPanel_DrawSide(i32 x, i32 y, i32 count, i32 state, i32 mode, i32 percent, u16* buffer,
                       i32 nationA, i32 nationB, const char* name);
// 1 when the point lies on that button of the engagement's shown panel.
i32 AboPanel_HitAuto(i32 x, i32 y, i32 engagement);
i32 AboPanel_HitTactical(i32 x, i32 y, i32 engagement);

// ---------------------------------------------------------------------------
// The battle's side panel and message-box pictures

// The battle's pictures, in the 800-wide screen: 0 the panel, 1-2 the
// sides' tokens, 3-4 their leaders' portraits, 5-6 sailors, 7-8 officers
// (local side first), 9 the message box, 10-12 its button (normal,
// pressed, lit), 13 the view's edge picture.
struct BattlePicture {
    u16* pixels;
    i32 width, height;
};
enum : i32 { BATTLE_PICTURE_SLOTS = 14, BATTLE_PICTURE_BOX = 9, BATTLE_PICTURE_BUTTON = 10,
             BATTLE_PICTURE_PRESSED = 11, BATTLE_PICTURE_LIT = 12, BATTLE_PICTURE_FRAME = 13,
             BATTLE_PANEL_PITCH = 800, BATTLE_PANEL_ROWS = 600, BATTLE_LEADER_BAR = 129 };
extern BattlePicture BattlePictureSlots[BATTLE_PICTURE_SLOTS];

// The names and leaders' titles of both sides.
struct SideText {
    char text[30];
    u16 colour;
};
enum : i32 { SIDE_TEXT_LOCAL_NAME, SIDE_TEXT_OPP_NAME, SIDE_TEXT_LOCAL_TITLE, SIDE_TEXT_OPP_TITLE,
             SIDE_TEXTS };
enum : u16 { SIDE_NAME_COLOUR = 0x668B, SIDE_TITLE_COLOUR = 0x7F6E };
extern SideText SideTexts[SIDE_TEXTS];
// Moves the balance gauge from the share of the men alive to the
// engagement's estimate at the battle's start.
extern i32 BalanceOffset;

void AboPanel_ClearSlots();
// Replaces the slot's picture; one that cannot be loaded leaves it empty.
void AboPanel_LoadSlot(i32 slot, const char* path);
void AboPanel_FreeSlots();
// Slots 0 to 8 and 13, from the sides' nations, terrains and leaders.
void AboPanel_LoadSidePictures();
// Slots 9 to 12, each only when empty.
void AboPanel_LoadMessagePictures();
void AboPanel_FreeMessagePictures();
// Into the 800 x 600 ViewBuffer, clipped to it; an empty slot draws nothing.
void AboPanel_DrawPicture(i32 slot, i32 x, i32 y);
void AboPanel_DrawPictureKeyed(i32 slot, i32 x, i32 y);

void AboPanel_SideTexts();
// The whole panel at x 608..799 (battle entry, a death, a leader's damage
// or regeneration).
void AboPanel_Draw();
void AboPanel_LeaderBar(i32 fighter, i32 x, i32 y);
void AboPanel_Balance(i32 x, i32 y);
// Local tokens of the ten, from the men alive and BalanceOffset.
i32 AboPanel_BalanceTokens();
void AboPanel_ComputeBalanceOffset();
// The engagement's strength estimate (percent) for the local side.
i32 AboPanel_LocalEstimate();
// Hit points over the kind's (a kind's 0 or less counts as 1), held to 0..1.
double AboPanel_HealthRatio(i32 fighter);
