// The music director over CD audio.
#pragma once

#include "platform/systypes.h"

void CdMusic_Stop();
void CdMusic_Update();
// The menu theme, restarted by the main menu and the office main menu.
void CdMusic_PlayMenuTheme();
