/*
 * Keeps the minimap image in step with the map and draws the boats over it. MiniMap_Init picks a
 * scale from the map width and, by that scale, the terrain and boat routines. The terrain routines
 * recolour image pixels from blocks of map cells, while the boat routines stamp dots straight into
 * the panel buffer. Every routine shares MiniMapState: the image, shift, position, colours and the
 * chosen function pointers. Init must run after the map grid, size and header are loaded and
 * before any drawing, and Free drops the image and routines so later redraws do nothing.
 */
#include "interface/minimap.h"

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/view.h"
#include "interface/msgwin.h"
#include "platform/syswin.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sea/view.h"
#include "sea/world.h"

// Before MiniMap_Init runs there is no image and there are no routines, so MiniMap_DrawRect does
// nothing. The position and colours equal what Init sets, and the nation colours stay zero until
// Init copies the table.
MiniMapStateRecord MiniMapState = {nullptr, 0, 34, 414, nullptr, nullptr, 1, 0x2081, 0x0D8E,
                                   0x21E1, {}, 1};

// MiniMap_Init uses MINIMAP_BANK_LAND in place of MINIMAP_LAND as the land colour when the map
// header's bank field is non-zero.
enum : u16 { MINIMAP_COAST = 0x2081, MINIMAP_WATER = 0x0D8E, MINIMAP_LAND = 0x21E1,
             MINIMAP_BANK_LAND = 0x6EE9 };
// Indexed by nation number, both by TownColour through a town's owner and by the boats pass. Init
// copies it into MiniMapState each map, so zero entries give pixel value 0.
static const u16 NationColours[MINIMAP_NATIONS] = {0,      0x7C00, 0x16DB, 0x03E0, 0x7FE0, 0x7DE0,
                                                   0x7FFF, 0,      0,      0,      0};

// Maps the width to the scale exponent so that 128 << shift cells fill the 128-pixel image: 128
// gives 0 (one cell per pixel), 256 gives 1 (2 x 2 cells) and 512 gives 2 (4 x 4). Any other width
// gives -1, which callers treat as unsupported.
static i32 ShiftFor(i32 width)
{
    return width == 128 ? 0 : width == 256 ? 1 : width == 512 ? 2 : -1;
}

// A non-zero style takes the town-colour variant. A shift outside 0..2, which comes from an
// unsupported width, gives null, and drawing is then skipped.
static MiniMapRectFn TerrainFor(i32 shift, i32 style)
{
    static const MiniMapRectFn plain[3] = {MiniMap_DrawRect128, MiniMap_DrawRect256,
                                           MiniMap_DrawRect512};
    static const MiniMapRectFn towns[3] = {MiniMap_DrawRectTowns128, MiniMap_DrawRectTowns256,
                                           MiniMap_DrawRectTowns512};
    if (shift < 0 || shift > 2)
        return nullptr;
    return style ? towns[shift] : plain[shift];
}

void MiniMap_Init()
{
    // An image left from an earlier map is freed first, so Init can run once per map without Free
    // in between.
    if (MiniMapState.image)
        OurMem_Free(&MiniMapState.image, ERR_MEM_FREE);
    MiniMapState.image =
        static_cast<u16*>(OurMem_Alloc(MINIMAP_SIZE * MINIMAP_SIZE * 2, ERR_MEM_ALLOC));
    // Each map starts in the town-colour style, and the terrain routine below is chosen for style
    // 1 to match.
    MiniMapState.style = 1;
    i32 shift = ShiftFor(MapWidth);
    // An unsupported width still stores shift 0, so MiniMap_CursorPoint shifts by a valid amount
    // while both routines stay null.
    MiniMapState.shift = static_cast<u8>(shift < 0 ? 0 : shift);
    MiniMapState.x = 34;
    MiniMapState.y = 414;
    MiniMapState.coast = MINIMAP_COAST;
    MiniMapState.water = MINIMAP_WATER;
    MiniMapState.land = MapHeader.bank != 0 ? u16{MINIMAP_BANK_LAND} : u16{MINIMAP_LAND};
    static const MiniMapBoatsFn boats[3] = {MiniMap_DrawBoats128, MiniMap_DrawBoats256,
                                            MiniMap_DrawBoats512};
    MiniMapState.drawRect = TerrainFor(shift, 1);
    // Uses the same scale index as the terrain routines, so a 256-wide map gets
    // MiniMap_DrawBoats256.
    MiniMapState.drawBoats = shift >= 0 ? boats[shift] : nullptr;
    // Without a map the loader has reported already.
    if (shift < 0 && MapWidth > 0)
        SysWin_MessageBox(MainWindow, "Taille de carte non conforme !", "Erreur",
                          SYS_MB_SYSTEMMODAL);
    // The nation colours are refilled from the table for each map, and the boat rotation restarts
    // at nation 1.
    for (i32 n = 0; n < MINIMAP_NATIONS; ++n)
        MiniMapState.nationColours[n] = NationColours[n];
    MiniMapState.firstNation = 1;
}

