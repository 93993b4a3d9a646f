// The men of the boarding battle: their kinds, looks and the pool of
// fighter records.
#pragma once

#include "engine/pool.h"
#include "engine/ini.h"
#include "platform/systypes.h"

enum : i32 {
    FIGHTER_DEAD = 17,
    FIGHTER_WALKING = 3,
    FIGHTER_PATH_BYTES = 944,   // the path buffer a fighter is made with
    ORDER_NONE = 0,
    ORDER_MOVE = 1,
    ORDER_ATTACK = 2,
};

// A fighter's path: the cells still to walk, in a buffer that grows when a
// path needs more room.
struct FighterPath {
    u16* cells;
    i32 capacity;   // cells
};

struct Fighter {
    PoolLink link;
    i32 column, row;
    i32 kind;
    i32 role;          // 0 sailor, 1 officer, 2 leader
    i32 nation;        // 0..6
    i32 facing;        // 0..7; the jumps use 0 up, 1 down
    i32 frame;
    i32 aim;           // 0..11
    i32 sprite;        // entry in sprite list 1
    i32 selectionMarker, enemyMarker;
    i32 selectable;
    i32 idleTimer;
    i32 state;
    i32 order, savedOrder, wait;
    i32 orderColumn, orderRow;
    i32 replanMove, replanAttack;
    i32 pathLength;
    FighterPath path;
    i32 pathIndex;
    i32 target, targetColumn, targetRow;
    i32 hp;
    i32 detect;
    i32 shots;
    i32 reload;
    i32 flyingSprite;
    i32 landingCell;
    i32 jumpCapable;
    i32 targetJump;
    i32 retries;
    i32 group;
    i32 hotkey;
    i32 autoOrder;
    i32 blink;
};

extern RecordPool* FighterPool;
extern i32 LiveFighters;

// Fighter i of the pool, or null when there is no pool or no such record.
Fighter* AboFighter_Get(i32 index);

// The pool of capacity fighters (the men fielded by both sides); 0 after a
// report.
i32 AboFighter_CreatePool(i32 capacity);
// Frees every live fighter's path buffer, then the pool.
void AboFighter_FreePool();

// The eight kinds of men, their fighting values read from ABO.CRK at the
// battle's entry (999 for a key that is missing, GUARD_RAY 2).
enum : i32 { FIGHTER_KINDS = 8, FIGHTER_KEY_DEFAULT = 999 };

struct FighterKind {
    i32 pdv;           // hit points at creation and at most
    i32 detect;        // rings in which a computer man notices enemies
    i32 portee;        // kept, not used
    i32 apport;        // kept, not used
    i32 swordChance;   // percent
    i32 swordDamage;
    i32 shots;
    i32 reload;        // ticks after a shot
    i32 gunRange;      // rings
    i32 gunDamage;
    i32 guardRay;      // rings of the idle local men's defence
};

extern FighterKind FighterKinds[FIGHTER_KINDS];
extern const char* const FighterKindSections[FIGHTER_KINDS];
extern i32 RegenFrames, RegenHp;

void AboFighter_LoadKinds(const IniHandle* abo);

// ---------------------------------------------------------------------------
// Appearance and creation (looks, animation groups, the death animation).

struct AnmFrame;

enum : i32 {
    ANIM_ATTENTE1, ANIM_ATTENTE2, ANIM_MARCHE, ANIM_GARDE, ANIM_COUP_EPEE1, ANIM_COUP_EPEE2,
    ANIM_EN_JOUE, ANIM_TIR, ANIM_RECHARGE, ANIM_ELAN, ANIM_SAUT, ANIM_ATTERRISSAGE, ANIM_SLOTS,
    PERSO_LOOKS = FIGHTER_KINDS * 7,
};

struct AnimSlot {
    char name[16];
    AnmFrame* animation;        // frames direction after direction; null when empty
    i32 framesPerDirection;
};

struct AnimGroup {
    i32 loaded;
    AnimSlot slots[ANIM_SLOTS];
};

struct PersoLook {
    i32 group;
    char palette[16];
    i32 numPalette;
};

extern PersoLook PersoLooks[PERSO_LOOKS];
extern AnimGroup* AnimGroups;
extern i32 AnimGroupCount;
extern AnmFrame* DeathAnimation;
extern i32 DeathFrames;

// The fighter's index, or -1 on a taken or blocked cell or a full pool.
i32 AboFighter_Create(i32 column, i32 row, i32 kind, i32 nation, i32 facing, i32 role);
void AboFighter_Delete(i32 index);
void AboFighter_SetPalette(Fighter* fighter);
void AboFighter_SetBrightPalette(Fighter* fighter);
void AboFighter_LoadGroups(const IniHandle* abo);
void AboFighter_LoadLooks(const IniHandle* abo);
void AboFighter_FreeGroups();
