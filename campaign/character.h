// Characters aboard boats and in towns: eight records, each in at most one
// list (a boat's or a town's character list).
#pragma once

#include "platform/systypes.h"

enum : i32 { CHARACTER_RECORDS = 8, CHARACTER_NAME_SIZE = 64, CHARACTER_STAMP_SIZE = 20 };

// Fields in order, natural alignment. next and prev are record + 1 (0
// none); holder is the holder code of the list that holds it.
struct CharacterRecord {
    char name[CHARACTER_NAME_SIZE];   // empty: an unused record
    i32 index;
    i32 type;                         // 0: the nation's default character
    u8 nation;
    u32 next, prev;
    u32 holder;
    char stamp[CHARACTER_STAMP_SIZE];   // portrait
    i32 state;                          // 0 alive, non-zero killed or lost
};
// A saved game keeps each record in 109 bytes, fields in order without padding.
enum : u32 { CHARACTER_SAVED_BYTES = 109 };
inline constexpr u32 CharacterSerialisedBytes =
    CHARACTER_NAME_SIZE + 4 + 4 + 1 + 4 + 4 + 4 + CHARACTER_STAMP_SIZE + 4;
static_assert(CharacterSerialisedBytes == CHARACTER_SAVED_BYTES);
static_assert(sizeof(CharacterRecord) == 112);

extern CharacterRecord CharacterTable[CHARACTER_RECORDS];

// Every character of the list unlinked and lost.
void Character_LoseList(u32* head);

struct IniHandle;
// The next and prev links of the first count records cleared.
void Character_ResetLinks(i32 count);
// Section CHARACTER_nn of the mission file into character i.
void Character_Load(const IniHandle* handle, i32 i);

// The character whose name equals the text ignoring case, -1 when none.
i32 Character_FindByName(const char* name);
// The first character of the nation with TYPE 0 (its default one), -1 none.
i32 Character_FindDefault(i32 nation);
// 1 when the list holds a default character (TYPE 0) of the nation.
i32 Character_ListHasDefaultOf(i32 nation, const u32* head);
// For a pirate boat (nations 7 to 10): 1 with Bess Varne aboard, else 2 with
// Hsiu Marel aboard, else 0; 0 for other nations.
i32 Character_SpecialAboard(i32 boat);
// 1 when the character is in the list of that head.
i32 Character_IsInList(i32 character, const u32* head);
// Out of that list (a record not in it is left alone).
void Character_Unlink(i32 character, u32* head);
// Every default character (TYPE 0, of any nation) out of the list; the
// others stay in it, in their order.
void Character_UnlinkDefaults(u32* head);
// At the front of the list; a character held elsewhere leaves that list
// first. A head that is no live boat's or map town's does nothing.
void Character_PushFront(i32 character, u32* head);
// The n-th character (from 1) of the boat's list, -1 when there is none.
i32 Character_NthOfBoat(i32 boat, i32 n);

// The 8 character records of 109 bytes as a saved game keeps them: links as
// byte offsets, holders boat + 0x10000, town + 0x20000 or 0.
void Character_PackTable(u8* out);
void Character_UnpackTable(const u8* in);
