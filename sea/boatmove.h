// Boat motion, sails and rocking.
#pragma once

#include "platform/systypes.h"

void BoatMove_LoadSailSpeed();

struct BoatRecord;

enum MotionState : u8 {
    MOTION_IDLE = 0,
    MOTION_START = 1,     // the speed is computed on the next tick
    MOTION_SAILING = 2,
    MOTION_DOCKED = 8,    // in a drydock
    MOTION_SIDESTEP = 12, // after touching another boat
};

void BoatMove_Update(i32 slot);
void BoatMove_Rock(i32 slot);
void BoatMove_UpdateSails(BoatRecord* boat);
void BoatMove_Stop(BoatRecord* boat);
