/*
 * Holds the boarding battlefield's hex grid and the data loaded onto it. The Hex file gives each
 * cell a terrain code: walkable, jump point, blocked or a decor sprite. After that the neighbours
 * are linked and the walkable cells numbered as path nodes. The zones file then gives each cell
 * its zone, and the way file, which must match the zone count, gives routes between zones. The
 * grid must be allocated before any load, and the zones loaded before the way file and the
 * gangplanks, which link themselves to the zone under them. Also here: cell and pixel conversions,
 * distances, ring searches with a visit stamp, and the background band built from two ship
 * pictures.
 */
#include "boarding/abohex.h"

#include <cstdio>
#include <cstring>

#include "boarding/abofighter.h"
#include "boarding/abojump.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "engine/anm.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/reader.h"

HexDirection HexDirections[HEX_DIRECTIONS];
HexCell* HexCells = nullptr;
BattleZone* BattleZones = nullptr;
i32 ZoneCount = 0;
i32 MaxZoneCells = 0;
WayEntry* WayTable = nullptr;
i32 WayN = 0;
PathNode* PathNodes = nullptr;
i32 PathNodeCount = 0;
i32 VisitStamp = 1;
i32 FightersAroundList[HEX_AROUND_MAX];

struct DecorSlot {
    i32 loaded;
    AnmFrame* anim;
};
static DecorSlot DecorSlots[HEX_DECOR_SLOTS];

void AboHex_InitDirections()
{
    static const HexDirection table[HEX_DIRECTIONS] = {
        {0, -4, 0}, {3, -2, 1}, {6, 0, 6}, {3, 2, 2}, {0, 4, 3}, {-3, 2, 4}, {-6, 0, 7}, {-3, -2, 5},
    };
    std::memcpy(HexDirections, table, sizeof(table));
}

// Any earlier grid is freed first; the cells get their values only when a Hex image is loaded.
// Answers 1 on success and 0 when allocation failed.
i32 AboHex_AllocGrid()
{
    if (HexCells)
        AboHex_FreeGrid();
    HexCells = static_cast<HexCell*>(OurMem_Alloc(sizeof(HexCell) * HEX_CELLS, ERR_MEM_ALLOC));
    return HexCells ? 1 : 0;
}

