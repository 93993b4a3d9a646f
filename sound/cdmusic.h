// The music director over CD audio.
#pragma once

#include "platform/systypes.h"

void CdMusic_Stop();
void CdMusic_Update();
void CdMusic_PlaySeaTheme();
void CdMusic_PlayBoardingTheme();
