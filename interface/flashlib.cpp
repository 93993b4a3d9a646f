#include "interface/flashlib.h"

#include "sea/fow.h"
#include "sea/terrain.h"
#include "sea/world.h"

void FlashLib_AfficheMiniMap(u16*)
{
    // not yet built
}

void FlashLib_Rect(i32, i32, i32, i32, u16, u16*)
{
    // not yet built
}

static bool IsUnexplored(i32 x, i32 y)
{
    return !(MapGrid[y * MapWidth + x] & CELL_EXPLORED);
}

// Bits of the corners that touch unexplored cells; the diagonal tests stay
// inside the row guards, and nothing is read outside rows and columns 1 to
// size - 2.
static u16 FogCorners(i32 x, i32 y)
{
    u16 m = 0;
    bool left = x != 1, right = x != MapWidth - 2;
    if (y != 1) {
        if (IsUnexplored(x, y - 1))
            m |= FOW_CORNER_TOP_LEFT | FOW_CORNER_TOP_RIGHT;
        if (left && IsUnexplored(x - 1, y - 1))
            m |= FOW_CORNER_TOP_LEFT;
        if (right && IsUnexplored(x + 1, y - 1))
            m |= FOW_CORNER_TOP_RIGHT;
    }
    if (y != MapHeight - 2) {
        if (IsUnexplored(x, y + 1))
            m |= FOW_CORNER_BOTTOM_RIGHT | FOW_CORNER_BOTTOM_LEFT;
        if (left && IsUnexplored(x - 1, y + 1))
            m |= FOW_CORNER_BOTTOM_LEFT;
        if (right && IsUnexplored(x + 1, y + 1))
            m |= FOW_CORNER_BOTTOM_RIGHT;
    }
    if (left && IsUnexplored(x - 1, y))
        m |= FOW_CORNER_TOP_LEFT | FOW_CORNER_BOTTOM_LEFT;
    if (right && IsUnexplored(x + 1, y))
        m |= FOW_CORNER_TOP_RIGHT | FOW_CORNER_BOTTOM_RIGHT;
    return m;
}

void FlashLib_UpdateFowBorder(i32 x, i32 y, i32 larg, i32 haut)
{
    if (!MapGrid || !VisibilityMap || !OldMapCells)
        return;
    i32 x0 = x < 1 ? 1 : x, y0 = y < 1 ? 1 : y;
    i32 x1 = x + larg - 1 > MapWidth - 2 ? MapWidth - 2 : x + larg - 1;
    i32 y1 = y + haut - 1 > MapHeight - 2 ? MapHeight - 2 : y + haut - 1;
    for (i32 cy = y0; cy <= y1; ++cy)
        for (i32 cx = x0; cx <= x1; ++cx) {
            i32 cell = cy * MapWidth + cx;
            if (IsUnexplored(cx, cy))
                continue;
            u16 m = FogCorners(cx, cy);
            if (m == 0) {
                OldMapCells[cell] &= static_cast<u8>(~OLDMAP_FOG_BORDER);
            } else if (m == FOW_CORNER_MASK) {
                // fogged on all four corners: the cell is lost to the fog again
                MapGrid[cell] &= ~CELL_EXPLORED;
            } else {
                VisibilityMap[cell] = static_cast<u16>((VisibilityMap[cell] & ~FOW_CORNER_MASK) | m);
                OldMapCells[cell] |= OLDMAP_FOG_BORDER;
            }
        }
}
