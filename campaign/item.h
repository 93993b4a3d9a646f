// Items carried by boats and kept in towns.
#pragma once

#include "platform/systypes.h"

// Every item of the list (index + 1 head, 0 none) unlinked and lost.
void Item_LoseList(u32* head);
