// The view over the map and the camera that follows a boat.
#pragma once

#include "engine/view.h"
#include "platform/systypes.h"

extern i32 FollowedNation;
