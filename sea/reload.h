// Reload timers of the boats' batteries: after a broadside a boat's slot is
// listed while its reload countdown (a field of the boat) runs down.
#pragma once

#include "platform/systypes.h"

enum : i32 { RELOAD_LIST_SIZE = 301, RELOAD_LIST_LIMIT = 300, RELOAD_TICKS = 30 };
enum : u32 { ERR_RELOAD_FULL = 0x100d0002 };

// Saved with the game: the slots, then the index of the last (-1 empty).
struct ReloadListRecord {
    i32 slots[RELOAD_LIST_SIZE];
    i32 last;
};
static_assert(sizeof(ReloadListRecord::slots) == 1204, "the saved reload list");
extern ReloadListRecord ReloadList;

// Lists the slot (once: a slot already listed keeps its entry) and starts
// its countdown; the entry's index, or -1 after a report when full.
i32 Reload_Add(i32 slot);
// The entry of the slot, or -1.
i32 Reload_Find(i32 slot);
// One countdown step of the slot's entry; at 0 the entry goes.
void Reload_Tick(i32 slot);
// The last entry moves into the hole.
void Reload_RemoveAt(i32 index);
void Reload_Clear();
void Reload_UpdateAll();
