#include "campaign/item.h"

void Item_LoseList(u32*)
{
    // not yet built
}

void Item_ResetLinks(i32)
{
    // not yet built
}

void Item_Load(const IniHandle*, i32)
{
    // not yet built
}

void Item_Unlink(i32, u32*)
{
    // not yet built
}

void Item_PushFront(i32, u32*)
{
    // not yet built
}

void Item_PackTable(u8*)
{
    // not yet built
}

void Item_UnpackTable(const u8*)
{
    // not yet built
}
