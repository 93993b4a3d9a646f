// Drydocks: a new boat stands in its town's drydock through three stages
// of building, then is launched to the town's dock point.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum : i32 {
    DOCK_STAGE_KEEL = 1,     // the construction frames
    DOCK_STAGE_PLANKED = 2,
    DOCK_STAGE_HULL = 3,     // the finished hull
    DOCK_STAGE_LAUNCH = 4,
    DOCK_SOUND_DISTANCE = 50,   // the launch sounds this far from the dock point
};

// 1 when the boat (at an ordinary town with a free drydock) went in.
i32 Dock_Enter(BoatRecord* boat, i32 town);
// Each tick while the boat stands in the drydock.
void Dock_Update(i32 slot);
void Dock_SetStageSprite(BoatRecord* boat, i32 stage);
void Dock_Launch(BoatRecord* boat);
void Dock_Leave(BoatRecord* boat, i32 town);
