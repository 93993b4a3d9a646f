// The tactical boarding battle (state 6).
#pragma once

#include "platform/systypes.h"

// The battle camera: the world pixel at the battle view's top-left,
// x 0..1311 and y 0..599.
extern i32 BattleCamX, BattleCamY;

void AboBattle_Enter();
void AboBattle_PrepFrame();
void AboBattle_Leave();

// 1 once the tactical battle can be fought; until then every engagement is
// resolved at sea.
i32 AboBattle_Available();

// The men each side fields, its leader included, from the crews at the
// start and the caps of the battle's terrain: a capped side keeps the ratio
// of the two crews. A cap below 0 counts as 0.
void AboBattle_FieldedMen(i32 localCrew, i32 oppCrew, i32 localCap, i32 oppCap, i32* localFielded,
                          i32* oppFielded);
