// The battle's hex grid: 80 columns by 38 rows of cells over the 1920 x 1200
// pixel battlefield, odd columns half a row lower. Its geometry, the
// terrain files that fill it (cells, zones, the zone routing table) and the
// nodes the path search walks.
#pragma once

#include "platform/systypes.h"

struct BattleSprite;

enum : i32 {
    HEX_COLUMNS = 80,
    HEX_ROWS = 38,
    HEX_CELLS = HEX_COLUMNS * HEX_ROWS,
    HEX_UPPER_CELLS = HEX_CELLS / 2,   // cells below this index lie in the upper half
    HEX_DIRECTIONS = 8,
    HEX_DECOR_SLOTS = 100,
    HEX_CODE_BLOCKED = 0,
    HEX_CODE_WALKABLE = 1,
    HEX_CODE_JUMP = 31,
    HEX_AROUND_MAX = 100,
    HEX_RADIUS_MAX = 80,   // no cell of the grid lies farther from another
};

enum : u32 { ERR_ABO_TERRAIN = 0x100000A0 };

enum HexDir : i32 { HEX_N, HEX_NE, HEX_E, HEX_SE, HEX_S, HEX_SW, HEX_W, HEX_NW };

struct HexDirection {
    i32 stepX, stepY;      // pixels per walking frame
    i32 spriteDirection;   // block of the six-direction animations
};
extern HexDirection HexDirections[HEX_DIRECTIONS];

struct HexCell {
    i32 column, row;
    i32 walkable;
    i32 occupant;            // fighter, -1 none
    BattleSprite* sprite;    // decor or occupant, null none
    i32 zone;
    i32 jumpPoint;           // active jump point, -1 none
    i32 neighbour[HEX_DIRECTIONS];
    i32 pathNode;            // -1 for cells no path enters
    i32 visitStamp;
};

struct BattleZone {
    i32 cellCount;
    i32 gangplank;   // -1 none
    u16* cells;
};

struct WayEntry {
    i32 next;       // the zone to enter next
    i32 distance;   // carried, not used
};

enum : u32 { PATH_COST_UNREACHED = 0x7FFFFFFF };
enum : u16 { PATH_LINK_NONE = 0xFFFF };

#pragma pack(push, 1)
struct PathNode {
    u32 parent;
    i32 cost;
    u8 closed;
    u32 cell;
    u16 next, previous;
};
#pragma pack(pop)
static_assert(sizeof(PathNode) == 17);

extern HexCell* HexCells;   // HEX_CELLS cells while a battle runs
extern BattleZone* BattleZones;
extern i32 ZoneCount, MaxZoneCells;
extern WayEntry* WayTable;
extern i32 WayN;
extern PathNode* PathNodes;
extern i32 PathNodeCount;
extern i32 VisitStamp;
extern i32 FightersAroundList[HEX_AROUND_MAX];

void AboHex_InitDirections();
// The zero-filled grid; 0 after a report.
i32 AboHex_AllocGrid();
void AboHex_FreeGrid();

void AboHex_CellToPixel(i32 column, i32 row, i32* x, i32* y);
void AboHex_PixelToCell(i32 x, i32 y, i32* column, i32* row);
// The cell one step in direction dir from (column, row); false when it lies
// outside the grid (the coordinates are still stepped).
bool AboHex_StepCoords(i32* column, i32* row, i32 dir);
i32 AboHex_CellIndex(i32 column, i32 row);   // -1 outside the grid
i32 AboHex_Step(i32 cell, i32 dir);           // -1 outside the grid
void AboHex_LinkNeighbours(i32 cell);
i32 AboHex_DirectionTo(i32 column0, i32 row0, i32 column1, i32 row1);
i32 AboHex_Distance(i32 a, i32 b);
// Living fighters on rings 1..radius around the cell, nearest ring first,
// into FightersAroundList; the count stored.
i32 AboHex_FightersAround(i32 column, i32 row, i32 radius);
i32 AboHex_IsFreeCell(i32 cell);
// A new visit stamp: cells stamped before count as not visited.
void AboHex_NewVisitStamp();
bool AboHex_Visited(i32 cell);
void AboHex_MarkVisited(i32 cell);

// Ring r around a cell as the battle walks it: from r steps north, r steps
// each SE, S, SW, NW, N, NE. visit(cell or -1 off the grid) returns false
// to stop; the walk then returns false.
template <class Visit>
bool AboHex_WalkRing(i32 column, i32 row, i32 radius, Visit visit)
{
    static const i32 sides[6] = {HEX_SE, HEX_S, HEX_SW, HEX_NW, HEX_N, HEX_NE};
    i32 c = column, r = row - radius;
    for (i32 side = 0; side < 6; ++side)
        for (i32 k = 0; k < radius; ++k) {
            if (!visit(AboHex_CellIndex(c, r)))
                return false;
            AboHex_StepCoords(&c, &r, sides[side]);
        }
    return true;
}

// The terrain files. Each refuses what does not fit the grid and leaves
// the battle without what it could not read (reported once).
void AboHex_LoadHexFile(const char* path);
void AboHex_LoadHexImage(const u8* data, u32 size);
void AboHex_LoadZones(const char* path);
void AboHex_LoadZonesImage(const u8* data, u32 size);
void AboHex_LoadWay(const char* path);
void AboHex_LoadWayImage(const u8* data, u32 size);
void AboHex_PlaceDecor(i32 code, i32 column, i32 row);
void AboHex_ClearDecor();
void AboHex_FreeDecor();
void AboHex_FreeZones();
void AboHex_FreeWay();
void AboHex_FreePathNodes();

// The ship band: BitMapBackground holds Draw_abo_h rows of 1920 pixels,
// row k showing world row Draw_abo_y + k; 0x7C1F shows the sea.
enum : i32 { ABO_WORLD_WIDTH = 1920, ABO_WORLD_HEIGHT = 1200 };
enum : u16 { ABO_SEA_KEY = 0x7C1F };
extern u16* BitMapBackground;
extern i32 Draw_abo_y, Draw_abo_h;

// The band from the upper picture at world row yHaut and the lower one at
// yBas (its sea pixels letting the upper show through). Pictures of any
// width give at most 1920 columns of their own rows; the rows are held to
// the world; without a lower picture, or with no rows left, there is no band.
void AboHex_BuildBackground(const u16* upper, i32 upperWidth, i32 upperHeight, i32 yHaut,
                            const u16* lower, i32 lowerWidth, i32 lowerHeight, i32 yBas);
void AboHex_FreeBackground();

// Gangplanks: up to five, each a sprite of list 0 over its cell; the list
// holds each gangplank cell's zone.
enum : i32 { GANGPLANKS_MAX = 5 };
extern i32 GangplankCount;
extern i32 GangplankZones[GANGPLANKS_MAX];
// A gangplank at world pixel (x, y); nothing off the world or past five.
void AboHex_AddGangplank(i32 x, i32 y);
void AboHex_FreeGangplanks();
