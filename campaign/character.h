// Characters aboard boats and in towns, and the name lists.
#pragma once

#include "platform/systypes.h"

// Every character of the list (index + 1 head, 0 none) unlinked and lost.
void Character_LoseList(u32* head);

struct IniHandle;
// The next and prev links of the first count records cleared.
void Character_ResetLinks(i32 count);
// Section CHARACTER_nn of the mission file into character i.
void Character_Load(const IniHandle* handle, i32 i);

// The first character of the nation with TYPE 0 (its default one), -1 none.
i32 Character_FindDefault(i32 nation);
// 1 when the character is in the list of that head.
i32 Character_IsInList(i32 character, const u32* head);
// Out of that list (a record not in it is left alone).
void Character_Unlink(i32 character, u32* head);
// At the front of the list.
void Character_PushFront(i32 character, u32* head);

// The 8 character records of 109 bytes as a saved game keeps them: links as
// byte offsets, holders boat + 0x10000, town + 0x20000 or 0.
void Character_PackTable(u8* out);
void Character_UnpackTable(const u8* in);
