// The computer nations' planner of attacks on towns.
#pragma once

#include "platform/systypes.h"

void AiPlanner_Run(i32 nation);
