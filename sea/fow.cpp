/*
 * Keeps the player's view of the sea map in two places: one visibility word per cell, whose 5-bit
 * field counts the sight discs covering it, and the explored bit in MapGrid. Disc shapes come from
 * per-radius span tables that a midpoint circle builds on first use and caches. WalkDisc walks
 * these tables inside the map's inner rim to reveal, hide and explore, while Fow_WalkDisc lets
 * scans visit chosen halves within chosen bounds. Revealing raises the counts and marks cells
 * explored; hiding only lowers the counts, so explored cells stay explored. Sprites read the
 * counts through Fow_IsPixelVisible, fading in two steps a frame and out one step a frame.
 */
#include "sea/fow.h"

#include <cstdio>

#include "campaign/mission.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "engine/util.h"
#include "interface/flashlib.h"
#include "interface/minimap.h"
#include "platform/syswin.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"

u16* VisibilityMap = nullptr;
u8* DiscSpanCache[FOW_DISC_RADII] = {};
u8* FowMaskSet = nullptr;

void Fow_AllocVisibilityMap()
{
    // Returns without allocating while a block is held or the map grid is absent, so a block
    // restored earlier is kept as it stands.
    if (VisibilityMap || !MapGrid)
        return;
    u32 cells = static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight);
    // Two bytes a cell, one u16 word each: a 100 x 80 map takes 16000 bytes.
    VisibilityMap = static_cast<u16*>(OurMem_Alloc(cells * 2, ERR_MEM_ALLOC));
}

void Fow_FreeVisibilityMap()
{
    if (VisibilityMap)
        OurMem_Free(&VisibilityMap, ERR_MEM_FREE);
}

void Fow_LoadBorderMasks()
{
    // Any set read before is released first, so calling this again replaces the masks instead of
    // holding two blocks.
    Fow_FreeBorderMasks();
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData("Fow\\fow_msk.bg"));
    // The file must hold all sixteen 32 x 32 masks, 16384 bytes.
    FowMaskSet = Terrain_ReadAtLeast(path, FOW_MASK_SET_BYTES);
}

