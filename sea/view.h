// The view over the map and the camera that follows a boat.
#pragma once

#include "engine/view.h"
#include "platform/systypes.h"

struct SpritePos;

enum : i32 {
    VIEW_SCROLL_MIN = 2,
    VIEW_LIMIT_MARGIN = 23,   // the scroll stops at size minus this
    VIEW_LIMIT_OFFSET = 31,
    VIEW_CENTRE = 320,
    VIEW_CELLS = 20,
    VIEW_EDGE_CELLS = 3,
};

extern i32 FollowedNation;

void View_Follow(SpritePos* pos);
void View_Refollow(SpritePos* pos);
// kind 0: boat index; kind 1: the centre of town index's footprint.
void View_ShowObject(i32 kind, i32 index);
void View_ToggleFollow();
void View_FollowTick();
void View_EdgeRecentre();
void View_FollowOtherNation();
