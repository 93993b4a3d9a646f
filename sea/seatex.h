// The animated sea: the drifting, breathing sea picture.
#pragma once

#include "platform/systypes.h"

void SeaTex_Load(const char* name, i32 keepName);
void SeaTex_Free();
void SeaTex_Update();