void Fow_FreeBorderMasks()
{
    if (FowMaskSet)
        OurMem_Free(&FowMaskSet, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// The disc shapes.

void Fow_ClearDiscCache()
{
    // Drops the pointers without freeing the blocks; the next Fow_BuildDiscSpans for each radius
    // allocates a new table.
    for (u8*& entry : DiscSpanCache)
        entry = nullptr;
}

void Fow_FreeDiscCache()
{
    for (u8*& entry : DiscSpanCache)
        if (entry)
            OurMem_Free(&entry, ERR_MEM_FREE);
}

// A radius of 30 or more (999 by default) would index past the cache; every
// disc built or walked takes the same clamp, so reveal and hide still match.
i32 Fow_ClampRadius(i32 r)
{
    // For example, -4 gives 0 and 999 gives 29.
    return r < 0 ? 0 : r >= FOW_DISC_RADII ? FOW_DISC_RADII - 1 : r;
}

// A midpoint circle: entry i holds the half-width plus one of the row
// r - i above the centre.
static void FillDiscSpans(u8* t, i32 r)
{
    // The top and centre entries are set first. For r = 0 both are entry 0, and the disc is the
    // single centre cell; for a larger r the loop may raise entry 0.
    t[0] = 1;
    t[r] = static_cast<u8>(r + 1);
    if (r < 1)
        return;
    // Walks one octant, with y rising from 0 while x falls from r, and writes the row of each of
    // the two mirrored points. For r = 3 the loop runs twice and leaves {2, 3, 4, 4}: rows of 3,
    // 5, 7 and 7 cells from the top to the centre.
    i32 x = r, d = 1 - r, y = 0;
    do {
        ++y;
        if (d < 0) {
            d += 2 * y + 3;
        } else {
            d += 2 * (y - x) + 5;
            --x;
        }
        t[r - x] = static_cast<u8>(y + 1);
        t[r - y] = static_cast<u8>(x + 1);
    } while (x > y);
}

const u8* Fow_BuildDiscSpans(i32 r)
{
    r = Fow_ClampRadius(r);
    if (!DiscSpanCache[r]) {
        // Takes r + 1 bytes, one per row from the top row to the centre row. A failed allocation
        // leaves the slot null, so the next call tries again.
        DiscSpanCache[r] = static_cast<u8*>(OurMem_Alloc(static_cast<u32>(r + 1), ERR_MEM_ALLOC));
        if (DiscSpanCache[r])
            FillDiscSpans(DiscSpanCache[r], r);
    }
    return DiscSpanCache[r];
}

// ---------------------------------------------------------------------------
// Walking a disc: cells stay in columns 1 to width - 2 and rows 1 to
// height - 2 whatever the centre, so a centre near the rim writes nothing
// outside the grid.

static bool FogReady()
{
    // The walk needs the grid, the visibility words and the old-map cells, plus at least one inner
    // cell in each direction.
    return MapGrid && VisibilityMap && OldMapCells && MapWidth >= 3 && MapHeight >= 3;
}

template <typename CellOp>
static void WalkRow(i32 row, i32 cx, i32 half, CellOp op)
{
    // Rows 0 and height - 1 are the rim and are skipped.
    if (row < 1 || row > MapHeight - 2)
        return;
    // Right half, including the centre column: cx to cx + half - 1, with the start raised to
    // column 1 when the centre lies left of the map.
    for (i32 x = cx < 1 ? 1 : cx; x <= cx + half - 1 && x <= MapWidth - 2; ++x)
        op(row * MapWidth + x);
    // Left half, without the centre: cx - 1 down to cx - half + 1, starting no further right than
    // column width - 2. A row with value half therefore covers 2 x half - 1 cells.
    for (i32 x = cx - 1 > MapWidth - 2 ? MapWidth - 2 : cx - 1; x >= cx - half + 1 && x >= 1; --x)
        op(row * MapWidth + x);
}

template <typename CellOp>
static void WalkDisc(i32 cx, i32 cy, i32 r, CellOp op)
{
    if (!FogReady())
        return;
    r = Fow_ClampRadius(r);
    const u8* t = Fow_BuildDiscSpans(r);
    if (!t)
        return;
    // Rows cy - r down to the centre use entries 0 to r; the lower rows mirror entries 0 to r - 1,
    // so the centre row is walked only once.
    for (i32 i = 0; i <= r; ++i)
        WalkRow(cy - r + i, cx, t[i], op);
    for (i32 i = 0; i < r; ++i)
        WalkRow(cy + r - i, cx, t[i], op);
}

static void WalkDiscRow(const DiscWalk& w, i32 row, i32 half, DiscCellFn visit, void* context)
{
    // Rows are kept to the walk's bounds and to the map; unlike WalkRow, this walk can visit rim
    // cells.
    if (row < w.yMin || row > w.yMax || row < 0 || row >= MapHeight)
        return;
    // A half not asked for starts or ends at the centre column, so the centre column is always
    // visited. With both halves asked for, a row spans 2 x half + 1 cells.
    i32 x0 = w.left ? w.cx - half : w.cx, x1 = w.right ? w.cx + half : w.cx;
    x0 = x0 < w.xMin ? w.xMin : x0 < 0 ? 0 : x0;
    x1 = x1 > w.xMax ? w.xMax : x1 >= MapWidth ? MapWidth - 1 : x1;
    for (i32 x = x0; x <= x1; ++x)
        visit(row * MapWidth + x, context);
}

void Fow_WalkDisc(const DiscWalk* walk, DiscCellFn visit, void* context)
{
    if (!walk || !visit || MapWidth < 1 || MapHeight < 1)
        return;
    i32 r = Fow_ClampRadius(walk->radius);
    const u8* t = Fow_BuildDiscSpans(r);
    i32 step = walk->rowStep < 1 ? 1 : walk->rowStep;
    if (!t)
        return;
    for (i32 dy = 0; dy <= r; dy += step) {
        // Entry r - dy is the row dy from the centre, and the table stores half-width plus one,
        // hence the minus one. With rowStep 2 and radius 5, rows dy = 0, 2 and 4 are visited.
        i32 half = t[r - dy] - 1;
        if (walk->up)
            WalkDiscRow(*walk, walk->cy - dy, half, visit, context);
        // The centre row is visited once: by the upper half when that half is asked for, otherwise
        // by the lower one.
        if (walk->down && (dy != 0 || !walk->up))
            WalkDiscRow(*walk, walk->cy + dy, half, visit, context);
    }
}

// The 5-bit sight count saturates: it never carries into bit 9 or borrows.
static void AddSight(u32 cell, i32 step)
{
    u16 word = VisibilityMap[cell];
    i32 count = (word & FOW_SIGHT_MASK) >> FOW_SIGHT_SHIFT;
    count += step;
    count = count < 0 ? 0 : count > FOW_SIGHT_MAX ? FOW_SIGHT_MAX : count;
    // Only the sight field changes; the corner, coast and forced-way bits are kept.
    VisibilityMap[cell] =
        static_cast<u16>((word & ~FOW_SIGHT_MASK) | (count << FOW_SIGHT_SHIFT));
}

void Fow_RevealDisc(i32 cx, i32 cy, i32 r, i32 sqx, i32 sqy, i32 sqw, i32 sqh)
{
    if (!FogReady())
        return;
    WalkDisc(cx, cy, r, [](i32 cell) {
        // Each cell is marked explored, loses the old map's fog-border bit and gains one sight.
        // The border is then redrawn over the square the caller passes; Fow_RevealBoatDisc passes
        // the square from DiscSquare.
        MapGrid[cell] |= CELL_EXPLORED;
        OldMapCells[cell] &= static_cast<u8>(~OLDMAP_FOG_BORDER);
        AddSight(static_cast<u32>(cell), 1);
    });
    FlashLib_UpdateFowBorder(sqx, sqy, sqw, sqh);
}

void Fow_HideDisc(i32 cx, i32 cy, i32 r)
{
    // Only the sight count falls; the explored and fog-border marks stay as they are, so a cell
    // that every disc has left stays explored with a sight count of zero.
    WalkDisc(cx, cy, r, [](i32 cell) { AddSight(static_cast<u32>(cell), -1); });
}

// The square of side 2r + 3 round the cell, within cells 2 to size - 3.
static i32 DiscSquare(i32 cx, i32 cy, i32 r, i32* x, i32* y, i32* w, i32* h)
{
    // The clamp matches the one the walks use, so the square covers the disc actually walked. For
    // cx = 10 and r = 3 the square starts at column 6 and is 9 wide: one cell beyond the disc's
    // columns 7 to 13 on each side. Callers stop when Util_ClipRect returns 0.
    r = Fow_ClampRadius(r);
    *x = cx - r - 1;
    *y = cy - r - 1;
    *w = *h = 2 * r + 3;
    return Util_ClipRect(x, y, w, h, 2, 2, MapWidth - 3, MapHeight - 3);
}

void Fow_RedrawMiniMap(i32 x, i32 y, i32 w, i32 h)
{
    MiniMap_DrawRect(x, y, w, h);
}

void Fow_ExploreDisc(i32 cx, i32 cy, i32 r)
{
    if (!FogReady())
        return;
    i32 x, y, w, h;
    if (!DiscSquare(cx, cy, r, &x, &y, &w, &h))
        return;
    // Only the explored bit is set and no sight is added, so nothing has to be hidden later.
    WalkDisc(cx, cy, r, [](i32 cell) { MapGrid[cell] |= CELL_EXPLORED; });
    FlashLib_UpdateFowBorder(x, y, w, h);
    Fow_RedrawMiniMap(x, y, w, h);
}

i32 Fow_BoatRadius(i32 type)
{
    return BoatType_IsValid(type) ? BoatTypes[type].radius : 0;
}

// Reveals the boat's sight disc at its cell, and redraws the minimap there.
void Fow_RevealBoatDisc(i32 slot)
{
    const BoatRecord& boat = BoatTable[slot];
    i32 r = Fow_BoatRadius(boat.type);
    // The head position is in pixels, 32 to a cell: x = 100 falls in cell column 3.
    i32 cx = boat.head.x / 32, cy = boat.head.y / 32;
    i32 x, y, w, h;
    if (!DiscSquare(cx, cy, r, &x, &y, &w, &h))
        return;
    Fow_RevealDisc(cx, cy, r, x, y, w, h);
    Fow_RedrawMiniMap(x, y, w, h);
}

void Fow_ShipSightOn(i32 slot)
{
    // On this call, only boats of the player's nation reveal their disc.
    if (Boattab_Boat(slot) && BoatTable[slot].nation == PlayerNation)
        Fow_RevealBoatDisc(slot);
}

void Fow_ShipSightOff(i32 slot)
{
    if (!Boattab_Boat(slot))
        return;
    const BoatRecord& boat = BoatTable[slot];
    // Hiding applies to the player's boats and to foreign boats whose sightingMask has the
    // player's bit set; any other boat returns without changing the counts.
    if (boat.nation != PlayerNation && !(boat.sightingMask & (1u << PlayerNation)))
        return;
    Fow_HideDisc(boat.head.x / 32, boat.head.y / 32, Fow_BoatRadius(boat.type));
}

// ---------------------------------------------------------------------------
// Sprite fade levels.

i32 Fow_SightCount(i32 cx, i32 cy)
{
    if (!VisibilityMap || cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight)
        return 0;
    return (VisibilityMap[cy * MapWidth + cx] & FOW_SIGHT_MASK) >> FOW_SIGHT_SHIFT;
}

i32 Fow_IsPixelVisible(i32 x, i32 y)
{
    // The bounds are checked in pixels first, and only then is the pixel turned into its cell.
    if (x < 0 || y < 0 || x >= MapWidth * 32 || y >= MapHeight * 32)
        return 0;
    return Fow_SightCount(x / 32, y / 32) != 0;
}

static void StoreLevel(SpritePos* pos, i32 level)
{
    // Only the low six bits hold the level; the higher bits of fade are kept.
    pos->fade = (pos->fade & ~u32{FOW_FADE_BITS}) | static_cast<u32>(level & FOW_FADE_BITS);
}

void Fow_InitFadeLevel(SpritePos* pos, i32 nation)
{
    // 33 marks a sprite that is always shown, because the fog is off or the sprite is the player's
    // own. Other sprites start at 30 when their cell is seen and at 0 when it is not, so they do
    // not fade in on the first frame.
    i32 level = FOW_FADE_ALWAYS;
    if (DisplaySwitches.fogOfWar && nation != PlayerNation)
        level = Fow_IsPixelVisible(pos->x, pos->y) ? FOW_FADE_SEEN : 0;
    StoreLevel(pos, level);
}

i32 Fow_StepFadeLevel(SpritePos* pos)
{
    if (!DisplaySwitches.fogOfWar)
        return FOW_FADE_SEEN;
    // The level falls by one a frame out of sight and rises by two in sight. From 0, a seen sprite
    // reaches 30 in fifteen frames; a hidden one drops from 30 to 0 in thirty frames.
    i32 level = static_cast<i32>(pos->fade & FOW_FADE_BITS);
    if (level == FOW_FADE_ALWAYS)
        return FOW_FADE_SEEN;
    if (!Fow_IsPixelVisible(pos->x, pos->y)) {
        if (level > 0)
            --level;
    } else {
        // At 30 or above nothing is stored, so the level stays put while the sprite is seen.
        if (level >= FOW_FADE_SEEN)
            return FOW_FADE_SEEN;
        level += 2;
    }
    StoreLevel(pos, level);
    return level;
}
