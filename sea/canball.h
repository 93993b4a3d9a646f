// Cannonballs in flight: boats' balls and forts' balls share one table.
// A ball flies in a straight line, can hit a boat in its first ticks of
// flight and lands at the end of its lifetime.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

enum CannonballKind : u8 {
    BALL_NORMAL = 0,
    BALL_CHAIN = 1,
    BALL_EXPLOSIVE = 2,
    BALL_CROCKERY = 3,     // the last a boat can carry
    BALL_FORTRESS = 4,
    BALL_KINDS = 5,
};

enum : i32 {
    BALL_TABLE_SIZE = 301,
    BALL_TABLE_LIMIT = 300,
    BALL_PART_CODES = 20,      // NORMAL and EXPLO
    BALL_HIT_AGE = 5,          // from this age on a ball only flies
    BALL_EFFECT_PLANE = 6,
    BALL_IMPACT_EFFECT = 8,
    BALL_HIT_EFFECT = 9,
    BALL_SPLASH_EFFECT = 10,
    BALL_SETTING_DEFAULT_RANGE = 999,
};
enum : u32 { ERR_BALL_TABLE_FULL = 0x100d0001 };
// The dark trail dot a ball leaves over the cells the player sees.
enum : u16 { BALL_TRAIL_COLOUR = 0x1084 };

// Saved with the game, the fields in order without padding: 41 bytes.
struct CannonballRecord {
    i32 x, y;              // pixels
    // The spare bytes of the saved record: what a boat's ball keeps of its
    // shooter, whose slot may be freed or reused while it flies.
    u32 shooterSerial;
    i32 shooterCannons;
    u8 shooterNation;      // a fort ball: the town's owner
    u8 spare[3];
    i32 vx, vy;            // pixels per tick
    i32 lifetime, age;     // ticks
    u32 shooter;           // boat slot, or town index for a fort ball
    u8 kind;               // CannonballKind
};
inline constexpr u32 CANNONBALL_SAVED_BYTES =
    sizeof(CannonballRecord::x) + sizeof(CannonballRecord::y) +
    sizeof(CannonballRecord::shooterSerial) + sizeof(CannonballRecord::shooterCannons) +
    sizeof(CannonballRecord::shooterNation) + sizeof(CannonballRecord::spare) +
    sizeof(CannonballRecord::vx) + sizeof(CannonballRecord::vy) +
    sizeof(CannonballRecord::lifetime) + sizeof(CannonballRecord::age) +
    sizeof(CannonballRecord::shooter) + sizeof(CannonballRecord::kind);
static_assert(CANNONBALL_SAVED_BYTES == 41);
static_assert(sizeof(CannonballRecord) == 44);
static_assert(CANNONBALL_SAVED_BYTES * BALL_TABLE_SIZE == 12341, "the saved cannonball table");

struct CannonballTableRecord {
    CannonballRecord balls[BALL_TABLE_SIZE];
    i32 last;              // -1 empty
};
extern CannonballTableRecord CannonballTable;

// [CANBALLS] of the game-play file.
struct CannonballSettings {
    i32 range[BALL_KINDS];              // RANGE_NORMAL .. RANGE_FORTRESS
    i32 normalParts[BALL_PART_CODES];   // NORMAL
    i32 exploParts[BALL_PART_CODES];    // EXPLO
    i32 damage[BALL_FORTRESS];          // DAMAGE_NORMAL .. DAMAGE_CROCKERY
};
extern CannonballSettings CanballSettings;

void Canball_LoadParams();
// The [CANBALLS] settings alone: the balls in flight stay.
void Canball_ReadSettings();
void Canball_ClearAll();
// The boat's ammunition, kinds 0 to 3 (others are ignored).
void Canball_SetBoatAmmo(i32 slot, i32 kind);
// From the source's position plus (dx, dy), toward heading - 4; the shooter
// is the low 16 bits of the source's id. The index, or -1 after a report
// when the table is full.
i32 Canball_Spawn(const SpritePos* source, i32 fromBoat, i32 dx, i32 dy, i32 range, i32 heading);
void Canball_UpdateAll();
// 1 while the ball flies on, 0 once it is gone.
i32 Canball_Move(i32 index);
void Canball_Land(i32 index);
i32 Canball_IsValidTarget(i32 index, i32 slot);
void Canball_HitBoat(i32 index, i32 slot);
// The last ball moves into the hole.
void Canball_Remove(i32 index);

// The saved-game form of one ball: CANNONBALL_SAVED_BYTES bytes.
void Canball_PackRecord(const CannonballRecord* ball, u8* out);
void Canball_UnpackRecord(const u8* in, CannonballRecord* ball);
