// Harbour anchors.
#pragma once

#include "platform/systypes.h"

void Anchor_Init();
void Anchor_Shutdown();
