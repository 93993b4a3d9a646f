// Towns: the town table and the owners' lists, capacities, capture, first
// visits, the fog round the player's towns, harbour points, short names,
// the flag and trading-post sprites and the periodic production of goods.
#pragma once

#include <cstddef>

#include "campaign/building.h"
#include "engine/psliste.h"
#include "engine/util.h"
#include "platform/systypes.h"

enum : i32 {
    TOWN_SLOTS = 32,
    TOWN_NAME_SIZE = 15,
    TOWN_LOCAL_NAME_SIZE = 30,
    TOWN_SHORT_NAME_SIZE = 5,
    TOWN_STOCKS = 11,
    TOWN_GUNS = 48,
    TOWN_OWNERS = 11,          // nations 0 to 10
    TOWN_CAPACITY_GOODS = 10,  // goods 1 to 10
    TOWN_FLAG_PLANE = 2,
    TOWN_DEFAULT_SIGHT = 7,    // cells lit round a town without a lighthouse
};

// Site kinds: ordinary towns by orientation (kind / 4), the merchant port and
// the lair. Kinds 16 and above have no buildings.
enum TownKind : u8 {
    TOWN_KIND_NORTH = 0,
    TOWN_KIND_EAST = 4,
    TOWN_KIND_SOUTH = 8,
    TOWN_KIND_WEST = 12,
    TOWN_KIND_SITES = 16,
    TOWN_KIND_PORT = 20,
    TOWN_KIND_LAIR = 24,
};

// Saved raw. The first 25 bytes (x to name) are the map's .TOW record;
// the mission file sets the rest.
struct TownRecord {
    i32 x, y;                       // cell of the footprint corner
    u8 island;
    u8 kind;                        // TownKind
    char name[TOWN_NAME_SIZE];
    char localName[TOWN_LOCAL_NAME_SIZE];
    char shortName[TOWN_SHORT_NAME_SIZE];
    u8 owner;
    i32 next, prev;                 // the owner's list, -1 ends
    i32 aboType;
    u8 orientation;                 // 0 to 3, 20 port, 24 lair
    i32 index;
    i32 nameWidth;
    i32 marketIndex;
    BuildingRecord buildings[BUILDING_KINDS];
    SpritePos postPos;              // trading post
    u32 postEntry;                  // plane-2 entry + 1, 0 none
    SpritePos flagPos;
    u32 flagEntry;                  // plane-2 entry + 1, 0 none
    i32 stock[TOWN_STOCKS];         // by goods code
    u32 itemHead, characterHead;    // record + 1, 0 none
    i32 grille;
    i32 notKnown;
    i32 harbourX, harbourY, harbourW, harbourH;   // cells
    i32 drydockBoat;
    i32 stageLength;
    u8 buildStage;
    i32 fortReload;
    i32 gunReady[TOWN_GUNS];
};
static_assert(offsetof(TownRecord, localName) == 25, "the map's town record heads the record");
static_assert(offsetof(TownRecord, buildings) == 92);
static_assert(sizeof(TownRecord) == 680, "saved games hold the town records raw");

// The saved-game file writes the fields one after another without padding
// into a 703-byte record.
enum : u32 { TOWN_SAVED_BYTES = 703 };
inline constexpr size_t TownSerialisedBytes =
    sizeof(TownRecord::x) + sizeof(TownRecord::y) + sizeof(TownRecord::island) +
    sizeof(TownRecord::kind) + sizeof(TownRecord::name) + sizeof(TownRecord::localName) +
    sizeof(TownRecord::shortName) + sizeof(TownRecord::owner) + sizeof(TownRecord::next) +
    sizeof(TownRecord::prev) + sizeof(TownRecord::aboType) + sizeof(TownRecord::orientation) +
    sizeof(TownRecord::index) + sizeof(TownRecord::nameWidth) +
    sizeof(TownRecord::marketIndex) + sizeof(TownRecord::buildings) +
    sizeof(TownRecord::postPos) + sizeof(TownRecord::postEntry) + sizeof(TownRecord::flagPos) +
    sizeof(TownRecord::flagEntry) + sizeof(TownRecord::stock) + sizeof(TownRecord::itemHead) +
    sizeof(TownRecord::characterHead) + sizeof(TownRecord::grille) +
    sizeof(TownRecord::notKnown) + 4 * sizeof(TownRecord::harbourX) +
    sizeof(TownRecord::drydockBoat) + sizeof(TownRecord::stageLength) +
    sizeof(TownRecord::buildStage) + sizeof(TownRecord::fortReload) +
    sizeof(TownRecord::gunReady);
