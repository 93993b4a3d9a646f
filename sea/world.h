// The world map: the grid of 32-bit cells of the current map with its three
// companion files, cell and pixel coordinates, the eight-way neighbour step
// and the coast lines that boats follow round the islands.
#pragma once

#include "platform/systypes.h"

typedef u32 MapCell;

// MapCell fields.
inline constexpr u32 CELL_TILE_MASK = 0x7F;            // tile within its section
inline constexpr u32 CELL_SECTION_MASK = 0xF80;        // section x 128
inline constexpr u32 CELL_SECTION_SHIFT = 7;
inline constexpr u32 CELL_PAGE_MASK = 0xFFF;           // the page: section x 128 + tile
inline constexpr u32 CELL_SEA_SECTION = 0x100;         // section 2: open sea, the sea picture
inline constexpr u32 CELL_LAND_SECTION = 0x200;        // section 4: plain land
inline constexpr u32 CELL_PALETTE_MASK = 0xF000;       // map palette slot 128 + n
inline constexpr u32 CELL_PALETTE_SHIFT = 12;
inline constexpr u32 CELL_LAND = 0x00010000;           // a boat cannot enter
inline constexpr u32 CELL_ID_MASK = 0x00FE0000;        // town, island or coast edge code
inline constexpr u32 CELL_ID_SHIFT = 17;
inline constexpr u32 CELL_COAST_SIDE = 0x01000000;     // which side of a coast-line cell is land
inline constexpr u32 CELL_KIND_MASK = 0x1E000000;
inline constexpr u32 CELL_TRANSPARENT = 0x20000000;    // byte 0xFF of the tile shows the sea
inline constexpr u32 CELL_COAST = 0x40000000;          // coast-line cell
inline constexpr u32 CELL_EXPLORED = 0x80000000u;

// Cell kinds, as the masked value.
typedef u32 CellKind;
inline constexpr u32 CELL_KIND_NONE = 0x00000000;
inline constexpr u32 CELL_KIND_ISLAND = 0x02000000;       // id: island number
inline constexpr u32 CELL_KIND_WATER = 0x04000000;
inline constexpr u32 CELL_KIND_TOWN_WATER = 0x06000000;   // a harbour or a site's water; id: town
inline constexpr u32 CELL_KIND_DRYDOCK = 0x0A000000;      // building slot 0; id: town
inline constexpr u32 CELL_KIND_LIGHTHOUSE = 0x0C000000;   // building slot 1
inline constexpr u32 CELL_KIND_FORTRESS = 0x0E000000;     // building slot 2, also the anchor mark
inline constexpr u32 CELL_KIND_GROUND5 = 0x12000000;      // other town ground, occupancy class 5
inline constexpr u32 CELL_KIND_GROUND6 = 0x14000000;      // other town ground, occupancy class 6
inline constexpr u32 CELL_KIND_HOUSE = 0x1E000000;        // building slot 3

inline u32 Cell_Kind(MapCell v) { return v & CELL_KIND_MASK; }
inline u32 Cell_Id(MapCell v) { return (v & CELL_ID_MASK) >> CELL_ID_SHIFT; }
inline u32 Cell_Section(MapCell v) { return (v & CELL_SECTION_MASK) >> CELL_SECTION_SHIFT; }
inline MapCell Cell_WithId(MapCell v, u32 id)
{
    return (v & ~CELL_ID_MASK) | ((id << CELL_ID_SHIFT) & CELL_ID_MASK);
}
inline MapCell Cell_WithKind(MapCell v, u32 kind) { return (v & ~CELL_KIND_MASK) | kind; }

enum : i32 {
    WORLD_CELL_PIXELS = 32,
    WORLD_MIN_CELLS = 23,       // the scroll limits need this many cells each way
    WORLD_MAX_CELLS = 1024,
    WORLD_ISLANDS = 256,
    WORLD_ANCHOR_FIRST = 256,   // island table record of town 0's anchor point
    WORLD_ISLAND_TABLE = 288,
    WORLD_WATER_ZONES = 15,
    WORLD_ISLAND_RECORD_BYTES = 27,
    WORLD_TOWN_RECORD_BYTES = 25,
    WORLD_WATER_ZONE_BYTES = 60,
    WORLD_HARBOUR_BYTES = 16,
    WORLD_PATH_SIZE = 256,
};

// A map file value out of range (detail: the file); the value is clamped
// or replaced and loading goes on.
enum : u32 { ERR_WORLD_DATA = 0x10000011 };

struct MapFileHeader {
    i32 width, height;   // cells
    u8 unread1[8];
    i32 bank;            // section "BANK%02i" of CRK\BANKS.CRK
    u8 unread2[28];
};
static_assert(sizeof(MapFileHeader) == 48);

