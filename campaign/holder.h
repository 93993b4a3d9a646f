// Who holds a character or an item: a boat or a town, told by a code that
// needs no host pointer (boat slot + 0x10000, town + 0x20000, 0 nobody),
// which saved games store as it is.
#pragma once

#include "platform/systypes.h"

enum : u32 { HOLDER_NONE = 0, HOLDER_BOAT = 0x10000, HOLDER_TOWN = 0x20000, HOLDER_INDEX = 0xFFFF };

// The code of the boat or map town whose item or character list head this
// is; 0 for any other pointer (a free boat slot, a town outside the map).
u32 Holder_FromHead(const u32* head);
// The character (characters 1) or item list head of the holder, or null.
u32* Holder_Head(u32 code, i32 characters);

// The list head of the container a mission names: the mission town of that
// name, or failing that the boat of that name; null for none ("-1", ANY,
// ALL or a name nobody bears).
u32* Holder_FindContainer(const char* name, i32 characters);
// A picture name from a mission file: at most size - 1 characters; one that
// could leave the picture folder (a path separator, "..", a drive) or is
// empty takes the fallback.
void Holder_SafeStamp(const char* text, const char* fallback, char* out, u32 size);

// 1 when a mission's container or target name names nobody: null, empty,
// "-1", ANY or ALL.
i32 Holder_NamesNobody(const char* name);
// Town and boat names as missions name them: equal over 14 characters,
// ignoring case.
i32 Holder_SameName(const char* a, const char* b);
