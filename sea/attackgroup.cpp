#include "sea/attackgroup.h"

void AttackGroup_UpdateNation(i32)
{
    // not yet built
}
