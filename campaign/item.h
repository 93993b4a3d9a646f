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

// The 8 item records of 104 bytes as a saved game keeps them, converted as
// the characters are.
void Item_PackTable(u8* out);
void Item_UnpackTable(const u8* in);
