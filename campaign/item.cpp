/*
 * Keeps the eight item records. Each is loaded from its mission-file section and linked into its
 * container's list through the shared HolderList operations. The table is converted to and from
 * the saved-game form, where links become byte offsets into the table. The wrappers pass
 * characters 0, so every head they resolve is an item head.
 */
#include "campaign/item.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "campaign/holder.h"
#include "campaign/holderlist.h"
#include "engine/ini.h"
#include "engine/pack.h"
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
    // Cleared first, so a record left DEFAULT ends with an empty name, which Item_FindByName
    // skips.
    item = {};
    item.index = i;
    char section[16];
    // Record 3 reads section ITEM_03.
    std::snprintf(section, sizeof section, "ITEM_%02i", i);
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "NAME", "DEFAULT", text, sizeof text, handle);
    if (strcasecmp(text, "DEFAULT") == 0)
        return;   // an unused record, in no list
    // At most 63 characters, leaving room for the terminator in the 64-byte name.
    std::snprintf(item.name, sizeof item.name, "%.63s", text);
    Ini_GetString(section, "STAMP", "W2XBATON.TGA", text, sizeof text, handle);
    Holder_SafeStamp(text, "W2XBATON.TGA", item.stamp, sizeof item.stamp);
    Ini_GetString(section, "CONTAINER_NAME", "-1", text, sizeof text, handle);
    // A container name that no town or boat bears leaves the item in no list.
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

namespace {
// A link (record + 1, 0 none) as a byte offset in the saved table (-1 none),
// and back; an offset off the table or between records reads as none.
u32 ItemLinkToOffset(u32 link)
{
    // Link 3 becomes (3 - 1) × 104 = 208; 0, or any link past 8, becomes 0xFFFFFFFF.
    return link == 0 || link > ITEM_RECORDS ? 0xFFFFFFFFu : (link - 1) * ITEM_SAVED_BYTES;
}
u32 ItemOffsetToLink(u32 offset)
{
    // An offset of 208 gives link 3; 0xFFFFFFFF, like any offset from 8 × 104 = 832 on, gives 0.
    if (offset % ITEM_SAVED_BYTES != 0 || offset / ITEM_SAVED_BYTES >= ITEM_RECORDS)
        return 0;
    return offset / ITEM_SAVED_BYTES + 1;
}
}

void Item_PackTable(u8* out)
{
    PackCursor c{out};
    for (const auto& r : ItemTable)
    {
        const u32 next = ItemLinkToOffset(r.next), prev = ItemLinkToOffset(r.prev);
        c(r.name)(r.index)(next)(prev)(r.holder)(r.stamp)(r.state);
    }
}

void Item_UnpackTable(const u8* in)
{
    UnpackCursor c{in};
    for (auto& r : ItemTable)
    {
        // The cursor is set back to each record's start, and in then moves on by 104.
        c.at = in;
        c(r.name)(r.index)(r.next)(r.prev)(r.holder)(r.stamp)(r.state);
        r.next = ItemOffsetToLink(r.next);
        r.prev = ItemOffsetToLink(r.prev);
        // Terminated at their last byte, so a saved string without its 0 stays within the field.
        r.name[sizeof r.name - 1] = 0;
        r.stamp[sizeof r.stamp - 1] = 0;
        in += ITEM_SAVED_BYTES;
    }
}
