#include "campaign/character.h"

void Character_LoseList(u32*)
{
    // not yet built
}

void Character_ResetLinks(i32)
{
    // not yet built
}

void Character_Load(const IniHandle*, i32)
{
    // not yet built
}
