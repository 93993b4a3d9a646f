// The computer's groups in the boarding battle: its men in groups of up to
// nine around an officer, each group holding, attacking or raiding.
#pragma once

#include "platform/systypes.h"

struct Fighter;

enum : i32 { BATTLE_GROUP_MEMBERS = 9, BATTLE_GROUPS_MAX = 256, GROUP_ATTACK = 0, GROUP_HOLD = 1,
             GROUP_RAID = 2 };

struct BattleGroup {
    i32 behaviour;   // 0 attack, 1 hold, 2 raid
    i32 memberCount;
    i32 members[BATTLE_GROUP_MEMBERS];
    i32 engaged;
    i32 wipedOut;
    i32 target;        // fighter, -1 none
    i32 destination;   // cell, -1 none
};

extern BattleGroup BattleGroups[BATTLE_GROUPS_MAX];
extern i32 BattleGroupCount;

// The local player's half of the grid: the upper half when he defends a
// town or lair, else the lower. The middle cell belongs to neither.
bool AboAi_InPlayerHalf(i32 cell);

void AboAi_Init();
void AboAi_SetupRegion();
void AboAi_OpeningMoves();
void AboAi_MemberThink(Fighter* fighter);
void AboAi_GroupTick();
void AboAi_AllAttack();
// Every living member not heading for a jump point attacks the target.
void AboAi_GroupAttack(i32 group, i32 target);
// Every living member walks to the cell; the group is no longer engaged.
void AboAi_GroupMove(i32 group, i32 cell);
// The first living member, -1 none.
i32 AboAi_FirstLiving(i32 group);
// 1 when flagged, without members, or all dead (the flag is then set).
i32 AboAi_IsWipedOut(i32 group);
// Dead members in percent; a group without members is wholly lost (100).
i32 AboAi_LossPercent(i32 group);
