// Items carried by boats and kept in towns.
#pragma once

#include "platform/systypes.h"

// Every item of the list (index + 1 head, 0 none) unlinked and lost.
void Item_LoseList(u32* head);

struct IniHandle;
// The next and prev links of the first count records cleared.
void Item_ResetLinks(i32 count);
// Section ITEM_nn of the mission file into item i.
void Item_Load(const IniHandle* handle, i32 i);

// Out of that list (a record not in it is left alone).
void Item_Unlink(i32 item, u32* head);
// At the front of the list.
void Item_PushFront(i32 item, u32* head);

enum : i32 { ITEM_RECORDS = 8, ITEM_NAME_SIZE = 64, ITEM_STAMP_SIZE = 20 };
// One of the mission's items; links as the characters'.
struct ItemRecord {
    char name[ITEM_NAME_SIZE];
    i32 index;
    u32 next, prev;
    u32 holder;
    char stamp[ITEM_STAMP_SIZE];
    i32 state;      // 0 kept, else lost
};
extern ItemRecord ItemTable[ITEM_RECORDS];
// The record of that name (case-blind), -1 none.
i32 Item_FindByName(const char* name);
// 1 when the item is in the list of that head.
i32 Item_IsInList(i32 item, const u32* head);
