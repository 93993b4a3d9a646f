#include "sea/attackgroup.h"

void AttackGroup_UpdateNation(i32)
{
    // not yet built
}

void AttackGroup_RemoveMember(i32, i32, i32)
{
    // not yet built
}

void AttackGroup_DisbandAll()
{
    // not yet built
}
