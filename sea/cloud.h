// Clouds drifting with the wind.
#pragma once

#include "platform/systypes.h"

void Cloud_Init();
void Cloud_UpdateAll();
void Cloud_Shutdown();
void Cloud_CreateAll();
void Cloud_RemoveAll();
