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
