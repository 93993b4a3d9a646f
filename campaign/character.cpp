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

i32 Character_FindDefault(i32)
{
    // not yet built
    return -1;
}

i32 Character_IsInList(i32, const u32*)
{
    // not yet built
    return 0;
}

void Character_Unlink(i32, u32*)
{
    // not yet built
}

void Character_PushFront(i32, u32*)
{
    // not yet built
}

void Character_PackTable(u8*)
{
    // not yet built
}

void Character_UnpackTable(const u8*)
{
    // not yet built
}
