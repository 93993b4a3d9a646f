// Boat types read from the boat-type data file: sizes, speed tables,
// handling, capacities, sight, hit points and long names. Loaded once at
// start-up and kept until shut-down.
#pragma once

#include "platform/systypes.h"

// Goods codes index the stocks and capacities; 0 is unused.
enum : i32 {
    GOODS_MEN = 1,
    GOODS_CANNONS = 2,
    GOODS_CANNONBALLS = 3,
    GOODS_MERCHANDISE1 = 4,
    GOODS_PRECIOUS1 = 7,
    GOODS_GOLD = 10,
    GOODS_COUNT = 11,
};

enum : i32 {
    BOAT_TYPE_MAX = 254,        // the boat's type byte holds 255 for a free slot
    BOAT_TYPE_NAME_SIZE = 32,
    BOAT_TYPE_SHORT_SIZE = 4,   // three characters and the NUL
    BOAT_TYPE_STAMP_SIZE = 20,
    BOAT_SPEED_ANGLES = 9,      // relative wind angles 0 to 8
    BOAT_NEW_SPEED_TYPES = 12,  // NEWVITESSE_0 to _11
    BOAT_MAX_RADIUS = 29,       // the fog's disc shapes go no further
    BOAT_SPEED_LIMIT = 1000,    // SPEED kept within 0 .. this (999 when missing)
};

// Never saved: native layout.
struct BoatTypeRecord {
    u32 liveCount;                        // boats of this type in the boat table
    char longName[BOAT_TYPE_NAME_SIZE];   // from the language file
    char shortName[BOAT_TYPE_SHORT_SIZE]; // names the animation files
    char stamp[BOAT_TYPE_STAMP_SIZE];     // starts "V_"
    u8 masts, decks, length, width;
    u8 category;                          // 1 to 3: takes part in the cell occupancy
    float speed;
    i32 speedRows[2][BOAT_SPEED_ANGLES];  // new method: sail level 1, then 2
    i32 capacity[GOODS_COUNT];            // by goods code
    i8 handling;                          // MANIABILITE: -5, -3 or -1
    i32 price;
    u8 viewX, viewY;
    u8 radius;                            // sight in cells
    u32 buildable;
    u8 drydockLevel;                      // DDLEVEL - 1
    u8 pixLength, pixWidth;
    i8 outline[2][16][2];                 // corner 1 then 2, by heading, (x, y)
    u32 usedInMission;                    // only these get animations
};

struct BoatTypeLimits {
    i8 hull;    // PVCOQUE, 1 to 127
    i8 sails;   // PVVOILE, 1 to 127
    i32 shots;  // TIRS
};

// The old speed method: by relative wind angle 0 to 7, then angle 8.
struct BoatSpeedTables {
    i32 byAngle[8];
    i32 stern;   // _R
};

extern BoatTypeRecord* BoatTypes;
extern BoatTypeLimits* BoatLimits;
extern BoatSpeedTables* BoatSpeeds;
extern i32 BoatTypeCount;
extern i32 BoatNewSpeedMethod;   // NEWMETHODE

void BoatType_LoadAll();
void BoatType_FreeAll();
// Parts of the load, while the three files are open.
void BoatType_LoadSpeedTables(i32 type);
void BoatType_ReadCategory(i32 type);
void BoatType_BuildOutline(i32 type);
// The next buildable type above t (t = -1 starts at 0), the previous one
// below t; -1 when none.
i32 BoatType_NextBuildable(i32 t);
i32 BoatType_PrevBuildable(i32 t);
// 1 when t names a loaded type.
// SPEED as the types keep it: within 0 .. BOAT_SPEED_LIMIT.
float BoatType_ClampSpeed(double speed);
i32 BoatType_IsValid(i32 t);
