// Visibility and the fog of war: the per-cell visibility words and the
// sixteen soft border masks of the fog's edge.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

// VisibilityMap word.
enum : u16 {
    FOW_CORNER_MASK = 0x000F,           // corners touching unexplored cells
    FOW_CORNER_TOP_LEFT = 0x0001,
    FOW_CORNER_TOP_RIGHT = 0x0002,
    FOW_CORNER_BOTTOM_RIGHT = 0x0004,
    FOW_CORNER_BOTTOM_LEFT = 0x0008,
    FOW_SIGHT_MASK = 0x01F0,            // the player's sight discs over the cell
    FOW_SIGHT_ONE = 0x0010,
    FOW_BORDER_COAST = 0x0200,          // coast-line cell of the map's second rim
    FOW_FORCED_WAY = 0x0400,            // a forced-way point
    FOW_FORCED_WAY_FLAG = 0x0800,       // that point's flag
};

enum : u32 {
    FOW_MASK_SIDE = 32,
    FOW_MASK_BYTES = FOW_MASK_SIDE * FOW_MASK_SIDE,
    FOW_MASK_COUNT = 16,
    FOW_MASK_SET_BYTES = FOW_MASK_BYTES * FOW_MASK_COUNT,
};

// One word per map cell; null while none is held.
extern u16* VisibilityMap;
// Mask m at byte 1024 x m: 0 where the old chart shows through; null when
// the file is missing.
extern u8* FowMaskSet;

// Allocates a zero-filled map-sized block, unless one is already held (a
// saved game restores it before the map loads).
void Fow_AllocVisibilityMap();
void Fow_FreeVisibilityMap();
// Reads "Fow\fow_msk.bg"; a missing or short file shows "Pas trouvé".
void Fow_LoadBorderMasks();
void Fow_FreeBorderMasks();

// The owner's fog fade level for this frame (30: fully seen), stored back.
i32 Fow_StepFadeLevel(SpritePos* pos);

// 1 when the player sees the map cell under the pixel.
int Fow_IsPixelVisible(i32 x, i32 y);
