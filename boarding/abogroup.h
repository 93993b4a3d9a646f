// The battle's ten hotkey groups of the local player's fighters.
#pragma once

#include "platform/systypes.h"

void AboGroup_Init();
void AboGroup_Free();
void AboGroup_Store(i32 n);
void AboGroup_Select(i32 n);
void AboGroup_Centre(i32 n);
