// The battle's hex grid.
#pragma once

#include "platform/systypes.h"

// The battle camera: the battle-map pixel at the view's top-left.
extern i32 BattleCameraX, BattleCameraY;

// Top-left pixel of a cell in battle-map pixels.
void AboHex_CellToPixel(i32 column, i32 row, i32* x, i32* y);
