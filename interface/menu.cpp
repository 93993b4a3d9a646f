#include "interface/menu.h"

// not yet built: its owner sets it
i32 LeaveMissionFlag = 0;
