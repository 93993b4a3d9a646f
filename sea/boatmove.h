// Boat motion, sails and rocking: the motion state machine, speed from
// wind, sails and type, turning by sixteenths, the step with the sidestep
// after touching another boat, the push off the land, the fog on a new cell.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum MotionState : u8 {
    MOTION_IDLE = 0,
    MOTION_START = 1,     // the speed is computed on the next tick
    MOTION_SAILING = 2,
    MOTION_DOCKED = 8,    // in a drydock
    MOTION_SIDESTEP = 12, // after touching another boat
};

enum : i32 {
    BOATMOVE_ARRIVAL = 16,      // |dx| + |dy| to a waypoint
    BOATMOVE_SIDESTEP_TICKS = 40,
    BOATMOVE_MAX_SPEED = 8,
    BOATMOVE_PUSH_LIMIT = 64,   // normal lengths a push off the land may take
    BOATMOVE_TURN_TICKS = 4,
    BOATMOVE_MAX_SAIL_TICKS = 10000,   // TRICEUPSPEED kept within 1 .. this
};

extern i32 TRICEUPSPEED;         // sail ticks per sail level
extern i32 LENGTHBETWEENBOATS;   // the closest touching boats may come
extern i32 CreakThrottle;

void BoatMove_LoadSailSpeed();
// Every boat's sidestep memory cleared (a mission starts or a game loads).
void BoatMove_ForgetSidesteps();

void BoatMove_SetDestination(BoatRecord* boat, float x, float y);
void BoatMove_Stop(BoatRecord* boat);
void BoatMove_Reissue(BoatRecord* boat);
void BoatMove_Replan(BoatRecord* boat);

void BoatMove_Update(i32 slot);
void BoatMove_UpdateState(BoatRecord* boat);
i32 BoatMove_ComputeSpeed(const BoatRecord* boat);
void BoatMove_Advance(BoatRecord* boat);
// 1 moved, 0 blocked by another boat.
i32 BoatMove_Step(BoatRecord* boat);

void BoatMove_TurnStep(BoatRecord* boat);
void BoatMove_TurnClockwise(BoatRecord* boat);
void BoatMove_TurnAnticlockwise(BoatRecord* boat);
i32 BoatMove_IsOnHeading(const BoatRecord* boat);

void BoatMove_SetSailTarget(BoatRecord* boat, i32 level);
void BoatMove_SetSailSetting(BoatRecord* boat, i32 level);
void BoatMove_UpdateSails(BoatRecord* boat);
i32 BoatMove_MaxSailLevel(const BoatRecord* boat);
void BoatMove_SetSailLevel(BoatRecord* boat, i32 level);
void BoatMove_ClampSailLevel(BoatRecord* boat);
void BoatMove_LowerSailLevel(BoatRecord* boat);
void BoatMove_UpdateSailSprite(BoatRecord* boat);

void BoatMove_Rock(i32 slot);
i32 BoatMove_RockStep(BoatRecord* boat);
