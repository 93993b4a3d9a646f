#include "interface/flashlib.h"

#include <cstring>

#include "engine/blit.h"
#include "engine/pal.h"
#include "engine/view.h"
#include "interface/minimap.h"
#include "sea/fow.h"
#include "sea/seatex.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/world.h"

MapDrawWindowRecord MapDrawWindow = {0, 0};

enum : u8 { TRANSPARENT_INDEX = 0xFF };
enum : u32 { CELL_BYTES = FLASH_CELL * FLASH_CELL };

// ---------------------------------------------------------------------------
// Map cells

void FlashLib_FillBlock(u16* backbuff, u16 colour)
{
    for (i32 row = 0; row < FLASH_CELL; ++row) {
        u16* out = backbuff + row * FLASH_VIEW_PITCH;
        for (i32 column = 0; column < FLASH_CELL; ++column)
            out[column] = colour;
    }
}

// First pixel of the cell's row 0 in the current phase. Every map width is a
// multiple of 32 cells, so block x 32 keeps columns joined and each map row
// moves the picture by 128 pixels.
static u32 SeaStart(i32 block, i32 yscr)
{
    u32 row = static_cast<u32>(MapDrawWindow.sy + yscr);
    u32 start = row * FLASH_SEA_ROW_SHIFT + static_cast<u32>(block) * FLASH_CELL +
                static_cast<u32>(SeaDrift);
    return start & (SEA_WIDTH - 1);
}

// Row i reads 32 pixels from i x 1024 + start, on into the next row when
// start passes 992 (a phase's 33rd row serves row 31).
static void DrawSeaCell(u16* backbuff, const u16* phase, u32 start)
{
    if (!phase) {
        FlashLib_FillBlock(backbuff, FLASH_PLAIN_SEA);
        return;
    }
    for (i32 row = 0; row < FLASH_CELL; ++row)
        std::memcpy(backbuff + row * FLASH_VIEW_PITCH, phase + row * SEA_WIDTH + start,
                    FLASH_CELL * sizeof(u16));
}

static void DrawTileCell(u16* backbuff, const u8* tile, const u16* colours)
{
    for (i32 row = 0; row < FLASH_CELL; ++row) {
        u16* out = backbuff + row * FLASH_VIEW_PITCH;
        const u8* in = tile + row * FLASH_CELL;
        for (i32 column = 0; column < FLASH_CELL; ++column)
            out[column] = colours[in[column]];
    }
}

// Index 0xFF of a transparent tile shows the sea that an open-sea cell
// would show there.
static void DrawTransparentTileCell(u16* backbuff, const u8* tile, const u16* colours,
                                    const u16* phase, u32 start)
{
    for (i32 row = 0; row < FLASH_CELL; ++row) {
        u16* out = backbuff + row * FLASH_VIEW_PITCH;
        const u8* in = tile + row * FLASH_CELL;
        const u16* sea = phase ? phase + row * SEA_WIDTH + start : nullptr;
        for (i32 column = 0; column < FLASH_CELL; ++column) {
            u8 index = in[column];
            if (index != TRANSPARENT_INDEX)
                out[column] = colours[index];
            else
                out[column] = sea ? sea[column] : u16{FLASH_PLAIN_SEA};
        }
    }
}

void FlashLib_FlashBlock(i32 block, u16* backbuff, i32 yscr)
{
    MapCell v = MapGrid[block];
    if (!(v & CELL_EXPLORED))
        return;   // left for the fog pass
    if ((v & CELL_SECTION_MASK) == CELL_SEA_SECTION) {
        DrawSeaCell(backbuff, SeaPhase.current, SeaStart(block, yscr));
        return;
    }
    const u8* tile = PageTable[v & CELL_PAGE_MASK];
    const u16* colours = MapPaletteTable[(v & CELL_PALETTE_MASK) >> CELL_PALETTE_SHIFT].PalStart;
    if (!tile || !colours)
        FlashLib_FillBlock(backbuff, FLASH_PLAIN_TILE);
    else if (v & CELL_TRANSPARENT)
        DrawTransparentTileCell(backbuff, tile, colours, SeaPhase.current, SeaStart(block, yscr));
    else
        DrawTileCell(backbuff, tile, colours);
}

