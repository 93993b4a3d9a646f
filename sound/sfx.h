// The game's sound-effect interface.
#pragma once

#include "platform/systypes.h"

int Sfx_Init();
void Sfx_Shutdown();
void Sfx_Update();
void Sfx_StopAll();
