// The computer nations' attack groups.
#pragma once

#include "platform/systypes.h"

void AttackGroup_UpdateNation(i32 nation);

void AttackGroup_RemoveMember(i32 nation, i32 group, i32 member);

// Mission end: every group of nations 1 to 10.
void AttackGroup_DisbandAll();

// A new group of the nation gathering at one town to attack another; the
// group, or negative when the pool is full.
i32 AttackGroup_Create(i32 nation, i32 gatheringTown, i32 targetTown);
// The boat joins the group; the member, or negative.
i32 AttackGroup_AddMember(i32 nation, i32 group, i32 slot);
