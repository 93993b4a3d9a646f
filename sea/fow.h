// Visibility and the fog of war: the per-cell visibility words, the sight
// discs that boats, towns and forts uncover, the soft fog border and the
// fade of sprites under the fog.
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
    FOW_SIGHT_SHIFT = 4,
    FOW_SIGHT_MAX = 31,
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

enum : i32 {
    FOW_DISC_RADII = 30,       // the cache holds radii 0 to 29
    FOW_FADE_SEEN = 30,
    FOW_FADE_ALWAYS = 33,
    FOW_FADE_BITS = 63,
};

// One word per map cell; null while none is held.
extern u16* VisibilityMap;
// Per radius, null or the half-widths plus one of the disc's rows from
// the top row to the centre row.
extern u8* DiscSpanCache[FOW_DISC_RADII];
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

void Fow_ClearDiscCache();
void Fow_FreeDiscCache();
// The radius as the cache can hold it.
i32 Fow_ClampRadius(i32 r);
// The table for radius r, built on first use; null when it cannot be made.
const u8* Fow_BuildDiscSpans(i32 r);
// A walk over the cells of a disc, for the scans that look round a boat or
// a fort: every rowStep-th row counted from the centre, the halves asked
// for (a row or column through the centre belongs to both of its halves),
// and only cells inside the bounds.
struct DiscWalk {
    i32 cx, cy, radius;
    i32 rowStep;
    i32 up, down, left, right;
    i32 xMin, xMax, yMin, yMax;
};
typedef void (*DiscCellFn)(i32 cell, void* context);
void Fow_WalkDisc(const DiscWalk* walk, DiscCellFn visit, void* context);
void Fow_RevealDisc(i32 cx, i32 cy, i32 r, i32 sqx, i32 sqy, i32 sqw, i32 sqh);
void Fow_HideDisc(i32 cx, i32 cy, i32 r);
void Fow_ExploreDisc(i32 cx, i32 cy, i32 r);
// The minimap's terrain redrawn over cells uncovered in that rectangle.
void Fow_RedrawMiniMap(i32 x, i32 y, i32 w, i32 h);
// The boat's sight disc at its cell, whoever it belongs to (a foreign boat
// the player sees lends its disc).
void Fow_RevealBoatDisc(i32 slot);
// The sight radius of a boat type (0 for a type that names none).
i32 Fow_BoatRadius(i32 type);
void Fow_ShipSightOn(i32 slot);
void Fow_ShipSightOff(i32 slot);
// The cell's sight count (0 off the map or without visibility words).
i32 Fow_SightCount(i32 cx, i32 cy);
void Fow_InitFadeLevel(SpritePos* pos, i32 nation);
// The owner's fog fade level for this frame (30: fully seen), stored back.
i32 Fow_StepFadeLevel(SpritePos* pos);
// 1 when the player sees the map cell under the pixel.
i32 Fow_IsPixelVisible(i32 x, i32 y);
