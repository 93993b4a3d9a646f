#include "campaign/item.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "campaign/holder.h"
#include "campaign/holderlist.h"
#include "engine/ini.h"
#include "sea/boattab.h"

ItemRecord ItemTable[ITEM_RECORDS] = {};

using ItemList = HolderList<ItemRecord, ITEM_RECORDS>;

void Item_LoseList(u32* head)
{
    ItemList::LoseAll(ItemTable, head);
}

void Item_ResetLinks(i32 count)
{
    ItemList::ResetLinks(ItemTable, count);
}

void Item_Load(const IniHandle* handle, i32 i)
{
    if (!ItemList::IsRecord(i))
        return;
    ItemRecord& item = ItemTable[i];
    item = {};
    item.index = i;
    char section[16];
    std::snprintf(section, sizeof section, "ITEM_%02i", i);
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "NAME", "DEFAULT", text, sizeof text, handle);
    if (strcasecmp(text, "DEFAULT") == 0)
        return;   // an unused record, in no list
    std::snprintf(item.name, sizeof item.name, "%.63s", text);
    Ini_GetString(section, "STAMP", "W2XBATON.TGA", text, sizeof text, handle);
    Holder_SafeStamp(text, "W2XBATON.TGA", item.stamp, sizeof item.stamp);
    Ini_GetString(section, "CONTAINER_NAME", "-1", text, sizeof text, handle);
    if (u32* head = Holder_FindContainer(text, 0))
        Item_PushFront(i, head);
}

i32 Item_FindByName(const char* name)
{
    if (!name || !*name)
        return -1;
    for (i32 i = 0; i < ITEM_RECORDS; ++i)
        if (ItemTable[i].name[0] && strcasecmp(ItemTable[i].name, name) == 0)
            return i;
    return -1;
}

void Item_Unlink(i32 item, u32* head)
{
    ItemList::Unlink(ItemTable, item, head);
}

void Item_PushFront(i32 item, u32* head)
{
    ItemList::PushFront(ItemTable, item, head, 0);
}

i32 Item_IsInList(i32 item, const u32* head)
{
    return ItemList::IsIn(ItemTable, item, head);
}

i32 Item_NthOfBoat(i32 boat, i32 n)
{
    BoatRecord* b = Boattab_Boat(boat);
    return b ? ItemList::Nth(ItemTable, &b->itemHead, n) : -1;
}

void Item_PackTable(u8*)
{
    // not yet built
}

void Item_UnpackTable(const u8*)
{
    // not yet built
}
