// Where the map view stands: the cell at the view buffer's top-left and the
// sub-cell offset of the part shown. The sea's view module moves it; the
// sprite drawing, the pick spans, the dots and the world frame read it.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

struct ViewStateRecord {
    i32 scrollX, scrollY;   // map cell drawn at the top-left of the view buffer
    i32 offsetX, offsetY;   // sub-cell offset of the shown window: 0 or 31
    SpritePos* followed;    // position header of the followed boat, or null
};

extern ViewStateRecord ViewState;
extern i32 FollowMode;       // the demonstration camera (command line)

void View_ClearScroll();
