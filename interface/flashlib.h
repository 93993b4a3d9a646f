// Blitter routines of the map, the fog and the minimap: the map's cells and
// the old chart into the 640 x 640 view buffer, the limit bars at the map's
// edges, the minimap image and its view frame into the panel buffer.
#pragma once

#include "platform/systypes.h"

// A cell whose picture is missing (no sea texture, no page, a palette
// without colours, an old tile past the store) is drawn in one of these.
enum : u16 {
    FLASH_PLAIN_SEA = 0x1152,         // deep blue
    FLASH_PLAIN_TILE = 0x3146,        // dull brown
    FLASH_PLAIN_OLD_CHART = 0x7310,   // paper, as the old chart's own reds (24 and up)
};

enum : i32 {
    FLASH_CELL = 32,                  // pixels of a cell side
    FLASH_VIEW_PITCH = 640,           // view buffer pixels a row
    FLASH_SEA_ROW_SHIFT = 128,        // the sea picture moves this far each map row
    LIMIT_BAR_NEAR = 16,              // first row (column) of the top (left) bar
    LIMIT_BAR_FAR = 619,              // first row (column) of the bottom (right) bar
    LIMIT_BAR_THICKNESS = 9,
    LIMIT_BAR_SEGMENT = 32,
};

// The top-left map cell of the 20 x 20 cells the passes draw, held inside the
// map; the sea sampling's map row is its row plus the cell's view row.
struct MapDrawWindowRecord {
    i32 sx, sy;
};
extern MapDrawWindowRecord MapDrawWindow;

// Cell block of the map (explored cells only) at backbuff (pitch 640), yscr
// its view row.
void FlashLib_FlashBlock(i32 block, u16* backbuff, i32 yscr);
// The old chart over cell block: the whole cell when unexplored, the masked
// edge of a fog-border cell, else nothing.
void FlashLib_OldBlock(i32 block, u16* backbuff);
// A 32 x 32 cell of one colour.
void FlashLib_FillBlock(u16* backbuff, u16 colour);
// The graduated bars at the map limits the view touches (backbuff: the view
// buffer's first pixel).
void FlashLib_TraceLimite(u16* backbuff, u16 couleur);
// The minimap image into the panel buffer (192 pixels wide) at its position.
void FlashLib_AfficheMiniMap(u16* backbuff);
// An outline of larg x haut pixels at (x, y) of the minimap, in the panel
// buffer; below 3 rows only the top and bottom rows are drawn.
void FlashLib_Rect(i32 x, i32 y, i32 larg, i32 haut, u16 couleur, u16* backbuff);
// Recomputes the fog corner masks and border flags of the explored cells of
// a rectangle of cells (callers clip it to cells 2 to size - 3).
void FlashLib_UpdateFowBorder(i32 x, i32 y, i32 larg, i32 haut);
