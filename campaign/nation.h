// Nations.
#pragma once

#include "platform/systypes.h"

enum : i32 { NATION_COUNT = 11 };

// not yet built: only the fields the sea game reads so far, in the
// record's order; the nations complete it.
struct NationRecord {
    i32 flagshipLost;     // 1 once the nation's flagship was taken or deleted
    i32 attackFrequency;  // frames between attack plans
    i32 lastAttackTime;   // frame of the last plan
};

extern NationRecord NationTable[NATION_COUNT];

// A crew count as it counts for that nation's strength.
i32 Nation_ScaleMen(i32 men, i32 nation);

// The boat counts of the nation and of record 0.
void Nation_AddBoat(i32 nation);
void Nation_RemoveBoat(i32 nation);
// The nation's flagship changed nation or was deleted.
void Nation_SetFlagshipLost(i32 nation);
// The nation took a boat from nation 'from' at the current frame.
void Nation_NoteBoatTaken(i32 nation, i32 from);
// The captain's name of a nation (at most 14 characters are kept).
void Nation_SetCaptainName(i32 nation, const char* name);

// The tuning of the nations and their attack-group pools (new game).
void Nation_LoadTuning();
void Nation_FreeAttackGroupPools();
// Nation n's aggression toward nation k (both 1 to 10), 0 to 255; values
// outside the nations do nothing (set) or give 0 (get).
void Nation_SetAggression(i32 n, i32 k, i32 value);
i32 Nation_Aggression(i32 n, i32 k);
