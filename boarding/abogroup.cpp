/*
 * Keeps the ten hotkey groups as lists of fighter indices. AboGroup_Store copies the current
 * selection into group n and tags each stored fighter with that digit. AboGroup_Select rebuilds
 * the selection from the group. AboGroup_Centre moves the camera to a member. Slots left at -1 and
 * dead fighters stay in the arrays and are skipped when a group is used, so count can exceed the
 * usable members.
 */
#include "boarding/abogroup.h"

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abolay.h"
#include "boarding/abomark.h"
#include "boarding/abosel.h"

HotkeyGroup HotkeyGroups[HOTKEY_GROUPS] = {};

static bool ValidGroup(i32 n)
{
    return n >= 0 && n < HOTKEY_GROUPS;
}

static Fighter* Living(i32 index)
{
    Fighter* f = index >= 0 ? AboFighter_Get(index) : nullptr;
    return f && f->state != FIGHTER_DEAD ? f : nullptr;
}

void AboGroup_Init()
{
    for (HotkeyGroup& g : HotkeyGroups)
        g.count = 0;
}

void AboGroup_Free()
{
    AboGroup_Init();
}

void AboGroup_Store(i32 n)
{
    if (!ValidGroup(n) || SelectionCount == 0)
        return;
    // The men left out of the group anew no longer carry its digit.
    HotkeyGroup& old = HotkeyGroups[n];
    for (i32 m = 0; m < old.count; ++m) {
        Fighter* f = old.members[m] >= 0 ? AboFighter_Get(old.members[m]) : nullptr;
        if (f && f->hotkey == n)
            f->hotkey = -1;
    }
    old.count = 0;
    for (i32 k = 0; k < SelectionCount; ++k) {
        i32 index = Selection[k];
        // A fighter belongs to one group at most: its slot in any other group becomes -1, and that
        // group's count stays the same, leaving a gap.
        for (HotkeyGroup& g : HotkeyGroups)
            for (i32 m = 0; m < g.count; ++m)
                if (g.members[m] == index)
                    g.members[m] = -1;
        HotkeyGroup& group = HotkeyGroups[n];
        if (group.count < HOTKEY_GROUP_MAX)
            group.members[group.count++] = index;
        if (Fighter* f = AboFighter_Get(index))
            f->hotkey = n;
    }
}

void AboGroup_Select(i32 n)
{
    if (!ValidGroup(n) || HotkeyGroups[n].count == 0)
        return;
    // Any drag in progress is cancelled and the inspected enemy's mark is dropped before the
    // selection is rebuilt from living members only.
    DragPending = DragActive = 0;
    AboSel_Clear();
    AboMark_Remove(AboFighter_Get(InspectedEnemy));
    const HotkeyGroup& g = HotkeyGroups[n];
    for (i32 m = 0; m < g.count; ++m)
        if (Fighter* f = Living(g.members[m]))
            AboSel_Add(f);
}

void AboGroup_Centre(i32 n)
{
    if (!ValidGroup(n))
        return;
    const HotkeyGroup& g = HotkeyGroups[n];
    // Members are tried in stored order; a group with no living member leaves the camera where it
    // is.
    for (i32 m = 0; m < g.count; ++m)
        if (Fighter* f = Living(g.members[m])) {
            AboLay_CentreOn(f);
            return;
        }
}
