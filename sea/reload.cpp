/*
 * Lists the slots of boats whose reload countdown is running and steps each listed countdown down
 * once per Reload_UpdateAll. Starting from RELOAD_TICKS of 30, an entry goes after 30 passes, the
 * last pass setting the field to 0.
 */
#include "sea/reload.h"

#include "engine/err.h"
#include "sea/boattab.h"

ReloadListRecord ReloadList = {{}, -1};

static bool IsEntry(i32 index) { return index >= 0 && index <= ReloadList.last; }

void Reload_Clear() { ReloadList.last = -1; }

i32 Reload_Find(i32 slot)
{
    for (i32 i = 0; i <= ReloadList.last && i < RELOAD_LIST_SIZE; ++i)
        if (ReloadList.slots[i] == slot)
            return i;
    return -1;
}

i32 Reload_Add(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return -1;
    // Slots, not serials, are listed: one entry per slot, or a reused slot
    // would count down twice a tick.
    i32 index = Reload_Find(slot);
    if (index < 0) {
        // Entries stop at RELOAD_LIST_LIMIT, one short of the array.
        if (ReloadList.last + 1 >= RELOAD_LIST_LIMIT) {
            Err_Report(ERR_RELOAD_FULL, ERR_HERE);
            return -1;
        }
        index = ++ReloadList.last;
        ReloadList.slots[index] = slot;
    }
    boat->reload = RELOAD_TICKS;
    return index;
}

void Reload_RemoveAt(i32 index)
{
    if (!IsEntry(index))
        return;
    ReloadList.slots[index] = ReloadList.slots[ReloadList.last];
    --ReloadList.last;
}

static void TickAt(i32 index)
{
    BoatRecord* boat = Boattab_Boat(ReloadList.slots[index]);
    // An entry whose slot holds no boat is dropped.
    if (!boat) {
        Reload_RemoveAt(index);
        return;
    }
    if (boat->reload > 1) {
        --boat->reload;
        return;
    }
    boat->reload = 0;
    Reload_RemoveAt(index);
}

void Reload_Tick(i32 slot)
{
    i32 index = Reload_Find(slot);
    if (index >= 0)
        TickAt(index);
}

void Reload_UpdateAll()
{
    if (ReloadList.last >= RELOAD_LIST_SIZE)
        ReloadList.last = RELOAD_LIST_SIZE - 1;   // a bad saved game
    // Runs backwards, so the entry Reload_RemoveAt moves into a hole has already been stepped this
    // pass and none steps twice.
    for (i32 i = ReloadList.last; i >= 0; --i)
        TickAt(i);
}
