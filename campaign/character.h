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

enum : i32 { CHARACTER_RECORDS = 8, CHARACTER_NAME_SIZE = 64, CHARACTER_STAMP_SIZE = 20 };
// One of the mission's characters; next and prev are index + 1 (0 none),
// holder the code of the list that holds it (0 none).
struct CharacterRecord {
    char name[CHARACTER_NAME_SIZE];
    i32 index;
    i32 type;       // 0: the nation's default character
    u8 nation;
    u32 next, prev;
    u32 holder;
    char stamp[CHARACTER_STAMP_SIZE];
    i32 state;      // 0 alive
};
extern CharacterRecord CharacterTable[CHARACTER_RECORDS];
// The record of that name (case-blind), -1 none.
i32 Character_FindByName(const char* name);
