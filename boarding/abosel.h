// The local player's selection of fighters in the boarding battle.
#pragma once

#include "platform/systypes.h"

struct Fighter;

enum : i32 { SELECTION_MAX = 200, ABO_LIST_MARKERS = 4 };

// The selected fighters' indices in the order they were selected.
extern i32 Selection[SELECTION_MAX];
extern i32 SelectionCount;

void AboSel_Init();
void AboSel_Free();
// 1 when the fighter was selected; a dead one, one already selected, or a
// 201st is refused (0).
i32 AboSel_Add(Fighter* fighter);
void AboSel_Remove(Fighter* fighter);
void AboSel_Clear();
i32 AboSel_Contains(const Fighter* fighter);
// The pool index of a fighter record, -1 for none.
i32 AboSel_IndexOf(const Fighter* fighter);
