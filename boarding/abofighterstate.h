// What the battle's fighters do tick by tick: the state machine of idling,
// walking, guarding, sword strokes, shots and swings on the ropes, the
// orders that drive it, damage and the leader's regeneration.
#pragma once

#include "platform/systypes.h"

struct Fighter;

enum FighterStateId : i32 {
    FS_IDLE, FS_IDLE1, FS_IDLE2, FS_WALK, FS_GUARD_UP, FS_GUARD_DOWN, FS_STROKE_MISS,
    FS_STROKE_HIT, FS_AIM, FS_LOWER, FS_SHOT, FS_RELOAD1, FS_RELOAD2, FS_RELOAD3, FS_SWING_START,
    FS_SWING, FS_LANDING, FS_DEAD, FS_STATES,
};

// enter switches the fighter into the state; animate runs one tick and
// answers 1 while the state is busy; think decides what comes next.
struct FighterStateOps {
    void (*enter)(i32 fighter);
    i32 (*animate)(i32 fighter);
    void (*think)(i32 fighter);
};

enum : i32 {
    FIGHTER_IDLE_TICKS = 15,       // the idle timer runs in steps of a second
    FIGHTER_WAIT_RETRIES = 30,
    FIGHTER_WAIT_RETRIES_NEAR = 5,
    FIGHTER_BLOCKED_WAIT = 9,
    FIGHTER_AUTO_PATH_MAX = 5,     // an automatic defence needing a path this long is dropped
    FIGHTER_SWING_STEP = 10,       // pixels a tick in the air
    SHOUT_INTERVAL_MS = 7000,
};

extern FighterStateOps FighterStateTable[FS_STATES];
extern i32 RegenCounter;
extern u32 LastShoutTime;

void AboFighter_InitStateTable();
void AboFighter_EnterState(i32 fighter, i32 state);

void AboFighter_BattleTick();
// 1 when a local fighter stood outside the local half at his turn.
i32 AboFighter_PrepTick();

void AboFighter_Damage(i32 victim, i32 amount, i32 attacker);
void AboFighter_StartMove(i32 fighter);
i32 AboFighter_ContinueMove(i32 fighter);
void AboFighter_Wait(i32 fighter, i32 ticks);
i32 AboFighter_Arrived(i32 fighter);

// These also turn the fighter toward what they find.
i32 AboFighter_AdjacentEnemy(Fighter* f);
i32 AboFighter_AdjacentTo(Fighter* f, i32 target);
i32 AboFighter_FindShotTarget(Fighter* f);
i32 AboFighter_InRange(Fighter* f, i32 target);
i32 AboFighter_DefenceTarget(const Fighter* f, i32 radius);

// 1 for a fighter of the pool in use and not dead.
bool AboFighter_IsAlive(i32 index);
// The side of a nation index: the local one or the opponent's.
bool AboFighter_IsLocal(const Fighter* f);
