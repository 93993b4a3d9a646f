// The mission briefing page: the mission's introduction as book pages and
// the validate arrow that starts the mission.
#pragma once

#include "platform/systypes.h"

void Briefing_Open();
void Briefing_Show();
void Briefing_Handler();
void Briefing_Click();
void Briefing_Hover();
void Briefing_Start();
void Briefing_Close();
void Briefing_DrawBar();