static_assert(TownSerialisedBytes <= TOWN_SAVED_BYTES, "a town fits its saved record");

extern TownRecord TownTable[TOWN_SLOTS];
// Towns of the current map (its .TOW file), at most TOWN_SLOTS.
extern i32 MapTownCount;
// Heads of the owners' town lists (-1 empty), by nation 0 to 10.
extern i32 TownOwnerHead[TOWN_OWNERS];
// Bit t: the player has visited town t.
extern u32 VisitedTowns;
// From CRK\TOWNS.CRK, by goods code - 1: owners 0 to 5, and 6 to 10.
extern i32 MAXCTUTOWN[TOWN_CAPACITY_GOODS];
extern i32 MAXCTUREPAIRE[TOWN_CAPACITY_GOODS];

// The towns' production (the price file's PRODUCTION_VILLE).
struct TownProductionSettings {
    i32 period;                   // ticks of the counter between two harvests
    i32 minGeneral, maxGeneral;   // goods 1 to 3
    i32 minFret, maxFret;         // goods 4 to 9
};
extern TownProductionSettings TownProduction;
extern u32 TownProductionCounter;

// 1 for a town of the current map's table.
i32 Town_IsMapTown(i32 town);

// Mission start, before a save or the map: every record of the table
// emptied but for its gold, so that no town of the last mission outlives it.
void Town_ResetAll();
// Mission start, before the map: counts, visits, owners' lists and the
// two capacity tables.
void Town_LoadCapacities();
// Puts the town at the head of the owner's list (outside the map's towns or
// the nations: nothing).
void Town_LinkToOwner(i32 town, i32 owner);
void Town_UnlinkFromOwner(i32 town);
// The flag argument (always 2) has no effect.
void Town_SetOwnerAndLevels(i32 town, i32 nation, i32 flag, i32 drydock, i32 lighthouse,
                            i32 house, i32 fortress);
void Town_CapStocks(i32 town);
void Town_Capture(i32 town, i32 nation);
void Town_OnFirstVisit(i32 boat, i32 town);
void Town_RevealArea(i32 town);
void Town_CoverArea(i32 town);

// -1 for a merchant port, the men of a lair, else the governor's house men.
i32 Town_Garrison(i32 town);
u32 Town_BuildingValue(i32 town);
i32 Town_WeakestOfNation(i32 nation);
i32 Town_IsLair(i32 town);

// Pixel points.
i32 Town_IsHarbourCellFree(i32 x, i32 y);
i32 Town_IsFreeWaterAt(i32 x, i32 y);
void Town_FindFreeHarbourCell(i32 town, i32* x, i32* y);
void Town_RandomHarbourPoint(i32 town, i32* x, i32* y);
void Town_DockPoint(i32 town, i32* x, i32* y);
// 1 and the town's centre in pixels; 0 outside the map's towns.
i32 Town_CentrePixel(i32 town, i32* x, i32* y);
// The nearest town of the nation or of the merchants, -1 when none.
i32 Town_NearestOfNationOrMerchant(Vector2 point, i32 nation);

// Short names of the map's towns, after the map load; one name's.
void Town_MakeShortNames();
void Town_MakeShortName(const char* name, char out[TOWN_SHORT_NAME_SIZE]);

// Sea-game enter and leave, and each sea-game frame.
void Town_LoadFlagSprites();
void Town_FreeFlagSprites();
void Town_AnimateFlags();
void Town_UpdateBuildingWork();
void Town_ProductionTick();
void Town_TaxSpending(i32 town, i32 amount);

// The town's orientation byte: 0 to 3 by its site, 20 a merchant port, 24 a lair.
i32 Town_Orientation(i32 town);

// The cell of the town's lighthouse.
void Town_LighthouseCell(i32 town, i32* cx, i32* cy);

// The first mission town whose name equals the text over 14 characters,
// ignoring case; -1 for none, ANY or ALL.
i32 Town_FindByName(const char* name);
// The saved-game form of one record: TOWN_SAVED_BYTES bytes, the buildings
// raw inside.
void Town_PackRecord(const TownRecord* town, u8* out);
void Town_UnpackRecord(const u8* in, TownRecord* town);
