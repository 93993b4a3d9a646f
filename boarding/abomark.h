// Markers over the computer's fighters in the boarding battle: the inspected
// enemy and the men just hit.
#pragma once

#include "platform/systypes.h"

struct Fighter;

void AboMark_Init();
void AboMark_Free();
// hit 0 inspects the fighter; 1 marks a hit.
void AboMark_Enemy(Fighter* fighter, i32 hit);
void AboMark_Remove(Fighter* fighter);
i32 AboMark_HasHit(const Fighter* fighter);
