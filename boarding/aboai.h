// The computer's groups in the boarding battle: its men in groups of up to
// nine around an officer, each group holding, attacking or raiding.
#pragma once

#include "engine/region.h"
#include "platform/systypes.h"

struct Fighter;
struct IniHandle;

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

// What each behaviour does: once a tick for the group, and for each member
// whose own think ran.
struct GroupBehaviour {
    void (*groupThink)(i32 group);
    void (*memberThink)(i32 group, Fighter* member);
};
extern GroupBehaviour GroupBehaviourTable[3];

enum : i32 { ATTACK_LOSS_RATIO_DEFAULT = 100, REGION_CELL_TRIES = 10, OWN_ZONE_TRIES = 20,
             OPENING_ZONE_TRIES = 10 };
// While one group attacks, a further one is sent once its losses reach this
// percentage ([ABOSIA] of ABO.CRK, 100 by default: only when it is wiped out).
extern i32 ATTACK_LOSS_RATIO;

// The cells where holding groups gather, on the computer's side of the
// gangplanks: columns in x, rows in y, bounds included.
extern Region GatherRegion;

// The local player's half of the grid: the upper half when he defends a
// town or lair, else the lower. The middle cell belongs to neither.
bool AboAi_InPlayerHalf(i32 cell);

// Fills the behaviour table and reads ATTACK_LOSS_RATIO (null: the default).
void AboAi_Init(const IniHandle* abo);
// The gathering region from the gangplanks' zones and the computer's men
// alive, held to the grid.
void AboAi_SetupRegion();
// Before the fight the computer's men of each zone of its half walk to
// another zone of that half.
void AboAi_OpeningMoves();
// The member think of the fighter's group.
void AboAi_MemberThink(Fighter* fighter);
// Every group's think, then further groups sent to the attack as the
// attacking ones fall.
void AboAi_GroupTick();
void AboAi_AllAttack();
// Every living member not heading for a jump point attacks the target.
void AboAi_GroupAttack(i32 group, i32 target);
// Every living member walks to the cell; the group is no longer engaged.
void AboAi_GroupMove(i32 group, i32 cell);
// As a move, for the members not already bound for a jump point, who make
// for the cell's rope.
void AboAi_GroupToJumpPoint(i32 group, i32 cell);

// The local man the attackers go for: the leader, else the first officer,
// else the last man alive; -1 when none lives.
i32 AboAi_PickLocalTarget();
// The first living man of another nation within the member's DETECT rings;
// -1 when none, or when it is the man he is already set on attacking.
i32 AboAi_SightedEnemy(const Fighter* member);
// The same, counting only men outside the player's half.
i32 AboAi_SightedIntruder(const Fighter* member);
// A free walkable cell of the gathering region in ten tries; -1 when none.
i32 AboAi_RandomRegionCell();
// A cell of a random zone of the computer's half without gangplank, other
// than the zone of the group's first living man; -1 after twenty tries.
i32 AboAi_RandomOwnZoneCell(i32 group);
// The man is at the end of an idle animation: settled where he stands.
bool AboAi_IdleMoment(const Fighter* member);

// The first living member, -1 none.
i32 AboAi_FirstLiving(i32 group);
// 1 when flagged, without members, or all dead (the flag is then set).
i32 AboAi_IsWipedOut(i32 group);
// Dead members in percent; a group without members is wholly lost (100).
i32 AboAi_LossPercent(i32 group);
