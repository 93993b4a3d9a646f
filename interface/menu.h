// The menu pages of the office book and the in-game menu.
#pragma once

#include "platform/systypes.h"

extern i32 LeaveMissionFlag;
