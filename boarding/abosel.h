// The local player's selection of fighters in the boarding battle.
#pragma once

#include "platform/systypes.h"

struct Fighter;

void AboSel_Init();
void AboSel_Free();
void AboSel_Remove(Fighter* fighter);
i32 AboSel_Contains(const Fighter* fighter);
