#include "campaign/character.h"

void Character_LoseList(u32*)
{
    // not yet built
}
