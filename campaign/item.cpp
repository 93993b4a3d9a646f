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

ItemRecord ItemTable[ITEM_RECORDS] = {};

i32 Item_FindByName(const char*)
{
    // not yet built
    return -1;
}

i32 Item_IsInList(i32, const u32*)
{
    // not yet built
    return 0;
}
