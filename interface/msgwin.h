// The message window and the status line.
#pragma once

#include "platform/systypes.h"

// Once per composed frame.
void MsgWin_Draw();
// 1 when a window is open and the cursor lies on it, else -1.
i32 MsgWin_HitTest();
