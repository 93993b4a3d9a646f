// Nations.
#pragma once

#include "platform/systypes.h"

// A crew count as it counts for that nation's strength.
i32 Nation_ScaleMen(i32 men, i32 nation);
