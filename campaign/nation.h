// Nations.
#pragma once

#include "platform/systypes.h"

// A crew count as it counts for that nation's strength.
i32 Nation_ScaleMen(i32 men, i32 nation);
// The captain's name of a nation (at most 14 characters are kept).
void Nation_SetCaptainName(i32 nation, const char* name);