// ---------------------------------------------------------------------------
// The old chart

// The old tile of an old-map byte, or null when the store lacks it.
static const u8* OldTile(u8 oldCell)
{
    i32 number = oldCell & OLDMAP_TILE_MASK;
    if (!OldMapTiles || number >= OldMapTileCount)
        return nullptr;
    return OldMapTiles + number * TERRAIN_TILE_BYTES;
}

// The old chart through palette slot 0, where mask is null or holds 0; the
// plain chart colour when the tile or the palette is missing.
static void DrawOldChart(u16* backbuff, const u8* tile, const u8* mask)
{
    const u16* colours = PaletteTable[0].PalStart;
    for (i32 row = 0; row < FLASH_CELL; ++row) {
        u16* out = backbuff + row * FLASH_VIEW_PITCH;
        const u8* in = tile ? tile + row * FLASH_CELL : nullptr;
        const u8* keep = mask ? mask + row * FLASH_CELL : nullptr;
        if (!in || !colours) {
            for (i32 column = 0; column < FLASH_CELL; ++column)
                if (!keep || keep[column] == 0)
                    out[column] = FLASH_PLAIN_OLD_CHART;
        } else if (!keep) {
            for (i32 column = 0; column < FLASH_CELL; ++column)
                out[column] = colours[in[column]];
        } else {
            for (i32 column = 0; column < FLASH_CELL; ++column)
                if (keep[column] == 0)
                    out[column] = colours[in[column]];
        }
    }
}

void FlashLib_OldBlock(i32 block, u16* backbuff)
{
    MapCell v = MapGrid[block];
    u8 oldCell = OldMapCells ? OldMapCells[block] : 0;
    const u8* tile = OldMapCells ? OldTile(oldCell) : nullptr;
    if (!(v & CELL_EXPLORED)) {
        DrawOldChart(backbuff, tile, nullptr);
        return;
    }
    // Without the masks a border cell keeps the map: a hard edge.
    if (!(oldCell & OLDMAP_FOG_BORDER) || !FowMaskSet || !VisibilityMap)
        return;
    const u8* mask = FowMaskSet + (VisibilityMap[block] & FOW_CORNER_MASK) * FOW_MASK_BYTES;
    DrawOldChart(backbuff, tile, mask);
}

// ---------------------------------------------------------------------------
// Limit bars

static void FillRow(u16* backbuff, i32 row, i32 from, i32 to, u16 colour)
{
    u16* out = backbuff + row * FLASH_VIEW_PITCH;
    for (i32 x = from; x <= to; ++x)
        out[x] = colour;
}

static void FillColumn(u16* backbuff, i32 column, i32 from, i32 to, u16 colour)
{
    for (i32 y = from; y <= to; ++y)
        backbuff[y * FLASH_VIEW_PITCH + column] = colour;
}

// Alternate 32-pixel segments of from..to: those at 64k, or at 64k + 32 when
// shifted, clipped; each handed to fill(start, end).
template <typename Fill>
static void ForEachSegment(i32 from, i32 to, bool shifted, Fill fill)
{
    for (i32 k = 0; k < FLASH_VIEW_PITCH / (2 * LIMIT_BAR_SEGMENT); ++k) {
        i32 start = 2 * LIMIT_BAR_SEGMENT * k + (shifted ? LIMIT_BAR_SEGMENT : 0);
        i32 end = start + LIMIT_BAR_SEGMENT - 1;
        start = start < from ? from : start;
        end = end > to ? to : end;
        if (start <= end)
            fill(start, end);
    }
}

