// Whales and dolphins: small state machines on plane 0 that appear now and
// then in the used water zones, preferably where the view shows them.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { WHALE_RECORDS = 20, WHALE_ANIMS = 12, WHALE_BEHAVIOURS = 10, WHALE_PLANE = 0 };
enum : i32 { WHALE_PALETTE = 19, WHALE_FADE_FULL = 32, WHALE_FADE_STEP = 8 };
enum : u32 { WHALE_DELAY = 25000, WHALE_DELAY_SPREAD = 10000 };
enum : u32 { WHALE_SPECIAL_DELAY = 120000, WHALE_SPECIAL_SPREAD = 60000 };

// The rows of the behaviour table.
enum WhaleBehaviourCode : i32 {
    WHALE_UP = 0, WHALE_DOWN, WHALE_LEFT, WHALE_RIGHT, WHALE_LEAP_LEFT, WHALE_LEAP_RIGHT,
    WHALE_BLOW_LEFT, WHALE_BLOW_RIGHT, WHALE_DOLPHIN_LEFT, WHALE_DOLPHIN_RIGHT,
};

struct SeaAnimal;
// 1 keeps the animal, 0 ends it.
typedef i32 (*WhaleStepFn)(SeaAnimal* animal);
struct WhaleBehaviourTable {
    const WhaleStepFn* steps;
    i32 count;
};

struct SeaAnimal {
    SpritePos head;        // fade: 0 invisible to 32 fully drawn
    i32 entry;             // on plane 0, -1 none
    const WhaleBehaviourTable* behaviour;
    i32 step;
    i32 vx, vy;
    i32 limitX;            // or, for a dolphin, the leaps left
    i32 limitY;
    AnmFrame* base;
    i32 next, previous;
};

struct WhalePoolRecord {
    i32 freeHead;
    i32 usedHead, usedTail, count;
};

struct WhaleTimers {
    u32 appearStart, appearDelay;
    u32 specialStart, specialDelay;
};

extern SeaAnimal WhaleTable[WHALE_RECORDS];
extern WhalePoolRecord WhalePool;
extern WhaleTimers WhaleTimer;
extern AnmFrame* WhaleAnims[WHALE_ANIMS];
extern const WhaleBehaviourTable WhaleBehaviours[WHALE_BEHAVIOURS];
// The one spout and the animal showing it (-1 none).
extern SpritePos WhaleSpout;
extern i32 WhaleSpoutEntry;
extern i32 WhaleSpoutOwner;
// The clock the timers read (the system's; tests give their own).
extern u32 (*WhaleClock)();

void Whale_Init();
void Whale_InitPool();
void Whale_UpdateAll();
void Whale_Shutdown();
void Whale_RemoveAll();
// A new animal on the used list (its first step places it); its record or -1.
i32 Whale_Spawn();
// The same with a chosen behaviour.
i32 Whale_SpawnBehaviour(i32 behaviour);
void Whale_Remove(i32 animal);
void Whale_LoadAnim(const char* name, i32 slot);
// The row of the animal's behaviour, or -1.
i32 Whale_BehaviourIndex(const SeaAnimal* animal);
// Whether no cell of the rectangle of cells holds an occupant (cells off
// the map count as occupied).
i32 Whale_AreaFree(i32 cx1, i32 cx2, i32 cy1, i32 cy2);
