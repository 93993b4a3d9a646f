// The wind: a direction in sixteen steps, a strength, and the vane shown in
// the corner of the sea window. It may turn one step every 125 ticks, with a
// bias to keep turning the way it last turned.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

struct AnmFrame;
struct DisplayEntry;

enum : i32 {
    WIND_CHANGE_PERIOD = 125,
    WIND_START_STRENGTH = 128,
    WIND_WEAK_STRENGTH = 10,
    WIND_MAX_STRENGTH = 10000,   // WINDFORCE kept within 0 .. this
    WIND_MAX_FACTOR = 65536,     // past it every speed is the top speed anyway
    WIND_VANE_PLANE = 10,
    WIND_VANE_PALETTE = 15,
    WIND_VANE_X = 64,
    WIND_VANE_Y = 64,
};
enum : u32 { WIND_VANE_PICK = 0x90000 };

struct WindStateRecord {
    u8 direction;       // the side it blows from: 0 north, clockwise
    i32 strength;
    i32 lastClockwise;  // 1 when the last turn was clockwise
    i32 changePeriod;
    i32 changed;        // set whenever the direction is set; the boat motion clears it
    AnmFrame* vane;     // "GIROUET.ANM", while the sea game is current
    DisplayEntry* vaneEntry;
    SpritePos vanePos;  // screen position of the vane
};

extern WindStateRecord WindState;

// The mission start: strength and direction of a new mission.
void Wind_Reset();
void Wind_Setup(i32 direction, i32 strength);
void Wind_SetStrength(i32 value);
i32 Wind_GetDirection();
void Wind_SetDirection(i32 direction);
void Wind_TurnClockwise();
void Wind_TurnAnticlockwise();
void Wind_SetVaneFrame(i32 direction);
void Wind_LoadVane();
void Wind_FreeVane();
void Wind_Update();
// The speed value of a boat of this type sailing on this heading with this
// sail level.
i32 Wind_SpeedFactor(i32 type, i32 heading, i32 sail);

// After the last boat of a tick: every boat has seen the change.
void Wind_ClearChangedFlag();