void MiniMap_Free()
{
    if (MiniMapState.image)
        OurMem_Free(&MiniMapState.image, ERR_MEM_FREE);
    MiniMapState.drawRect = nullptr;
    MiniMapState.drawBoats = nullptr;
}

// An inclusive test over the 128 x 128 square. The cursor is in screen coordinates while
// MiniMapState.x is relative to the panel, so only x is offset by PANEL_X.
i32 MiniMap_HitTest()
{
    i32 x = InputState.cursorX, y = InputState.cursorY;
    i32 left = PANEL_X + MiniMapState.x, top = MiniMapState.y;
    return x >= left && x <= left + MINIMAP_SIZE - 1 && y >= top && y <= top + MINIMAP_SIZE - 1
               ? 1
               : -1;
}

// (x, y, w, h) are in map cells. The guard lets callers redraw before Init, after Free or on an
// unsupported map without effect.
void MiniMap_DrawRect(i32 x, i32 y, i32 w, i32 h)
{
    if (MiniMapState.drawRect && MiniMapState.image && MapGrid)
        MiniMapState.drawRect(x, y, w, h);
}

// ---------------------------------------------------------------------------
// Terrain.

static i32 IsTownGround(MapCell cell)
{
    // These kinds take the town owner's colour in the town style; every other kind takes the plain
    // colours.
    switch (Cell_Kind(cell)) {
    case CELL_KIND_HOUSE:
    case CELL_KIND_GROUND5:
    case CELL_KIND_GROUND6:
    case CELL_KIND_DRYDOCK:
    case CELL_KIND_LIGHTHOUSE:
    case CELL_KIND_FORTRESS: return 1;
    default: return 0;
    }
}

// The town-colour style's colour of a town-ground cell; -1 for other cells
// and for an id past the map's towns, which take the plain colours.
static i32 TownColour(MapCell cell)
{
    if (!IsTownGround(cell))
        return -1;
    i32 town = static_cast<i32>(Cell_Id(cell));
    if (town >= MapTownCount || town >= TOWN_SLOTS)
        return -1;
    // An owner number past the colour table gives colour 0 rather than reading outside the table.
    u8 owner = TownTable[town].owner;
    return owner < MINIMAP_NATIONS ? MiniMapState.nationColours[owner] : 0;
}

// -1: unexplored, the pixel stays.
static i32 CellColour(MapCell cell, i32 towns)
{
    // Unexplored is tested before anything else, so fogged pixels are never repainted. After that
    // come town colour, then coast, then sea, and land last.
    if (!(cell & CELL_EXPLORED))
        return -1;
    if (towns) {
        i32 colour = TownColour(cell);
        if (colour >= 0)
            return colour;
    }
    // Tested before the sea section, so a transparent cell counts as coast even when it lies in
    // the sea section.
    if (cell & CELL_TRANSPARENT)
        return MiniMapState.coast;
    if ((cell & CELL_SECTION_MASK) == CELL_SEA_SECTION)
        return MiniMapState.water;
    return MiniMapState.land;
}