static void HorizontalBar(u16* backbuff, i32 top, i32 a, i32 b, bool shifted, u16 colour)
{
    i32 bottom = top + LIMIT_BAR_THICKNESS - 1;
    FillRow(backbuff, top, a, b, colour);
    FillRow(backbuff, bottom, a, b, colour);
    ForEachSegment(a, b, shifted, [&](i32 start, i32 end) {
        for (i32 row = top + 1; row < bottom; ++row)
            FillRow(backbuff, row, start, end, colour);
    });
}

static void VerticalBar(u16* backbuff, i32 left, i32 c, i32 d, bool shifted, u16 colour)
{
    i32 right = left + LIMIT_BAR_THICKNESS - 1;
    FillColumn(backbuff, left, c, d, colour);
    FillColumn(backbuff, right, c, d, colour);
    ForEachSegment(c, d, shifted, [&](i32 start, i32 end) {
        for (i32 column = left + 1; column < right; ++column)
            FillColumn(backbuff, column, start, end, colour);
    });
}

// The bars follow the real scroll cell: at its limits (2 and size - 23) the
// view touches the map's edge.
void FlashLib_TraceLimite(u16* backbuff, u16 couleur)
{
    if (!backbuff || !MapGrid)
        return;
    i32 sx = ViewState.scrollX, sy = ViewState.scrollY;
    bool top = sy == VIEW_SCROLL_MIN, bottom = sy == MapHeight - VIEW_LIMIT_MARGIN;
    bool left = sx == VIEW_SCROLL_MIN, right = sx == MapWidth - VIEW_LIMIT_MARGIN;
    const i32 last = FLASH_VIEW_PITCH - 1;
    const i32 farEnd = LIMIT_BAR_FAR + LIMIT_BAR_THICKNESS - 1;
    i32 a = left ? LIMIT_BAR_NEAR : 0, b = right ? farEnd : last;
    if (top)
        HorizontalBar(backbuff, LIMIT_BAR_NEAR, a, b, right, couleur);
    if (bottom)
        HorizontalBar(backbuff, LIMIT_BAR_FAR, a, b, right, couleur);
    i32 c = top ? LIMIT_BAR_NEAR + LIMIT_BAR_THICKNESS : 0;
    i32 d = bottom ? LIMIT_BAR_FAR - 1 : last;
    if (left)
        VerticalBar(backbuff, LIMIT_BAR_NEAR, c, d, bottom, couleur);
    if (right)
        VerticalBar(backbuff, LIMIT_BAR_FAR, c, d, bottom, couleur);
}

// ---------------------------------------------------------------------------
// The minimap in the panel

static void PanelPixel(u16* backbuff, i32 x, i32 y, u16 colour)
{
    if (x >= 0 && x < PANEL_WIDTH && y >= 0 && y < PANEL_HEIGHT)
        backbuff[y * PANEL_WIDTH + x] = colour;
}

void FlashLib_AfficheMiniMap(u16* backbuff)
{
    const u16* image = MiniMapState.image;
    if (!backbuff || !image)
        return;
    for (i32 row = 0; row < MINIMAP_SIZE; ++row)
        for (i32 column = 0; column < MINIMAP_SIZE; ++column)
            PanelPixel(backbuff, MiniMapState.x + column, MiniMapState.y + row,
                       image[row * MINIMAP_SIZE + column]);
}

void FlashLib_Rect(i32 x, i32 y, i32 larg, i32 haut, u16 couleur, u16* backbuff)
{
    if (!backbuff || larg <= 0 || haut <= 0)
        return;
    i32 left = MiniMapState.x + x, top = MiniMapState.y + y;
    i32 right = left + larg - 1, bottom = top + haut - 1;
    for (i32 column = left; column <= right; ++column) {
        PanelPixel(backbuff, column, top, couleur);
        PanelPixel(backbuff, column, bottom, couleur);
    }
    for (i32 row = top + 1; row < bottom; ++row) {
        PanelPixel(backbuff, left, row, couleur);
        PanelPixel(backbuff, right, row, couleur);
    }
}

// ---------------------------------------------------------------------------
// Fog border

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
