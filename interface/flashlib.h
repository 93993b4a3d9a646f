// Blitter routines of the map, the fog and the minimap.
#pragma once

#include "platform/systypes.h"

// The minimap image into the panel buffer (192 pixels wide) at its position.
void FlashLib_AfficheMiniMap(u16* backbuff);
// An outline of larg x haut pixels at (x, y) of the minimap, in the panel buffer.
void FlashLib_Rect(i32 x, i32 y, i32 larg, i32 haut, u16 couleur, u16* backbuff);
// Recomputes the fog corner masks and border flags of the explored cells of
// a rectangle of cells (callers clip it to cells 2 to size - 3).
void FlashLib_UpdateFowBorder(i32 x, i32 y, i32 larg, i32 haut);
