// Whales and dolphins.
#pragma once

#include "platform/systypes.h"

void Whale_Init();
void Whale_UpdateAll();
void Whale_Shutdown();