// An island point (records 0-255) or a town anchor point (256-287), in
// cells as read and in pixels once the map is loaded.
struct IslandRecord {
    i32 x, y;
};
static_assert(sizeof(IslandRecord) == 8);

// Bounds (cells) of a zone where whales and dolphins appear.
struct WaterZone {
    i32 used;   // 1 used
    i32 x1, x2, y1, y2;
};
static_assert(sizeof(WaterZone) == 20);

// The cells of the current map, row by row; null while no map is loaded.
extern MapCell* MapGrid;
extern i32 MapWidth;    // cells
extern i32 MapHeight;
extern i32 MapPixelWidth;
extern i32 MapPixelHeight;
// Row y starts at cell index MapRowTable[y]; null while no map is loaded.
extern i32* MapRowTable;
extern MapFileHeader MapHeader;
extern IslandRecord IslandTable[WORLD_ISLAND_TABLE];
extern i32 IslandCount;   // records read from the .ISL file
extern WaterZone WaterZones[WORLD_WATER_ZONES];
// The map bank's name (the banks file's FILE value placed in the program's
// directory); the mission start takes its bare name (World_BankName).
extern char WorldBankPath[WORLD_PATH_SIZE];

// Coast walking: 1 after a diagonal step; the path-finder's walk bound.
extern i32 CoastLastDiagonal;
extern i32 CoastWalkLimit;

// The map paths of a mission as the mission start builds them: the mission
// directory's MISnnCCC.prm and its old map vISnnCCC.prm; with the map
// lookup on both are taken from PRM\MISSIONS\MISnn\CCC\ of the program's
// directory instead. 0 when a path does not fit.
int World_MissionMapPaths(i32 mission, i32 nation, char* mapPath, char* oldMapPath, u32 size);

// Loads a map with its companions (.ISL, .TOW, .WTR) and the old map; 1 when
// a grid was loaded. Reads CurrentMission, PlayerNation, LoadSlot and
// MapInMissionDir.
int World_Load(const char* mapPath, const char* oldMapPath);
// What a saved game of the mission must match, read without loading the
// map: the .prm header's size in cells and the .TOW's town count (at most
// TOWN_SLOTS). 0 when the map cannot be read; nothing is reported.
int World_MissionMapFacts(i32 mission, i32 nation, i32* width, i32* height, i32* towns);
// Frees the old map and its fog data, then the grid; every size becomes 0.
void World_Free();
// The bank name without directory and extension ("DEFAULT" without a map).
void World_BankName(char* out, u32 size);
// FILE of section BANK%02i of "CRK\BANKS.CRK" without directory and
// extension ("DEFAULT" when absent or refused).
void World_ReadBankName(i32 bank, char* out, u32 size);

void World_BuildRowTable();
// The cell at (x, y), or null off the map.
MapCell* World_CellAt(i32 x, i32 y);
// One cell in direction dir (0 up-left, clockwise to 7 left); no wrap.
void World_StepDir(i32* x, i32* y, i32 dir);
// Index of the neighbour in direction dir, wrapping at the edges.
i32 World_NeighbourIndex(i32 x, i32 y, i32 dir);
// A point off the current map's pixels taken to its nearest edge; 1 when it
// was moved, 0 when it lay on the map or no map is loaded.
i32 World_ClampOntoMap(i32* x, i32* y);
// Brings a pixel position into the map (left as it is without a map).
void World_WrapPixel(i32* x, i32* y);
void World_ScreenToWorld(i32* x, i32* y, i32 sx, i32 sy);
// The map pixel under the cursor (not wrapped) and its cell (0 off the map).
MapCell World_CellUnderMouse(i32* x, i32* y);
void World_ToCellCentre(i32* cx, i32* cy, i32* x, i32* y);
void World_PixelToCell(i32* cx, i32* cy, i32 x, i32 y);
i32 World_PixelToCellIndex(i32 x, i32 y);
void World_SnapToCellCentre(float* pos);
// A forced-way point: bit 10 of the cell's visibility word, bit 11 = flag.
void World_SetVisFlags(i32 x, i32 y, i32 flag);

// Coast lines.
i32 World_CoastStep(i32* x, i32* y, i32 reverse);
i32 World_CoastWalkTo(i32* x, i32* y, i32 forward, u32 wantedMask);
i32 World_CoastNormal(const float* pos, float* normal);
void World_MeasureCoast();
void World_FlagBorderCoast();

// First map pass (sea and land cells) and second (the fog of war on top).
void World_DrawCells();
void World_DrawFog();
// Centres the view on map pixel (x, y); following stops unless it is the
// followed boat's own position.
void World_CenterView(i32 x, i32 y);
