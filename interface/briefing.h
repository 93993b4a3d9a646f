// The mission briefing page: the mission's introduction as book pages and
// the validate arrow that starts the mission.
#pragma once

#include "platform/systypes.h"

// RETURN on the briefing, and where it leads: 0 the nation choice, 1 the
// office main menu after a confirmation.
extern i32 BriefingReturnEnabled;
extern i32 BriefingReturnMode;

void Briefing_Open();
void Briefing_Show();
void Briefing_Handler();
void Briefing_Click();
void Briefing_Hover();
void Briefing_Back();
void Briefing_Start();
void Briefing_Close();
void Briefing_DrawBar();
