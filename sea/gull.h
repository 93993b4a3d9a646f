// Gulls.
#pragma once

#include "platform/systypes.h"

void Gull_Init();
void Gull_UpdateAll();
void Gull_Shutdown();
