#include "campaign/item.h"

void Item_LoseList(u32*)
{
    // not yet built
}
