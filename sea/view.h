// The view over the map and the camera that follows a boat.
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
extern i32 FollowedNation;

void View_ClearScroll();
