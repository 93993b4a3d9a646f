// Items carried by boats and kept in towns: eight records, each in at most
// one list (a boat's or a town's item list).
#pragma once

#include "platform/systypes.h"

enum : i32 { ITEM_RECORDS = 8, ITEM_NAME_SIZE = 64, ITEM_STAMP_SIZE = 20 };

// Fields in order, natural alignment. next and prev are record + 1 (0
// none); holder is the holder code of the list that holds it.
struct ItemRecord {
    char name[ITEM_NAME_SIZE];   // empty: an unused record
    i32 index;
    u32 next, prev;
    u32 holder;
    char stamp[ITEM_STAMP_SIZE];   // picture
    i32 state;                     // non-zero: lost
};
// A saved game keeps each record in 104 bytes, fields in order without padding.
enum : u32 { ITEM_SAVED_BYTES = 104 };
inline constexpr u32 ItemSerialisedBytes = ITEM_NAME_SIZE + 4 + 4 + 4 + 4 + ITEM_STAMP_SIZE + 4;
static_assert(ItemSerialisedBytes == ITEM_SAVED_BYTES);
static_assert(sizeof(ItemRecord) == 104);

extern ItemRecord ItemTable[ITEM_RECORDS];

// Every item of the list unlinked and lost.
void Item_LoseList(u32* head);

struct IniHandle;
// The next and prev links of the first count records cleared.
void Item_ResetLinks(i32 count);
// Section ITEM_nn of the mission file into item i.
void Item_Load(const IniHandle* handle, i32 i);

// The item whose name equals the text ignoring case, -1 when none.
i32 Item_FindByName(const char* name);
// Out of that list (a record not in it is left alone).
void Item_Unlink(i32 item, u32* head);
// At the front of the list; an item held elsewhere leaves that list first.
// A head that is no live boat's or map town's does nothing.
void Item_PushFront(i32 item, u32* head);
i32 Item_IsInList(i32 item, const u32* head);
// The n-th item (from 1) of the boat's list, -1 when there is none.
i32 Item_NthOfBoat(i32 boat, i32 n);

// The 8 item records of 104 bytes as a saved game keeps them, converted as
// the characters are.
void Item_PackTable(u8* out);
void Item_UnpackTable(const u8* in);
