// The computer nations' attack groups.
#pragma once

#include "platform/systypes.h"

void AttackGroup_UpdateNation(i32 nation);
