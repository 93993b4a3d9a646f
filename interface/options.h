// The options page: the three sound volumes, and from the office main menu
// the difficulty level.
#pragma once

#include "platform/systypes.h"

enum : i32 {
    OPTIONS_ZONE_X1 = 180, OPTIONS_ZONE_X2 = 380,
    OPTIONS_ZONE_CD = 0, OPTIONS_ZONE_SFX = 1, OPTIONS_ZONE_VOICES = 2, OPTIONS_ZONE_LEVEL = 3,
    OPTIONS_VOLUME_MAX = 200,
};
// The volume rows' names.
enum : u16 { OPTIONS_ROW_COLOUR = 0x294A };

// 1 while a press on the page drags a slider.
extern i32 OptionsDragging;
// The level shown and applied (0 easy, 1 middle, 2 hard).
extern i32 OptionsLevel;

void Options_Load();
void Options_Open();
void Options_Build();
void Options_Texts();
void Options_DrawSlider(i32 row, i32 value);
void Options_DrawLevelSlider(i32 offset);
// The drag zone under a screen point: 0 CD, 1 SFX, 2 voices, 3 difficulty,
// -1 none.
i32 Options_ZoneAt(i32 x, i32 y);
void Options_Update();
void Options_Press();
void Options_Hover();
void Options_Handler();
void Options_Back();
void Options_Close();
// The level of a slider position v (0 .. 200); *offset its knob offset.
i32 Options_LevelFromX(i32 v, i32* offset = nullptr);
