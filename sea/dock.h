// Drydocks: building and launching boats.
#pragma once

#include "platform/systypes.h"

void Dock_Update(i32 slot);