// A block of cells gives one pixel: the first deciding cell row by row wins;
// an unexplored cell leaves the pixel; all land gives land.
static i32 BlockColour(i32 x0, i32 y0, i32 block, i32 towns)
{
    // An example at shift 1: a 2 x 2 block read as land, land, sea, land returns water at the
    // third cell. Cells after the first deciding one are not looked at, even if they are
    // unexplored.
    for (i32 y = y0; y < y0 + block; ++y)
        for (i32 x = x0; x < x0 + block; ++x) {
            MapCell cell = MapGrid[y * MapWidth + x];
            if (!(cell & CELL_EXPLORED))
                return -1;
            if (towns) {
                i32 colour = TownColour(cell);
                if (colour >= 0)
                    return colour;
            }
            if (cell & CELL_TRANSPARENT)
                return MiniMapState.coast;
            if ((cell & CELL_SECTION_MASK) == CELL_SEA_SECTION)
                return MiniMapState.water;
        }
    return MiniMapState.land;
}

static void DrawBlocks(i32 x, i32 y, i32 w, i32 h, i32 shift, i32 towns)
{
    u16* image = MiniMapState.image;
    if (!image || !MapGrid || MapWidth <= 0 || MapHeight <= 0 || w <= 0 || h <= 0)
        return;
    // block is the side, in cells, of the square that one pixel covers: 1, 2 or 4.
    i32 block = 1 << shift;
    // Position and size rounded down to whole blocks.
    i32 mask = ~(block - 1);
    // Start and size are rounded separately. At shift 2, x = 6 and w = 7 give x = 4 and x1 = 4 + 4
    // = 8, so only columns 4 to 7 are redrawn.
    x &= mask;
    y &= mask;
    i32 x1 = x + (w & mask), y1 = y + (h & mask);   // past the rectangle
    // The end is computed before clamping, so a rectangle starting at x = -4 with w = 8 keeps x1 =
    // 4 and covers columns 0 to 3.
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    // Whole blocks inside the map and the image only.
    i32 right = MapWidth < (MINIMAP_SIZE << shift) ? MapWidth : (MINIMAP_SIZE << shift);
    i32 bottom = MapHeight < (MINIMAP_SIZE << shift) ? MapHeight : (MINIMAP_SIZE << shift);
    right &= ~(block - 1);
    bottom &= ~(block - 1);
    if (x1 > right)
        x1 = right;
    if (y1 > bottom)
        y1 = bottom;
    for (i32 by = y; by < y1; by += block)
        for (i32 bx = x; bx < x1; bx += block) {
            // At shift 0 a block is a single cell, so the one-cell rule is used directly. A result
            // of -1 from either rule leaves the old pixel.
            i32 colour = block == 1 ? CellColour(MapGrid[by * MapWidth + bx], towns)
                                    : BlockColour(bx, by, block, towns);
            if (colour >= 0)
                image[(by >> shift) * MINIMAP_SIZE + (bx >> shift)] = static_cast<u16>(colour);
        }
}

// Fixed-scale entry points for the function pointers: the first constant is the shift and the
// second selects town colours.
void MiniMap_DrawRect128(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 0, 0); }
void MiniMap_DrawRect256(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 1, 0); }
void MiniMap_DrawRect512(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 2, 0); }
void MiniMap_DrawRectTowns128(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 0, 1); }
void MiniMap_DrawRectTowns256(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 1, 1); }
void MiniMap_DrawRectTowns512(i32 x, i32 y, i32 w, i32 h) { DrawBlocks(x, y, w, h, 2, 1); }

// ---------------------------------------------------------------------------
// Boats.

