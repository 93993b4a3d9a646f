// The tactical boarding battle (state 6).
#pragma once

#include "platform/systypes.h"

struct IniHandle;

// The battle camera: the world pixel at the battle view's top-left,
// x 0..1311 and y 0..599.
extern i32 BattleCamX, BattleCamY;

void AboBattle_Enter();
void AboBattle_PrepFrame();
void AboBattle_Leave();

// 1: the tactical battle can be fought (the captain rule and the engagement
// panel's buttons hand engagements to it).
i32 AboBattle_Available();

// The men each side fields, its leader included, from the crews at the
// start and the caps of the battle's terrain: a capped side keeps the ratio
// of the two crews. A cap below 0 counts as 0.
void AboBattle_FieldedMen(i32 localCrew, i32 oppCrew, i32 localCap, i32 oppCap, i32* localFielded,
                          i32* oppFielded);

// ---------------------------------------------------------------------------
// The two sides, the terrain and the background

// Side kinds.
enum : i32 { SIDE_BOAT = 0, SIDE_TOWN = 1, SIDE_LAIR = 3 };
enum : i32 { SIDE_RESULT_NONE = 0, SIDE_WON = 1, SIDE_LOST = 2, NATION_INDEX_PIRATE = 6 };

struct BattleSide {
    i32 kind;           // SIDE_BOAT, SIDE_TOWN or SIDE_LAIR
    i32 result;         // 0 none, 1 won, 2 lost
    i32 nation;         // 0..6; 6 for every pirate nation
    i32 fielded;        // fighters created, the leader included
    i32 alive;
    i32 sailors;
    i32 sailorKind;
    i32 officers;
    i32 officerKind;
    i32 leader;         // fighter, -1 none
    i32 leaderKind;
};

extern BattleSide SideLocal, SideOpp;
// Cleared when the player's own captain leads the local side: Escape cannot
// abandon the battle and the local men do not surrender.
extern i32 EscAllowed;
extern i32 OppMaySurrender, LocalMaySurrender;
// The battle's own drag of a selection box (not the sea map's): its start
// in world pixels.
extern i32 DragPending, DragActive, DragStartX, DragStartY;

// What the sides' choice found, kept for the terrain and the background:
// the categories of the engagement's first boat, of the player's boat and
// of the other one, and the town (-1 none) with its terrain folder flag.
struct BattleSetting {
    i32 engaged;         // 0: the engagement index names none in use
    i32 firstCategory;
    i32 localCategory, otherCategory;
    i32 town;
    i32 townFolder;      // the town's terrains come from the "_2" folders
    i32 localCap, oppCap;
};
extern BattleSetting BattleSetup;

// The battle's nation index of a nation: nation - 1 for 1..6, 6 for the
// pirates 7..10 (0 for anything else).
i32 AboBattle_NationIndex(i32 nation);
// Both sides from the engagement BattleEngIdx and ABO.CRK's caps: kinds,
// leaders, the men fielded; the surrender and Escape flags. An index naming
// no engagement in use fields nobody.
void AboBattle_SetupSides(const IniHandle* abo);
// The terrain section's Hex, Zones and Way files and its gangplanks.
void AboBattle_LoadTerrain(const IniHandle* abo);
// The section the terrain is read from ("B2B1", "V1B3", "P1B1", ...).
void AboBattle_TerrainSection(char* out, i32 size);
void AboBattle_LoadBackground(const IniHandle* abo);

// 1 when the local side holds a town or a lair.
i32 AboBattle_PlayerDefends();

// ---------------------------------------------------------------------------
// The battle state: its clock and pace, phases, the end and the way out.

enum : i32 { BATTLE_SPEED_START = 15, BATTLE_SPEED_MIN = 1, BATTLE_SPEED_MAX = 35,
             BATTLE_PREP_FRAMES = 125, BATTLE_END_FRAMES = 12, BATTLE_CAMERA_STEP = 32,
             BATTLE_CAM_MAX_X = 1311, BATTLE_CAM_MAX_Y = 599 };
// The battle draws 30 frames a second whatever the display could do, so
// what it counts in frames (the preparation, the end pause, a message's
// time on screen, the camera's steps) lasts the same on every machine.
enum : u32 { BATTLE_FRAME_RATE = 30, BATTLE_FRAME_MS = 1000 / BATTLE_FRAME_RATE };

extern i32 BattleSpeed;
extern u32 BattleLastTick;
// Millisecond clock at the start of the last frame (after its wait).
extern u32 BattleFrameStart;
extern i32 BattleCountdown;
extern i32 LeaderKilled;
extern i32 AmbientTimer;
extern i32 BattleCloseDelay;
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
