// Mission objectives: their evaluation and pursuit.
#pragma once

#include "platform/systypes.h"

void Obj_Evaluate(i32 nation);
void Obj_MarkTargets();
void Obj_PursueAll(i32 nation);
i32 Obj_Period();

// Set by the F1 key; the F1_PRESSED condition tests and clears it.
extern i32 ObjF1Pressed;

// Boats the player's objectives point at, one bit per slot: [0] slots 0 to
// 31, [1] slots 32 to 63.
extern u32 ObjectiveTargetMask[2];