static void DrawBoats(u16* panel, i32 shift)
{
    // Dots go into the panel buffer, PANEL_WIDTH pixels per row, at the minimap's position; the
    // terrain image itself is left untouched.
    if (!panel)
        return;
    // A stored first nation outside 1..BOAT_NATIONS restarts the rotation at 1.
    i32 first = MiniMapState.firstNation >= 1 && MiniMapState.firstNation <= BOAT_NATIONS
                    ? MiniMapState.firstNation
                    : 1;
    for (i32 n = 0; n < BOAT_NATIONS; ++n) {
        // Nations are visited in rotation from first. With 10 nations and first = 3 the order is
        // 3, 4, ..., 10, 1, 2, so the nation drawn last, on top where dots overlap, changes from
        // pass to pass.
        i32 nation = (first - 1 + n) % BOAT_NATIONS + 1;
        u16 colour = MiniMapState.nationColours[nation];
        i32 slot = BoatListHead[nation];
        // Follows the nation's list through nationNext. An index outside the table ends the walk,
        // and the BOAT_SLOTS step cap stops a list that loops.
        for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
            const BoatRecord& boat = BoatTable[slot];
            slot = boat.nationNext;
            // The link is read before this test, so skipped boats, whether free slots or boats
            // whose fade bits are all clear, still lead on to the next one.
            if (boat.type == BOAT_FREE_TYPE || (boat.head.fade & SPRITE_FADE_MASK) == 0)
                continue;
            // World position to minimap pixel: shifting by 5 + shift divides by 32 << shift. At
            // shift 1, a boat at x = 2000 lands on pixel 2000 >> 6 = 31.
            i32 px = boat.head.x >> (5 + shift), py = boat.head.y >> (5 + shift);
            // A 3 x 3 dot centred on the pixel, clipped pixel by pixel to the 128 x 128 square.
            for (i32 dy = -1; dy <= 1; ++dy)
                for (i32 dx = -1; dx <= 1; ++dx) {
                    i32 cx = px + dx, cy = py + dy;
                    if (cx < 0 || cx >= MINIMAP_SIZE || cy < 0 || cy >= MINIMAP_SIZE)
                        continue;
                    panel[(MiniMapState.y + cy) * PANEL_WIDTH + MiniMapState.x + cx] = colour;
                }
        }
    }
    // Advances the rotation for the next pass; first = BOAT_NATIONS wraps to 1.
    MiniMapState.firstNation = first % BOAT_NATIONS + 1;
}

void MiniMap_DrawBoats128(u16* panel) { DrawBoats(panel, 0); }
void MiniMap_DrawBoats256(u16* panel) { DrawBoats(panel, 1); }
void MiniMap_DrawBoats512(u16* panel) { DrawBoats(panel, 2); }

// ---------------------------------------------------------------------------
// Clicks and the style.

void MiniMap_CursorPoint(i32* x, i32* y)
{
    *x = (InputState.cursorX - PANEL_X - MiniMapState.x) << (MiniMapState.shift + 5);
    *y = (InputState.cursorY - MiniMapState.y) << (MiniMapState.shift + 5);
}

// Acts only when the first selected boat belongs to the player. The cursor point goes through
// World_ToCellCentre, and a null from World_CellAt sends cell value 0 with the move order.
void MiniMap_OrderToPoint()
{
    if (SelectionList.count <= 0 || !SelectionList.boats[0] ||
        SelectionList.boats[0]->nation != PlayerNation)
        return;
    i32 x, y, cx, cy;
    MiniMap_CursorPoint(&x, &y);
    World_ToCellCentre(&cx, &cy, &x, &y);
    MapCell* cell = World_CellAt(cx, cy);
    Group_OrderMove(x, y, cell ? *cell : 0);
}

// Centres the view on the clicked map point. View_ToggleFollow is called only while following is
// on, so it turns following off.
void MiniMap_CentreView()
{
    i32 x, y;
    MiniMap_CursorPoint(&x, &y);
    World_CenterView(x, y);
    if (ViewState.followed)
        View_ToggleFollow();
}

// Flips the style and announces it on the status line, using an empty text when the language has
// none. It then swaps in the terrain routine for the new style and redraws the whole map so every
// explored pixel takes the new colours.
void MiniMap_ToggleMode()
{
    if (MiniMapState.style == 0) {
        MiniMapState.style = 1;
        MsgWin_SetStatus(TextTable[VS_MINITOWN_ON] ? TextTable[VS_MINITOWN_ON] : "", 0);
    } else {
        MiniMapState.style = 0;
        MsgWin_SetStatus(TextTable[VS_MINITOWN_OFF] ? TextTable[VS_MINITOWN_OFF] : "", 0);
    }
    MiniMapState.drawRect = TerrainFor(ShiftFor(MapWidth), MiniMapState.style);
    MiniMap_DrawRect(0, 0, MapWidth, MapHeight);
}
