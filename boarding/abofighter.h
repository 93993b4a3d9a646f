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
// Whether the pool's used list holds the record (a freed one may still look alive).
bool AboFighter_InUse(i32 index);

// The pool of capacity fighters (the men fielded by both sides); 0 after a
// report.
i32 AboFighter_CreatePool(i32 capacity);
// Frees every live fighter's path buffer, then the pool.
void AboFighter_FreePool();

struct AnmFrame;

// How the men look: each kind and nation index names an animation group
// and a palette block; the groups' animations are loaded when the first
// man using them is made.
enum : i32 {
    BATTLE_NATIONS = 7,
    PERSO_LOOKS = 56,            // kind x 7 + nation index
    ANIM_NAME = 16,              // 15 characters and the end
    ANIM_GROUPS_MAX = 999,
    DEATH_DIRECTIONS = 6,
    FIGHTER_PATH_CELLS = FIGHTER_PATH_BYTES / 2,
};
enum : u32 { ERR_ABO_LOOK = 0x100B00A1 };

enum : i32 {
    ANIM_ATTENTE1, ANIM_ATTENTE2, ANIM_MARCHE, ANIM_GARDE, ANIM_COUP_EPEE1, ANIM_COUP_EPEE2,
    ANIM_EN_JOUE, ANIM_TIR, ANIM_RECHARGE, ANIM_ELAN, ANIM_SAUT, ANIM_ATTERRISSAGE, ANIM_SLOTS,
};
extern const char* const AnimSlotKeys[ANIM_SLOTS];
extern const i32 AnimSlotDirections[ANIM_SLOTS];

struct PersoLook {
    i32 group;                  // 999 when the section is missing
    char palette[ANIM_NAME];    // a file of "Abordage\Palette\", empty none
    i32 numPalette;             // the 512-byte block of that file
};

struct AnimSlot {
    char name[ANIM_NAME];        // empty: the slot has no animation
    AnmFrame* animation;              // first frame, null until loaded
    i32 frames;                  // frames of the whole animation
    i32 framesPerDirection;      // frames / the slot's directions
};

struct AnimGroup {
    i32 loaded;
    AnimSlot slots[ANIM_SLOTS];
};

extern PersoLook PersoLooks[PERSO_LOOKS];
extern AnimGroup* AnimGroups;     // AnimGroupCount records while a battle runs
extern i32 AnimGroupCount;        // NB_GROUPS, held to 1..999
extern AnmFrame* DeathAnimation;
extern i32 DeathFrames;           // Mort.ANM's frames / 6; only these are played

// [GLOBAL] NB_GROUPS and the groups' names (nothing loaded), then the death
// animation. A name the data folder refuses counts as empty.
void AboFighter_LoadGroups(const IniHandle* abo);
// The 56 "PERSO_kn" sections.
void AboFighter_LoadLooks(const IniHandle* abo);
// On the group's first use its named slots are loaded from
// "Abordage\Persos\"; empty names stay without animation.
void AboFighter_LoadGroupAnims(i32 group);
void AboFighter_FreeGroups();

// The group a kind and nation index take: the look's, or group 0 (reported
// once a battle) when it lies outside the groups; -1 with no groups.
i32 AboFighter_LookGroup(i32 kind, i32 nation);
const AnimGroup* AboFighter_GroupOf(const Fighter* fighter);
// Frames a direction of the fighter's slot, at least 1: an empty slot ends
// its steps at once rather than never.
i32 AboFighter_FramesPerDirection(const Fighter* fighter, i32 slot);
// The frame shown for direction and frame of the slot; null (drawn as
// nothing) when the slot has no animation or the frame lies past its end.
AnmFrame* AboFighter_SlotFrame(const Fighter* fighter, i32 slot, i32 direction, i32 frame);
// An attack order on fighter target, walking for the cell (column, row):
// a fresh plan, no saved order, no jump point, no retries, not automatic.
void AboFighter_OrderAttack(Fighter* fighter, i32 target, i32 column, i32 row);
// The fighter's sprite shows its current frame of the slot in direction.
void AboFighter_ShowFrame(Fighter* fighter, i32 slot, i32 direction);
AnmFrame* AboFighter_DeathFrame(i32 frame);   // null past DeathFrames

// The look's palette: block NUM_PALETTE of its file when the file holds it,
// else block 0, else a grey palette (never null). Bright: the brightened
// copy chosen the same way.
const u16* AboFighter_LookPalette(i32 kind, i32 nation, i32 bright);
const u16* AboFighter_GreyPalette();

// A man on a free walkable cell, in the idle chooser; -1 when the cell is
// taken or blocked, the pool or sprite list full, or kind or nation out of
// range (nothing changed then).
i32 AboFighter_Create(i32 column, i32 row, i32 kind, i32 nation, i32 facing, i32 role);
// Frees the man's cell, path buffer, sprite and record; nothing for an
// index not in use.
void AboFighter_Delete(i32 index);
void AboFighter_SetPalette(Fighter* fighter);
void AboFighter_SetBrightPalette(Fighter* fighter);

// Switches the fighter into a state through the state table.
void AboFighter_EnterState(i32 index, i32 state);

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
