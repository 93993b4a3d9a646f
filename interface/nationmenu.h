// The nation and captain page: the offered nations' flags and captains, the
// captain's name, and validate, which leads on to the briefing.
#pragma once

#include "platform/systypes.h"

enum : i32 { CAPTAIN_NAME_MAX = 14, CAPTAIN_EDIT_SIZE = 64 };

struct NationChoice {
    u8 nation;
    u16* flag;
    i32 flagWidth, flagHeight;
    u16* captain;
    i32 captainWidth, captainHeight;
};

extern i32 NationShown;
extern char CaptainName[CAPTAIN_NAME_MAX + 1];
// 1 while the nation page leads on to the briefing.
extern i32 NationGoingOn;

void NationMenu_Open(i32 count);
void NationMenu_Handler();
void NationMenu_Click();
void NationMenu_Hover();
void NationMenu_Back();
void NationMenu_Close();
void NationMenu_EditCaptainName();
void NationMenu_Next();
void NationMenu_Previous();
void NationMenu_Draw();
