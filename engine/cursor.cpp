#include "engine/cursor.h"

i32 PanelCursorX = 608;
i32 PanelCursorY = 0;
