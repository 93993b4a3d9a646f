#include "sea/armada.h"

void Armada_ClearMemberFlag(i32, i32)
{
    // not yet built
}
