// The options page: volumes and difficulty.
#pragma once

#include "platform/systypes.h"

void Options_Load();
