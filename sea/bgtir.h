// Broadsides: a battery queues a few shots with short random delays; each
// shot, when its delay runs out, shows the muzzle smoke and launches a
// cannonball.
#pragma once

#include "platform/systypes.h"

struct AnmSequence;
struct BoatRecord;

enum : i32 {
    SHOT_QUEUE_SIZE = 101,
    SHOT_QUEUE_LIMIT = 100,
    SHOT_MAX_DELAY = 7,        // delays 0 to 6 ticks
    GUN_OFFSETS = 8,           // per heading
    SHOT_SMOKE_PLANE = 3,
    SHOT_SMOKE_FRAMES = 8,     // per sequence of "tir.anm"
    SHOT_SMOKE_PALETTE = 11,
};
enum : u32 { ERR_SHOT_QUEUE_FULL = 0x100d0005 };

// Seven words, saved with the game.
struct ShotQueueEntry {
    u32 slot;
    u32 serial;
    u32 range;
    i32 dx, dy;      // the gun's offset from the boat
    u32 heading;     // of the battery
    i32 delay;       // ticks
};
static_assert(sizeof(ShotQueueEntry) == 28);

struct ShotQueueRecord {
    ShotQueueEntry entries[SHOT_QUEUE_SIZE];
    i32 last;        // -1 empty
};
static_assert(sizeof(ShotQueueRecord::entries) == 2828, "the saved shot queue");
extern ShotQueueRecord ShotQueue;

struct GunOffset {
    i32 dx, dy;
};
// By heading, the guns of the left battery along the hull.
extern GunOffset GunOffsets[16][GUN_OFFSETS];
extern AnmSequence* ShotSmoke;
extern i32 ShotSmokeCount;

// Heading k is heading 0's guns turned by k x 0.3925 radians.
void Bgtir_ComputeGunOffsets();

// Fires the batteries that are on, at their ranges.
void Bgtir_FireBroadside(BoatRecord* boat);
// Shots queued.
i32 Bgtir_QueueBattery(BoatRecord* boat, i32 heading, i32 range, i32 shots);
// The entry's index, or -1 after a report when the queue is full.
i32 Bgtir_QueueShot(BoatRecord* boat, i32 delay, i32 dx, i32 dy, i32 heading, i32 range);
void Bgtir_UpdateQueue();
void Bgtir_FireShot(i32 index);
void Bgtir_RemoveShot(i32 index);

// Mission start and end: the muzzle smoke and the shot queue.
void Bgtir_ClearQueue();
void Bgtir_Init();
void Bgtir_Free();
