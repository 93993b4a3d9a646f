// Characters aboard boats and in towns, and the name lists.
#pragma once

#include "platform/systypes.h"

// Every character of the list (index + 1 head, 0 none) unlinked and lost.
void Character_LoseList(u32* head);
