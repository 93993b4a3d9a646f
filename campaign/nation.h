// Nations: the captains, reputation, boat counts, home points, the tuning of
// the game-play file, the attack-group pools of the computer nations and the
// aggression cells between every ordered pair of nations.
#pragma once

#include <cstddef>

#include "engine/pool.h"
#include "platform/systypes.h"

enum : i32 {
    NATION_COUNT = 11,
    NATION_NAME_SIZE = 15,
    NATION_NEVER = -6666,           // time tables: nothing taken yet
    NATION_ATTACK_GROUPS = 8,
    NATION_ATTACK_MEMBERS = 8,
    NATION_NO_POOL = -1,
};

// Nation n's relation toward another nation k (NationRecord::aggression[k]).
struct AggressionCell {
    u8 aggression;        // 0 permanent peace, 255 permanent hostility
    u32 actCount;
    u32 secondActCount;   // counted and saved, read by nothing else
    u32 forgetTimer;
};
static_assert(sizeof(AggressionCell) == 16);

// Saved raw.
struct NationRecord {
    i32 flagshipLost;     // 1 once the nation's flagship was taken or deleted
    char captainName[NATION_NAME_SIZE];
    i32 reputation;       // 0 to 99
    i32 startReputation;
    i32 boatCount;        // record 0: all boats
    i32 homeX, homeY;     // pixels, -1 without towns
    float buildingsHealthMod;
    u8 boatBuilderStimulus, edificeBuilderStimulus, minTradeValue, randomTradeValue;
    u8 percentGoldToBank, percentMenToLair, courageInBoarding, maxPercentFleetInAttack;
    i32 goldOnNewBoat;
    i32 multiplyMen;      // percent
    i32 attackFrequency;  // frames between attack plans
    i32 lastAttackTime;   // frame of the last plan
    i32 attackGroupPool;  // the nation's number, NATION_NO_POOL without one
    AggressionCell aggression[NATION_COUNT];
    i32 townTakenTime[NATION_COUNT];   // from nation k, frame; NATION_NEVER
    i32 boatTakenTime[NATION_COUNT];
    float tacticsRatio;
};
static_assert(offsetof(NationRecord, attackGroupPool) == 68);
static_assert(sizeof(NationRecord) == 340, "saved games hold the nation records raw");

// The saved-game file writes the fields one after another without padding
// into a 318-byte record.
enum : u32 { NATION_SAVED_BYTES = 318 };
inline constexpr size_t NationSerialisedBytes =
    sizeof(NationRecord::flagshipLost) + sizeof(NationRecord::captainName) +
    sizeof(NationRecord::reputation) + sizeof(NationRecord::startReputation) +
    sizeof(NationRecord::boatCount) + sizeof(NationRecord::homeX) +
    sizeof(NationRecord::homeY) + sizeof(NationRecord::buildingsHealthMod) + 8 * sizeof(u8) +
    sizeof(NationRecord::goldOnNewBoat) + sizeof(NationRecord::multiplyMen) +
    sizeof(NationRecord::attackFrequency) + sizeof(NationRecord::lastAttackTime) +
    sizeof(NationRecord::attackGroupPool) +
    NATION_COUNT * (sizeof(u8) + 3 * sizeof(u32)) + sizeof(NationRecord::townTakenTime) +
    sizeof(NationRecord::boatTakenTime) + sizeof(NationRecord::tacticsRatio);
static_assert(NationSerialisedBytes <= NATION_SAVED_BYTES, "a nation fits its saved record");

extern NationRecord NationTable[NATION_COUNT];

// The attack groups of a nation: a pool of 8 per nation 1 to 10, each group
// with a pool of 8 members.
struct AttackGroupRecord {
    PoolLink link;
    u32 gatheringTown;
    u32 targetTown;
    i32 memberPool;       // nation x 8 + group
};
static_assert(sizeof(AttackGroupRecord) == 24);
struct AttackMemberRecord {
    PoolLink link;
    u32 boat;
};
static_assert(sizeof(AttackMemberRecord) == 16);

// The pool a nation record's word names, or null.
RecordPool* Nation_AttackGroupPool(i32 word);
// The member pool a group's word names, or null.
RecordPool* Nation_AttackMemberPool(i32 word);

// The tuning of every nation and the attack-group pools (new game; the
// game-play file open).
void Nation_LoadTuning();
void Nation_FreeAttackGroupPools();
// Fresh empty pools for nations 1 to 10 (a saved game then fills them).
void Nation_CreateAttackGroupPools();
// The section of the nation's tuning ("NATIONRED" ...), empty for 0.
void Nation_KeyName(char* out, u32 size, i32 nation);

// The captain's name of a nation (at most 14 characters are kept).
void Nation_SetCaptainName(i32 nation, const char* name);
void Nation_SetReputation(i32 nation, i32 value);
// The player's reputation only, and only while it has not passed a ten
// above the mission's start.
void Nation_AddReputation(i32 nation, i32 delta);

// The boat counts of the nation and of record 0.
void Nation_AddBoat(i32 nation);
void Nation_RemoveBoat(i32 nation);
// The first boat of the nation's list flagged BIGCHIEF, -1 (found 0) when none.
i32 Nation_FindBigChief(i32 nation, i32* found);
// The nation's flagship changed nation or was deleted.
void Nation_SetFlagshipLost(i32 nation);
// The nation took a boat from nation 'from' at the current frame.
void Nation_NoteBoatTaken(i32 nation, i32 from);

// A crew count as it counts for that nation's strength, and back, held to
// the 32-bit range.
i32 Nation_ScaleMen(i32 men, i32 nation);
i32 Nation_UnscaleMen(i32 men, i32 nation);

// The average of the nation's town cells in pixels, (-1, -1) without towns.
void Nation_ComputeHomePoint(i32 nation, i32* x, i32* y);
void Nation_ComputeHomePoints();

// Nation n's aggression toward nation k (both 1 to 10), 0 to 255; values
// outside the nations do nothing (set) or give 0 (get).
void Nation_SetAggression(i32 n, i32 k, i32 value);
i32 Nation_Aggression(i32 n, i32 k);

// The saved-game form of one record: NATION_SAVED_BYTES bytes.
void Nation_PackRecord(const NationRecord* nation, u8* out);
void Nation_UnpackRecord(const u8* in, NationRecord* nation);