void AboHex_FreeGrid()
{
    if (HexCells)
        OurMem_Free(&HexCells, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// Geometry

void AboHex_CellToPixel(i32 column, i32 row, i32* x, i32* y)
{
    *x = column * 24;
    *y = ((column & 1) + 2 * row) * 16;
}

void AboHex_PixelToCell(i32 x, i32 y, i32* column, i32* row)
{
    // Starts from the 24-by-32 box holding the point. d and v are the point's offsets inside it,
    // and a and b measure it against the box's diagonals to move it into the next column or row.
    // Example: (20, 5) gives c 0, r 0, d 20, v 5 and a 45; v is under 16 and a is at least 33, so
    // the result is column 1, row 0.
    i32 c = x / 24, r = y >> 5;
    i32 d = x % 24, v = y % 32;
    i32 a = 2 * d + v, b = v - 2 * d;
    if ((c & 1) == 0) {
        if (v < 16 && a >= 33)
            c += 1;
        else if (v >= 16 && b >= 0)
            r += 1;
        else if (v >= 16)
            c += 1;
    } else {
        if (v < 16 && b < -16) {
            c += 1;
        } else if (v >= 16 && a > 48) {
            c += 1;
            r += 1;
        }
    }
    *column = c;
    *row = r;
}

static bool OnGrid(i32 column, i32 row)
{
    return column >= 0 && column < HEX_COLUMNS && row >= 0 && row < HEX_ROWS;
}

// NE, SE, SW and NW move the row by the parity of the column they reach.
bool AboHex_StepCoords(i32* column, i32* row, i32 dir)
{
    switch (dir) {
    case HEX_N: *row -= 1; break;
    // Example: NE from (2, 5) reaches column 3, which is odd, so row 4; from (3, 5) it reaches
    // column 4, which is even, and stays on row 5.
    case HEX_NE: *column += 1; *row -= (*column & 1); break;
    case HEX_E: *column += 2; break;
    case HEX_SE: *column += 1; *row += 1 - (*column & 1); break;
    case HEX_S: *row += 1; break;
    case HEX_SW: *column -= 1; *row += 1 - (*column & 1); break;
    case HEX_W: *column -= 2; break;
    case HEX_NW: *column -= 1; *row -= (*column & 1); break;
    default: return false;
    }
    // On false the coordinates have still been moved by the step, so callers must not use them.
    return OnGrid(*column, *row);
}

i32 AboHex_CellIndex(i32 column, i32 row)
{
    return OnGrid(column, row) ? row * HEX_COLUMNS + column : -1;
}

i32 AboHex_Step(i32 cell, i32 dir)
{
    if (cell < 0 || cell >= HEX_CELLS)
        return -1;
    i32 column = cell % HEX_COLUMNS, row = cell / HEX_COLUMNS;
    // -1 for a cell index off the grid, an unknown direction or a step off the edge.
    return AboHex_StepCoords(&column, &row, dir) ? row * HEX_COLUMNS + column : -1;
}

void AboHex_LinkNeighbours(i32 cell)
{
    if (!HexCells || cell < 0 || cell >= HEX_CELLS)
        return;
    // Edge cells keep -1 in the directions that leave the grid.
    for (i32 dir = 0; dir < HEX_DIRECTIONS; ++dir)
        HexCells[cell].neighbour[dir] = AboHex_Step(cell, dir);
}

i32 AboHex_DirectionTo(i32 column0, i32 row0, i32 column1, i32 row1)
{
    // Meant for adjacent cells; any other offset still falls into a branch: dc 0 with any dr but
    // -1 answers S, and a dc other than 2, -2, 0 or 1 is read as -1. Example: (2, 5) to (3, 5) has
    // dc 1 and dr 0, equal to column 2's parity, so SE, which AboHex_StepCoords turns back into
    // (3, 5).
    i32 dc = column1 - column0, dr = row1 - row0;
    if (dc == 2)
        return HEX_E;
    if (dc == -2)
        return HEX_W;
    if (dc == 0)
        return dr == -1 ? HEX_N : HEX_S;
    if (dc == 1)
        return dr == (column0 & 1) ? HEX_SE : HEX_NE;
    return dr == (column0 & 1) ? HEX_SW : HEX_NW;
}

// In dc column steps a walk reaches dc / 2 rows up and down, and for an odd
// dc one row more on the side the first step's column leans: from an even
// column the odd neighbours lie at rows r - 1 and r, from an odd column the
// even ones at r and r + 1.
i32 AboHex_Distance(i32 a, i32 b)
{
    // Example: from (2, 5) to (5, 1), dc is 3 and odd from an even column, so lo is 3 and hi is 6;
    // row 1 lies 2 above lo, giving 5.
    i32 columnA = a % HEX_COLUMNS, rowA = a / HEX_COLUMNS;
    i32 columnB = b % HEX_COLUMNS, rowB = b / HEX_COLUMNS;
    i32 dc = columnB > columnA ? columnB - columnA : columnA - columnB;
    bool odd = (dc & 1) != 0;
    i32 lo = rowA - dc / 2 - ((odd && (columnA & 1) == 0) ? 1 : 0);
    i32 hi = rowA + dc / 2 + ((odd && (columnA & 1) != 0) ? 1 : 0);
    if (rowB < lo)
        return dc + (lo - rowB);
    if (rowB > hi)
        return dc + (rowB - hi);
    return dc;
}

static bool LivingOccupant(i32 cell)
{
    const Fighter* fighter = AboFighter_Get(HexCells[cell].occupant);
    return fighter && fighter->state != FIGHTER_DEAD;
}

i32 AboHex_FightersAround(i32 column, i32 row, i32 radius)
{
    if (!HexCells)
        return 0;
    // Ring 1 is the first walked, so the centre cell is never counted and a radius of 0 answers 0.
    radius = radius < 0 ? 0 : radius > HEX_RADIUS_MAX ? HEX_RADIUS_MAX : radius;
    i32 count = 0;
    for (i32 r = 1; r <= radius && count < HEX_AROUND_MAX; ++r)
        AboHex_WalkRing(column, row, r, [&](i32 cell) {
            if (cell >= 0 && LivingOccupant(cell))
                FightersAroundList[count++] = HexCells[cell].occupant;
            return count < HEX_AROUND_MAX;
        });
    return count;
}

i32 AboHex_IsFreeCell(i32 cell)
{
    if (!HexCells || cell < 0 || cell >= HEX_CELLS)
        return 0;
    const HexCell& c = HexCells[cell];
    // A cell holding a living fighter still counts as free; only terrain, decor and jump points
    // matter here.
    return c.walkable && !c.sprite && c.jumpPoint < 0 ? 1 : 0;
}

// A stamp is taken per search instead of clearing the grid each time; the
// grid is cleared only when the stamps run out.
void AboHex_NewVisitStamp()
{
    if (!HexCells)
        return;
    // Equality in AboHex_Visited makes every older mark read as unvisited; after the reset no cell
    // holds 1 until it is marked.
    if (++VisitStamp >= 0x7FFFFFFE) {
        for (i32 i = 0; i < HEX_CELLS; ++i)
            HexCells[i].visitStamp = 0;
        VisitStamp = 1;
    }
}

bool AboHex_Visited(i32 cell)
{
    // Neither this nor AboHex_MarkVisited checks the grid or the index, so callers pass a cell of
    // an allocated grid.
    return HexCells[cell].visitStamp == VisitStamp;
}

void AboHex_MarkVisited(i32 cell)
{
    HexCells[cell].visitStamp = VisitStamp;
}

// ---------------------------------------------------------------------------
// The Hex file: one byte per cell.

static void ClearCell(i32 cell)
{
    // Back to an empty, blocked cell with no zone, jump point or path node, its coordinates taken
    // from the row-major index.
    HexCell& c = HexCells[cell];
    c.column = cell % HEX_COLUMNS;
    c.row = cell / HEX_COLUMNS;
    c.walkable = 0;
    c.occupant = -1;
    c.sprite = nullptr;
    c.zone = 0;
    c.jumpPoint = -1;
    c.pathNode = -1;
    c.visitStamp = 0;
}

static void AllocPathNodes()
{
    AboHex_FreePathNodes();
    // Loading leaves pathNode 0 on each walkable cell as a mark; this pass numbers the marked
    // cells 0, 1, 2 and so on in cell order, so PathNodes[n].cell leads back to its cell.
    i32 count = 0;
    for (i32 i = 0; i < HEX_CELLS; ++i)
        if (HexCells[i].pathNode >= 0)
            HexCells[i].pathNode = count++;
    if (count == 0)
        return;
    PathNodes = static_cast<PathNode*>(OurMem_Alloc(sizeof(PathNode) * count, ERR_MEM_ALLOC));
    // Without the array no cell keeps a path node and PathNodeCount stays 0.
    if (!PathNodes) {
        for (i32 i = 0; i < HEX_CELLS; ++i)
            HexCells[i].pathNode = -1;
        return;
    }
    PathNodeCount = count;
    for (i32 i = 0; i < HEX_CELLS; ++i)
        if (HexCells[i].pathNode >= 0) {
            PathNode& node = PathNodes[HexCells[i].pathNode];
            node.cell = static_cast<u32>(i);
            node.cost = static_cast<i32>(PATH_COST_UNREACHED);
            node.closed = 0;
            node.parent = 0;
            node.next = node.previous = PATH_LINK_NONE;
        }
}

void AboHex_LoadHexImage(const u8* data, u32 size)
{
    if (!HexCells)
        return;
    ByteReader reader;
    Reader_Init(&reader, data, data ? size : 0);
    bool badCode = false;
    // One byte per cell in row-major order; a short file sets the reader's overflow flag and is
    // reported below.
    for (i32 i = 0; i < HEX_CELLS; ++i) {
        ClearCell(i);
        u8 code = Reader_U8(&reader);
        HexCell& cell = HexCells[i];
        if (code == HEX_CODE_WALKABLE) {
            cell.walkable = 1;
            cell.pathNode = 0;
        } else if (code == HEX_CODE_JUMP) {
            cell.walkable = 1;
            cell.pathNode = 0;
            AboJump_Create(cell.column, cell.row);
        } else if (code >= HEX_DECOR_SLOTS) {
            badCode = true;   // past the decor slots: blocked
        } else if (code != HEX_CODE_BLOCKED) {
            AboHex_PlaceDecor(code, cell.column, cell.row);
        }
    }
    // Neighbours are linked only after every cell is cleared, and path nodes are numbered only
    // after every code is read.
    for (i32 i = 0; i < HEX_CELLS; ++i)
        AboHex_LinkNeighbours(i);
    AllocPathNodes();
    AboHex_NewVisitStamp();
    // A missing file was reported by the file services.
    if (data && (reader.overflow || badCode))
        Err_Report(ERR_ABO_TERRAIN, ERR_HERE);
}

// The file's image, or null after a report.
static u8* ReadImage(const char* path, u32* size)
{
    *size = 0;
    u8* data = File_ReadAll(path);
    if (data)
        *size = LastFileSize;
    return data;
}

void AboHex_LoadHexFile(const char* path)
{
    u32 size = 0;
    u8* data = ReadImage(path, &size);
    AboHex_LoadHexImage(data, size);
    // The loader copies what it keeps, so the file buffer is released at once.
    if (data)
        OurMem_Free(&data, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// Decor

void AboHex_PlaceDecor(i32 code, i32 column, i32 row)
{
    i32 cell = AboHex_CellIndex(column, row);
    // A cell off the grid or a code without a slot changes nothing; otherwise the cell is blocked
    // even if no sprite can be shown.
    if (!HexCells || cell < 0 || code < 0 || code >= HEX_DECOR_SLOTS)
        return;
    HexCells[cell].walkable = 0;
    HexCells[cell].pathNode = -1;
    DecorSlot& slot = DecorSlots[code];
    char name[40];
    if (!slot.loaded) {
        // The slot counts as loaded before Anm_Load, so a failed load is not retried and anim
        // stays null.
        slot.loaded = 1;
        std::snprintf(name, sizeof(name), "Abordage\\Sprites\\Sprite%i.ANM", code);
        slot.anim = Anm_Load(Path_InData(name));
    }
    std::snprintf(name, sizeof(name), "Sprite%i.555", code);
    // The palette is looked up by name on every placement; without it or the animation the cell
    // stays blocked but gets no sprite.
    const u16* palette = AboPal_Get(name);
    if (!slot.anim || !palette)
        return;
    i32 x, y;
    AboHex_CellToPixel(column, row, &x, &y);
    i32 index = AboLay_AddSprite(slot.anim, 1, palette, x, y);
    // The cell keeps the sprite that AboHex_IsFreeCell tests.
    HexCells[cell].sprite = AboLay_Sprite(1, index);
}

void AboHex_ClearDecor()
{
    // Forgets the slots without freeing their animations; AboHex_FreeDecor is the one that frees
    // them.
    std::memset(DecorSlots, 0, sizeof(DecorSlots));
}

void AboHex_FreeDecor()
{
    for (DecorSlot& slot : DecorSlots) {
        if (slot.loaded && slot.anim)
            Anm_Free(&slot.anim);
        slot = {};
    }
}

// ---------------------------------------------------------------------------
// Zones: for each cell its zone, then each zone's cells.

enum : u32 { ZONE_PAIRS_BYTES = HEX_CELLS * 8 };

static void ReportFile(const char* what)
{
    Err_ReportDetail(ERR_ABO_TERRAIN, what, ERR_HERE);
}

void AboHex_FreeZones()
{
    if (BattleZones) {
        for (i32 z = 0; z < ZoneCount; ++z)
            if (BattleZones[z].cells)
                OurMem_Free(&BattleZones[z].cells, ERR_MEM_FREE);
        OurMem_Free(&BattleZones, ERR_MEM_FREE);
    }
    ZoneCount = 0;
    MaxZoneCells = 0;
    // Every cell goes back to zone 0, even when no zones were loaded.
    if (HexCells)
        for (i32 i = 0; i < HEX_CELLS; ++i)
            HexCells[i].zone = 0;
}

// Nothing of the file is taken unless all of it fits: a zone number
// outside the zones, a cell outside the grid or a short file leaves the
// battle without zones.
static bool ZonesFit(ByteReader* reader, i32 count)
{
    // The layout checked: HEX_CELLS pairs of i32 whose first value is the cell's zone, filling
    // ZONE_PAIRS_BYTES; then the zone count; then, per zone, a cell count, 8 skipped bytes and
    // that many i32 cell indices.
    if (count <= 0 || count > HEX_CELLS + 1)
        return false;
    Reader_Seek(reader, 0);
    for (i32 i = 0; i < HEX_CELLS; ++i) {
        i32 zone = Reader_I32(reader);
        Reader_I32(reader);
        if (zone < 0 || zone >= count)
            return false;
    }
    Reader_Seek(reader, ZONE_PAIRS_BYTES + 4);
    for (i32 z = 0; z < count; ++z) {
        i32 cells = Reader_I32(reader);
        Reader_Skip(reader, 8);
        // Checking overflow here stops a cut-off file before a large cell count is walked.
        if (cells < 0 || cells > HEX_CELLS || reader->overflow)
            return false;
        for (i32 k = 0; k < cells; ++k) {
            i32 cell = Reader_I32(reader);
            if (cell < 0 || cell >= HEX_CELLS)
                return false;
        }
    }
    return !reader->overflow;
}

void AboHex_LoadZonesImage(const u8* data, u32 size)
{
    AboHex_FreeZones();
    if (!HexCells)
        return;
    ByteReader reader;
    Reader_Init(&reader, data, data ? size : 0);
    // The count sits after the per-cell pairs, so it is read first to bound the checks.
    Reader_Seek(&reader, ZONE_PAIRS_BYTES);
    i32 count = Reader_I32(&reader);
    // A missing file was reported when it was read; a bad one is reported here, and the battle
    // stays without zones.
    if (reader.overflow || !ZonesFit(&reader, count)) {
        if (data)
            ReportFile("zones");
        return;
    }
    BattleZones = static_cast<BattleZone*>(OurMem_Alloc(sizeof(BattleZone) * count, ERR_MEM_ALLOC));
    if (!BattleZones)
        return;
    ZoneCount = count;
    // ZonesFit has checked every value, so this second pass reads without checks.
    Reader_Seek(&reader, 0);
    for (i32 i = 0; i < HEX_CELLS; ++i) {
        HexCells[i].zone = Reader_I32(&reader);
        Reader_I32(&reader);
    }
    Reader_Seek(&reader, ZONE_PAIRS_BYTES + 4);
    for (i32 z = 0; z < count; ++z) {
        BattleZone& zone = BattleZones[z];
        // No gangplank until AboHex_AddGangplank names one for the zone.
        zone.gangplank = -1;
        zone.cellCount = Reader_I32(&reader);
        Reader_Skip(&reader, 8);
        if (zone.cellCount > MaxZoneCells)
            MaxZoneCells = zone.cellCount;
        if (zone.cellCount > 0)
            zone.cells = static_cast<u16*>(OurMem_Alloc(2u * zone.cellCount, ERR_MEM_ALLOC));
        // The entries are read even without an array, so the reader stays aligned on the next
        // zone's header; such a zone ends with no cells.
        for (i32 k = 0; k < zone.cellCount; ++k) {
            u16 cell = static_cast<u16>(Reader_I32(&reader));
            if (zone.cells)
                zone.cells[k] = cell;
        }
        if (!zone.cells)
            zone.cellCount = 0;
    }
}

void AboHex_LoadZones(const char* path)
{
    u32 size = 0;
    u8* data = ReadImage(path, &size);
    AboHex_LoadZonesImage(data, size);
    if (data)
        OurMem_Free(&data, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// Way: the zone to enter next from every zone toward every other.

void AboHex_FreeWay()
{
    if (WayTable)
        OurMem_Free(&WayTable, ERR_MEM_FREE);
    WayN = 0;
}

void AboHex_LoadWayImage(const u8* data, u32 size)
{
    AboHex_FreeWay();
    ByteReader reader;
    Reader_Init(&reader, data, data ? size : 0);
    // Layout: 4 leading bytes, the size n at offset 4, then n*n pairs of i32 (next zone, distance)
    // from offset 8.
    Reader_Seek(&reader, 4);
    i32 n = Reader_I32(&reader);
    // n must equal ZoneCount, so the zones are loaded first; the size is computed in u64 before it
    // is compared with what remains.
    bool fits = !reader.overflow && n > 0 && n == ZoneCount &&
                static_cast<u64>(n) * n * 8 <= Reader_Remaining(&reader);
    for (i64 e = 0; fits && e < static_cast<i64>(n) * n; ++e) {
        i32 next = Reader_I32(&reader);
        Reader_I32(&reader);
        // Every next zone must be one of the n zones; the distance is taken as it is.
        fits = next >= 0 && next < n;
    }
    if (!fits) {
        if (data)
            ReportFile("way");
        return;
    }
    WayTable = static_cast<WayEntry*>(OurMem_Alloc(sizeof(WayEntry) * n * n, ERR_MEM_ALLOC));
    if (!WayTable)
        return;
    WayN = n;
    // The second pass starts again at the first pair, now without checks.
    Reader_Seek(&reader, 8);
    for (i32 e = 0; e < n * n; ++e) {
        WayTable[e].next = Reader_I32(&reader);
        WayTable[e].distance = Reader_I32(&reader);
    }
}

void AboHex_LoadWay(const char* path)
{
    u32 size = 0;
    u8* data = ReadImage(path, &size);
    AboHex_LoadWayImage(data, size);
    if (data)
        OurMem_Free(&data, ERR_MEM_FREE);
}

void AboHex_FreePathNodes()
{
    if (PathNodes)
        OurMem_Free(&PathNodes, ERR_MEM_FREE);
    PathNodeCount = 0;
}

// ---------------------------------------------------------------------------
// The ship band

u16* BitMapBackground = nullptr;
i32 Draw_abo_y = 0;
i32 Draw_abo_h = 0;

static i32 WorldRow(i32 row)
{
    // Clamped to 0..ABO_WORLD_HEIGHT, so the band never starts outside the world's rows.
    return row < 0 ? 0 : row > ABO_WORLD_HEIGHT ? ABO_WORLD_HEIGHT : row;
}

void AboHex_FreeBackground()
{
    if (BitMapBackground)
        OurMem_Free(&BitMapBackground, ERR_MEM_FREE);
    Draw_abo_h = 0;
}

// Rows of a picture from buffer row 'at' on (negative: its first rows lie
// above the band and are left out), keyed or not.
static void CopyRows(const u16* picture, i32 width, i32 height, i32 at, bool keyed)
{
    if (!picture || width <= 0 || height <= 0)
        return;
    // Pictures wider than the world are cut at its width, but each source row still steps by the
    // picture's full width.
    i32 columns = width < ABO_WORLD_WIDTH ? width : ABO_WORLD_WIDTH;
    for (i32 row = 0; row < height; ++row) {
        i64 target = static_cast<i64>(at) + row;
        // Band rows run from 0 to Draw_abo_h - 1; rows before the band are skipped, and the first
        // row past it ends the copy.
        if (target < 0)
            continue;
        if (target >= Draw_abo_h)
            break;
        const u16* from = picture + static_cast<size_t>(row) * width;
        u16* to = BitMapBackground + static_cast<size_t>(target) * ABO_WORLD_WIDTH;
        for (i32 x = 0; x < columns; ++x)
            if (!keyed || from[x] != ABO_SEA_KEY)
                to[x] = from[x];
    }
}

void AboHex_BuildBackground(const u16* upper, i32 upperWidth, i32 upperHeight, i32 yHaut,
                            const u16* lower, i32 lowerWidth, i32 lowerHeight, i32 yBas)
{
    AboHex_FreeBackground();
    yHaut = WorldRow(yHaut);
    yBas = WorldRow(yBas);
    Draw_abo_y = yHaut;
    // Without a lower picture no band is made, even when an upper one is given; Draw_abo_y is
    // still set.
    if (!lower || lowerWidth <= 0 || lowerHeight <= 0)
        return;
    i64 bottom = static_cast<i64>(yBas) + lowerHeight;
    // The band spans world rows from yHaut to the lower picture's bottom, cut at ABO_WORLD_HEIGHT.
    // Example: yHaut 100, yBas 300 and a lower picture 200 rows high give bottom 500 and, if the
    // world is that tall, 400 rows.
    i64 rows = (bottom < i64{ABO_WORLD_HEIGHT} ? bottom : i64{ABO_WORLD_HEIGHT}) - yHaut;
    if (rows <= 0)
        return;
    u32 pixels = static_cast<u32>(rows) * ABO_WORLD_WIDTH;
    BitMapBackground = static_cast<u16*>(OurMem_Alloc(2 * pixels, ERR_MEM_ALLOC));
    if (!BitMapBackground)
        return;
    Draw_abo_h = static_cast<i32>(rows);
    // The band starts as sea key. The upper picture goes in unkeyed from band row 0, then the
    // lower one keyed from row yBas - yHaut, 200 in the example, so its sea-key pixels leave what
    // lies beneath visible.
    for (u32 i = 0; i < pixels; ++i)
        BitMapBackground[i] = ABO_SEA_KEY;
    CopyRows(upper, upperWidth, upperHeight, 0, false);
    CopyRows(lower, lowerWidth, lowerHeight, yBas - yHaut, true);
}

// ---------------------------------------------------------------------------
// Gangplanks

i32 GangplankCount = 0;
i32 GangplankZones[GANGPLANKS_MAX] = {};
static AnmFrame* GangplankAnim = nullptr;
static bool GangplankAnimTried = false;

void AboHex_AddGangplank(i32 x, i32 y)
{
    // Only a point inside the world is taken, and only while GANGPLANKS_MAX is not reached.
    if (GangplankCount >= GANGPLANKS_MAX || x < 0 || y < 0 || x >= ABO_WORLD_WIDTH ||
        y >= ABO_WORLD_HEIGHT)
        return;
    // The animation is tried once until AboHex_FreeGangplanks resets the flag; after a failure
    // gangplanks are still recorded but not drawn.
    if (!GangplankAnimTried) {
        GangplankAnimTried = true;
        GangplankAnim = Anm_Load(Path_InData("Abordage\\Terrains\\Planche.anm"));
    }
    const u16* palette = AboPal_Get("Planche.555");
    if (GangplankAnim && palette)
        AboLay_AddSprite(GangplankAnim, 0, palette, x, y);
    i32 column, row;
    AboHex_PixelToCell(x, y, &column, &row);
    i32 cell = AboHex_CellIndex(column, row);
    // The zone comes from the cell under the pixel, or 0 off the grid, so the zones must be loaded
    // first.
    i32 zone = HexCells && cell >= 0 ? HexCells[cell].zone : 0;
    GangplankZones[GangplankCount] = zone;
    // Zone 0 never names a gangplank, and a zone given two keeps the later one.
    if (BattleZones && zone > 0 && zone < ZoneCount)
        BattleZones[zone].gangplank = GangplankCount;
    GangplankCount += 1;
}

void AboHex_FreeGangplanks()
{
    if (GangplankAnim)
        Anm_Free(&GangplankAnim);
    GangplankAnimTried = false;
    GangplankCount = 0;
    std::memset(GangplankZones, 0, sizeof(GangplankZones));
}
