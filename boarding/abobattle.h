// The tactical boarding battle (state 6).
#pragma once

#include "platform/systypes.h"

// The battle camera: the world pixel at the battle view's top-left,
// x 0..1311 and y 0..599.
extern i32 BattleCamX, BattleCamY;

void AboBattle_Enter();
void AboBattle_PrepFrame();
void AboBattle_Leave();

// 1 once the tactical battle can be fought; until then every engagement is
// resolved at sea.
i32 AboBattle_Available();

// The men each side fields, its leader included, from the crews at the
// start and the caps of the battle's terrain: a capped side keeps the ratio
// of the two crews. A cap below 0 counts as 0.
void AboBattle_FieldedMen(i32 localCrew, i32 oppCrew, i32 localCap, i32 oppCap, i32* localFielded,
                          i32* oppFielded);

// ---------------------------------------------------------------------------
// The two sides of the battle.

enum : i32 { SIDE_BOAT = 0, SIDE_TOWN = 1, SIDE_LAIR = 3, SIDE_RESULT_NONE = 0, SIDE_WON = 1,
             SIDE_LOST = 2, NATION_INDEX_PIRATE = 6 };

struct BattleSide {
    i32 kind;            // 0 boat, 1 town, 3 lair
    i32 result;          // 0 none, 1 won, 2 lost
    i32 nation;          // nation index 0..6
    i32 fielded;         // fighters created, the leader included
    i32 alive;
    i32 sailors;         // sailors alive
    i32 sailorKind;
    i32 officers;        // officers alive
    i32 officerKind;
    i32 leader;          // fighter, -1 none
    i32 leaderKind;
};

extern BattleSide SideLocal, SideOpp;

void AboBattle_SetupSides();
void AboBattle_LoadBackground();
void AboBattle_LoadTerrain();
// 1 when the local side holds a town or a lair.
i32 AboBattle_PlayerDefends();

// ---------------------------------------------------------------------------
// The battle state: its clock and pace, phases, the end and the way out.

enum : i32 { BATTLE_SPEED_START = 15, BATTLE_SPEED_MIN = 1, BATTLE_SPEED_MAX = 35,
             BATTLE_PREP_FRAMES = 125, BATTLE_END_FRAMES = 12, BATTLE_CAMERA_STEP = 32,
             BATTLE_CAM_MAX_X = 1311, BATTLE_CAM_MAX_Y = 599 };

extern i32 BattleSpeed;
extern u32 BattleLastTick;
extern i32 BattleCountdown;
extern i32 EscAllowed, OppMaySurrender, LocalMaySurrender, LeaderKilled;
extern i32 AmbientTimer;
extern i32 BattleCloseDelay;
extern i32 DragPending, DragActive, DragStartX, DragStartY;
// Frames run and ticks played since the battle was entered.
extern i32 BattleFrames, BattleTicks;

void AboBattle_FightFrame();
void AboBattle_EndMessageFrame();
void AboBattle_ChoiceFrame();
void AboBattle_EscChoiceFrame();
void AboBattle_PrepEscFrame();
void AboBattle_ReturnToSea();
// The phase of the frame function in use: prep, fight, endmessage, choice,
// escchoice or prepesc.
const char* AboBattle_PhaseName();
// The VS_ name of the open message box's text, or null.
const char* AboBattle_MessageName();
