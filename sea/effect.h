// Short animations on the sea: splashes, explosions, smoke, wakes, the click
// marker. One pool of 768 records, each showing an animation on a display
// plane at a fixed place or following an object, after an optional delay,
// for a number of loops or until killed.
#pragma once

#include "engine/pool.h"
#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { EFFECT_POOL_SIZE = 768, EFFECT_KINDS = 11, EFFECT_WORKER_ANIMS = 4 };
enum : i32 { EFFECT_PALETTE = 11, EFFECT_BARREL_PALETTE = 18, EFFECT_BARREL_KIND = 11 };
enum : u32 { EFFECT_PICK_ID = 0xF0000 };

// Not saved: the effects of a saved game are rebuilt from the boats, so the
// record may hold pointers.
struct EffectRecord {
    SpritePos head;
    PoolLink link;
    SpritePos* follow;     // null: fixed at (offsetX, offsetY)
    i32* outIndex;         // holds the handle while the effect lives, or null
    i32 offsetX, offsetY;  // the position, or the offset from the followed object
    DisplayEntry* entry;   // null until shown
    i32 active;
    DisplayEntry* planeArray;
    i32 plane;
    AnmFrame* frame;
    AnmFrame* firstFrame;
    const u16* palette;
    i32 delay;             // ticks before it shows
    i32 loops;             // 1: once; 0 or less: until killed
    i32 counter;
    i32 frameMask;         // 0: a frame every tick
    i32* killCounter;      // grows by one when the effect ends, or null
    u8 nation;
};

extern RecordPool* EffectPool;
extern i32 EffectLiveCount;
extern AnmFrame* EffectKindTable[EFFECT_KINDS];

// The live record, or null.
EffectRecord* Effect_Record(i32 effect);

void Effect_UpdateAll();

// Takes the sprite off its plane, then as Effect_Release.
void Effect_Kill(i32 effect);
// Ends the effect without touching its sprite (one that could not be shown).
void Effect_Release(i32 effect);

struct AnmFrame;
struct DisplayEntry;
// A one-shot animation at map pixel (x, y): no follow, one loop. The effect
// handle, or -1.
i32 Effect_CreateSimple(DisplayEntry* planeArray, i32 plane, i32 x, i32 y, AnmFrame* animation,
                        const u16* palette, i32 nation);

// Mission start and end: the effect pool and its animations.
void Effect_Init();
void Effect_Shutdown();

// The construction workers' animations: 0 saw, 1 trowel, 2 hammer, 3
// soldier; null outside or when not loaded.
AnmFrame* Effect_WorkerAnim(i32 k);

struct SpritePos;
// An animation on the plane, at (x, y) or following an object with that
// offset, after delay ticks, for loops loops (0 or less: until killed),
// stepping its frames only when (counter & frameMask) is 0. The handle, or
// -1 when the pool is full or there is no animation (also written to
// outIndex when given). outIndex goes back to -1 when the effect ends.
i32 Effect_Create(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x, i32 y,
                  AnmFrame* animation, const u16* palette, i32 frameMask, i32 delay, i32 loops,
                  i32* killCounter, i32 nation);
// The same with the animation and palette of a standard kind (1 to 11).
i32 Effect_CreateKind(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x,
                      i32 y, i32 kind, i32 delay, i32 loops, i32 nation);

enum : i32 { EFFECT_WORKER_SAW = 0, EFFECT_WORKER_TROWEL = 1, EFFECT_WORKER_HAMMER = 2, EFFECT_WORKER_SOLDIER = 3 };
