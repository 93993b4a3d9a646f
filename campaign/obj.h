// Mission objectives: their files, texts, evaluation and pursuit.
#pragma once

#include "platform/systypes.h"

struct IniHandle;

enum : i32 {
    OBJ_PERIOD_DEFAULT = 63,
    OBJ_NATIONS = 11,
    OBJ_PER_NATION = 64,
    OBJ_TEXT_SLOTS = 3 * OBJ_PER_NATION,
    OBJ_VALUE_SIZE = 512,       // longest value of an objective key, with its NUL
};

// Parameter values with a meaning of their own.
enum : i32 {
    OBJ_NONE = -1,
    OBJ_ANY = -2,
    OBJ_ALL = -4,
    OBJ_BAD_OBJECTIVE = -5,     // an objective number outside -1 .. 63
};

enum ObjectivePriority : i32 { OBJ_PRIMARY = 0, OBJ_SECONDARY = 1, OBJ_PLAYER = 2 };

enum ActivationCondition : i32 {
    ACT_ONE_OF_OBJECTIVE_FINISHED = 0,
    ACT_OTHER_OBJECTIVE_NOT_FINISHED = 1,
    ACT_OBJECTIVE_NOT_FINISHED = 2,
    ACT_OTHER_OBJECTIVE_FINISHED = 3,
    ACT_OBJECTIVE_FINISHED = 4,
    ACT_ALWAYS_TRUE = 5,
    ACT_COUNT = 6,
};

enum RealizationCondition : i32 {
    REAL_VESPARO_KILLED = 0,
    REAL_ALWAYS_REALIZED = 1,
    REAL_BOAT_IN_TOWN = 2,
    REAL_BOATNAME_IN_TOWN = 3,
    REAL_BUILDING_UPGRADED = 4,
    REAL_ARMADA_DESTROYED = 5,
    REAL_ARMADA_IN_TOWN = 6,
    REAL_BOAT_CAPTURED = 7,
    REAL_TOWN_CAPTURED = 8,
    REAL_ARMADA_CAPTURED = 9,
    REAL_CHARACTER_KILLED = 10,
    REAL_CHARACTER_CAPTURED = 11,
    REAL_DEFAULT_CHARACTER_CAPTURED = 12,
    REAL_TIME_OUT = 13,
    REAL_OBJECT_CAPTURED = 14,
    REAL_FLEET_DESTROYED = 15,
    REAL_F1_PRESSED = 16,
    REAL_ALWAYS_FALSE = 17,
    REAL_COUNT = 18,
};

enum ObjectiveReward : i32 {
    REW_CREATE_SPY = 0,
    REW_END_OBJECTIVE = 1,
    REW_GIVE_ARMADA_SCENARIO = 2,
    REW_NO_REWARD = 3,
    REW_DELETE_CHARACTER = 4,
    REW_DELETE_OBJECT = 5,
    REW_GIVE_GOLD = 6,
    REW_GIVE_CHARACTER = 7,
    REW_GIVE_OBJECT = 8,
    REW_BUILD_BOAT = 9,
    REW_CREATE_ARMADA = 10,
    REW_CREATE_MUTINERY = 11,
    REW_CREATE_CHARACTER = 12,
    REW_GIVE_GOODS = 13,
    REW_CHANGE_NATION = 14,
    REW_UPDATE_AGRESSIVITY = 15,
    REW_TYPE_BOARDING = 16,
    REW_END_MISSION = 17,
    REW_COUNT = 18,
};

// The goods words of GIVE_GOODS, numbered apart from the boats' goods codes.
enum ObjectiveGoods : i32 {
    OBJ_GOODS_NONE = 0,
    OBJ_GOODS_MEN = 1,
    OBJ_GOODS_FOOD = 2,
    OBJ_GOODS_CANONS = 3,
    OBJ_GOODS_RHUM = 4,
    OBJ_GOODS_AMMOS = 5,
    OBJ_GOODS_MERCHANDISE = 6,
    OBJ_GOODS_MERCHANDISE1 = 7,
    OBJ_GOODS_MERCHANDISE2 = 8,
    OBJ_GOODS_PRECIOUS = 9,
    OBJ_GOODS_PRECIOUS1 = 10,
    OBJ_GOODS_PRECIOUS2 = 11,
    OBJ_GOODS_GOLD = 12,
    OBJ_GOODS_COUNT = 13,
};

enum ObjectiveContainer : i32 {
    OBJ_CONTAINER_ARMADA = 0,
    OBJ_CONTAINER_BOAT = 1,
    OBJ_CONTAINER_TOWN = 2,
    OBJ_CONTAINER_OBJECT = 3,
    OBJ_CONTAINER_CHARACTER = 4,
};

