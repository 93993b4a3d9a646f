#include "sea/attackgroup.h"


void AttackGroup_RemoveMember(i32, i32, i32)
{
    // not yet built
}
