// Harbour anchors.
#pragma once

#include "platform/systypes.h"

void Anchor_Init();
void Anchor_Shutdown();
// Anchor records for the mission's towns, from the mission load to its end.
void Anchor_AllocRecords(i32 count);
void Anchor_FreeRecords();
