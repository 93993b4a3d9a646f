// The battle's ten hotkey groups of the local player's fighters.
#pragma once

#include "platform/systypes.h"

enum : i32 { HOTKEY_GROUPS = 10, HOTKEY_GROUP_MAX = 200 };

// Fighter indices; a member stored into another group since is -1.
struct HotkeyGroup {
    i32 count;
    i32 members[HOTKEY_GROUP_MAX];
};
extern HotkeyGroup HotkeyGroups[HOTKEY_GROUPS];

void AboGroup_Init();
void AboGroup_Free();
// The selection becomes group n (Ctrl + digit); nothing without one.
void AboGroup_Store(i32 n);
// Group n's living members become the selection.
void AboGroup_Select(i32 n);
// The camera on group n's first living member (Alt + digit).
void AboGroup_Centre(i32 n);
