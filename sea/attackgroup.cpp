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

i32 AttackGroup_Create(i32, i32, i32)
{
    // not yet built
    return -1;
}

i32 AttackGroup_AddMember(i32, i32, i32)
{
    // not yet built
    return -1;
}
