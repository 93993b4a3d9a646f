// The computer nations' attack groups.
#pragma once

#include "platform/systypes.h"

void AttackGroup_UpdateNation(i32 nation);

void AttackGroup_RemoveMember(i32 nation, i32 group, i32 member);

// Mission end: every group of nations 1 to 10.
void AttackGroup_DisbandAll();