// The keys of an OBJ_nn section, in the order they are read.
enum ObjectiveKey : i32 {
    OBJ_KEY_NAME = 0,
    OBJ_KEY_PRTY = 1,
    OBJ_KEY_ACTIVATION = 2,
    OBJ_KEY_REALIZATION = 3,
    OBJ_KEY_ACTIVATION_MESSAGE = 4,
    OBJ_KEY_REALIZATION_MESSAGE = 5,
    OBJ_KEY_FAILURE_MESSAGE = 6,
    OBJ_KEY_REWARD = 7,
    OBJ_KEY_COUNT = 8,
};

// Saved with the game: 21 words in this order.
struct ObjectiveRecord {
    i32 index;
    i32 name;            // always -1: the NAME text is not kept
    i32 priority;        // ObjectivePriority, -1 unset
    i32 finished;        // 1 when over, or when the objective does not exist
    i32 succeeded;
    i32 realization[3];  // P1, P2, P3
    i32 realizationCode; // RealizationCondition
    i32 realizationMessage;
    i32 active;
    i32 activation[3];
    i32 activationCode;  // ActivationCondition
    i32 activationMessage;
    i32 reward;          // ObjectiveReward
    i32 rewardParam[3];
    i32 failureMessage;
};
static_assert(sizeof(ObjectiveRecord) == 84, "saved games hold the objectives raw");

extern ObjectiveRecord ObjectiveTable[OBJ_NATIONS][OBJ_PER_NATION];
static_assert(sizeof(ObjectiveTable) == 59136);

// Frames between two evaluations of the player's objectives ([MANAGE]
// OBJ_TIME of the game-play file; below 1 takes the default).
extern i32 ObjTime;
// One bit per boat slot (boats 0 to 31, then 32 to 63) the player's
// objectives point at.
extern u32 ObjectiveTargetMask[2];

void Obj_Evaluate(i32 nation);
void Obj_MarkTargets();
// 1 when one of the nation's pursuits says so.
i32 Obj_PursueAll(i32 nation);
i32 Obj_Period();
// The game-play file's OBJ_TIME into ObjTime.
void Obj_SetPeriod(i32 frames);
// Only the player's messages are posted, and never -1.
void Obj_PostMessage(i32 message, i32 nation);

// Every record of the nation to its empty state: no objective, every code
// and parameter -1; the player's records get their message numbers.
void Obj_Init(i32 nation);
// Every nation's records empty (a new mission).
void Obj_InitAll();
// The nation's objectives from an objective file (.pl or .IA); 0 when the
// file does not exist.
i32 Obj_LoadFile(const char* path, i32 nation);
void Obj_LoadSection(const IniHandle* ini, const char* section, i32 nation);
// 1 when the key held a value (neither absent nor DEFAULT).
i32 Obj_ReadKey(const IniHandle* ini, const char* section, i32 key, ObjectiveRecord* record);
void Obj_StoreValue(i32 key, i32 position, i32 value, ObjectiveRecord* record);
// The keyword of a key's first word (-1 for another word, -4 for a reward
// ALL); the parameter at position 1 to 3 of a key whose first word is
// already stored.
i32 Obj_ParseKeyword(i32 key, const char* word);
i32 Obj_ParseParameter(i32 key, i32 position, const char* word, const ObjectiveRecord* record);

// The objective message texts of a mission.
void Obj_ClearTexts();
void Obj_LoadTexts(i32 nation, i32 mission);
void Obj_FreeTexts();
// DATA\MISSIONS\MISnn\CCC\MSG\MISnnCCC.LLL; 0 when it does not fit.
i32 Obj_BuildTextPath(char* out, u32 size, i32 nation, i32 mission);
// The whole file with a NUL past its last byte (size without it); null when
// it cannot be read.
char* Obj_ReadWholeFile(const char* path, i32* size);
// The texts of a message file already in memory: buffer holds size bytes
// and a NUL after them; the texts point into it and are cut in place.
void Obj_ParseTexts(char* buffer, i32 size);
// The scan of one objective's section from pos; where it stopped.
i32 Obj_ParseTextSection(i32 objective, char* buffer, i32 size, i32 pos);
void Obj_TerminateTexts(i32 objective, char* buffer, i32 size);
// The text of type 0 (activation), 1 (realization) or 2 (failure) of an
// objective, or null.
const char* Obj_Text(i32 objective, i32 type);

// Set by the F1 key; the F1_PRESSED condition tests and clears it.
extern i32 ObjF1Pressed;

// The player's boat took a boat or town of the nation: the objective
// character of that nation may come aboard.
void Obj_OnCaptureByPlayer(i32 nation, i32 boat);

// 1 when the nation's objective has succeeded.
i32 Obj_IsSucceeded(i32 nation, i32 objective);
// The objective records of all 11 nations as a saved game keeps them
// (59136 bytes).
void Obj_PackAll(u8* out);
void Obj_UnpackAll(const u8* in);
