// The computer nations' attack groups: boats that gather at a town of their
// nation and then sail together against a target town.
#pragma once

#include "platform/systypes.h"

struct AttackGroupRecord;

// A new group of the nation, its index; negative when the nation has no
// pool or the pool is full.
i32 AttackGroup_Create(i32 nation, i32 gatheringTown, i32 targetTown);
// The boat joins the group: the member's index, negative when the group is
// not in use, the boat is not live or already in a group, or the group is full.
i32 AttackGroup_AddMember(i32 nation, i32 group, i32 slot);
// The boat leaves the group; a computer boat still afloat plans a trade route.
void AttackGroup_RemoveMember(i32 nation, i32 group, i32 member);
// Every member removed, then the group freed.
void AttackGroup_Disband(i32 nation, i32 group);
// Mission end: every group of nations 1 to 10.
void AttackGroup_DisbandAll();
// Every 64 frames, for a computer nation other than the merchants: each group
// disbanded when pointless, else launched once gathered.
void AttackGroup_UpdateNation(i32 nation);
i32 AttackGroup_ShouldDisband(i32 nation, i32 group);
void AttackGroup_CheckReady(i32 nation, i32 group);
// The member sets off: ATTACK_TOWN, to the gathering town then the target.
void AttackGroup_LaunchMember(i32 slot);

// The group record while it is in use, else null (for the objectives and tests).
AttackGroupRecord* AttackGroup_Record(i32 nation, i32 group);
// The members' boat slots, at most max of them; their number.
i32 AttackGroup_Members(i32 nation, i32 group, i32* slots, i32 max);
