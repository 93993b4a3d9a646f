// Drawing of the boarding battle's screen, and the rubber band that the sea
// map input shares with it.
#pragma once

#include "platform/systypes.h"

enum : u16 { RUBBER_BAND_COLOUR = 0x7FFF };

// A one-pixel white outline through the corners (x1, y1) and (x2, y2), in
// any order, into the ViewBuffer of pitch pixels a row. Only what lies
// inside that buffer is drawn; nothing when its height is not known.
void AboLay_DrawRectFrame(i32 x1, i32 y1, i32 x2, i32 y2, i32 pitch);
