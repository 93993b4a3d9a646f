// Town buildings and their construction.
#pragma once

#include <cstddef>

#include "engine/psliste.h"

struct DisplayEntry;
#include "platform/systypes.h"

enum BuildingKind : i32 {
    BUILDING_DRYDOCK = 0,
    BUILDING_LIGHTHOUSE = 1,
    BUILDING_FORTRESS = 2,
    BUILDING_HOUSE = 3,
    BUILDING_KINDS = 4,
};

// What a building's display-entry word holds: 0 no sprite; the map load's
// mark for a fortress it found cells of; otherwise the plane-2 entry + 2.
enum : u32 { BUILDING_ENTRY_NONE = 0, BUILDING_ENTRY_FORTRESS_MARK = 1, BUILDING_ENTRY_BIAS = 2 };

// A building's pick id: the town in the low bits.
enum : u32 { BUILDING_ID_KIND = 0x20000 };

// Four per town, slot = kind. Saved raw with the town record.
struct BuildingRecord {
    SpritePos head;     // x, y in pixels, id town | 0x20000, fade word
    i32 kind;
    i32 workLeft;       // frames
    i32 state;          // 0 idle, 1 a boat in the drydock, 2 repair, 3 upgrade
    i32 workEffect;
    i32 repairLeft;
    i32 level;          // -1 none, 0 to 2
    i32 health;         // the house: its men
    i32 stat1, stat2;
    u32 displayEntry;   // BUILDING_ENTRY_*
    i32 town;
};
static_assert(sizeof(BuildingRecord) == 64, "saved games hold the building records raw");
static_assert(offsetof(BuildingRecord, displayEntry) == 56);

enum : i32 { BUILDING_LEVELS = 3, BUILDING_BALL_KINDS = 5, BUILDING_LEVEL_DEFAULT = 999 };

// The level tables of CRK\TOWNS.CRK, by level (ball kind for the damages).
struct BuildingLevelTables {
    i32 drydockHealth[BUILDING_LEVELS], drydockSwiftness[BUILDING_LEVELS];
    i32 drydockShipwrights[BUILDING_LEVELS], drydockDamage[BUILDING_BALL_KINDS];
    i32 lighthouseHealth[BUILDING_LEVELS], lighthouseStairs[BUILDING_LEVELS];
    i32 lighthouseRange[BUILDING_LEVELS], lighthouseDamage[BUILDING_BALL_KINDS];
    i32 houseMen[BUILDING_LEVELS], houseOfficers[BUILDING_LEVELS];
    i32 fortressHealth[BUILDING_LEVELS], fortressCannons[BUILDING_LEVELS];
    i32 fortressRange[BUILDING_LEVELS], fortressDamage[BUILDING_BALL_KINDS];
};
extern BuildingLevelTables BuildingLevels;

// The player's selected building: town -1 for none.
struct BuildingSelectionRecord {
    i32 town;
    i32 kind;
};
extern BuildingSelectionRecord BuildingSelection;

// The health bar of the selected building, each composed frame.
void Building_DrawSelectedHealthBar();
void Town_LoadConstructionAnims();
void Town_FreeConstructionAnims();
// The player's building selection: from a map cell, from a click on a
// building sprite, and dropped.
void Building_SelectFromCell(u32 cell);
void Building_OnClick();
void Building_Deselect();

// The building animations and the building cells of every map town; their
// release (sea-game enter and leave).
void Building_LoadAnims();
void Building_FreeAnims();
// The building cells of an ordinary town: the footprint (10 x 8 cells for
// kinds 0 and 8, 8 x 10 for 4 and 12) house ground, then the drydock and
// lighthouse cells by orientation; only the cell-kind bits change.
void Building_MarkCells(i32 town);
// The health bar painted into the selection picture: rows up from row 57
// in columns 3 to 6, green above half health, yellow above a quarter, else
// red; only inside the picture.
void Building_PaintBar(u16* picture, i32 width, i32 height, i32 health, i32 max);
// The sprites of a town's four buildings, and their removal.
void Building_CreateTownSprites(i32 town);
void Building_RemoveTownSprites(i32 town);
// One building's sprite (its position first, sprite or not), and its removal.
void Building_CreateSprite(i32 town, i32 kind);
void Building_RemoveSprite(BuildingRecord* building);
// The plane-2 entry of the building's sprite, or null.
DisplayEntry* Building_Entry(const BuildingRecord* building);

// Level accessors: 0 for level -1, -1 for a level outside -1 .. 2.
i32 Building_LighthouseRange(i32 level);   // cells of fog lit, 0 to 29
i32 Building_LighthouseStairs(i32 level);
i32 Building_DrydockSwiftness(i32 level);
i32 Building_DrydockShipwrights(i32 level);
i32 Building_HouseOfficers(i32 level);
i32 Building_FortressRange(i32 level);
// Health, stats and officers from the tables for the building's level.
void Building_UpdateStats(BuildingRecord* building);
i32 Building_NeedsRepair(const BuildingRecord* building);
i32 Building_IsBadlyDamaged(const BuildingRecord* building);
// After a hit: the dashboard, the damaged look, destruction, hostile acts.
void Building_Damage(BuildingRecord* building, i32 maxHealth, i32 oldHealth, i32 attacker);
void Building_FinishUpgrade(BuildingRecord* building);
i32 Building_RepairWork(const BuildingRecord* building);
i32 Building_UpgradeWork(const BuildingRecord* building);

// The level tables of CRK\TOWNS.CRK and the map towns' buildings (mission start).
void Building_LoadLevels();
// The work sites emptied (new mission and mission end).
void Construction_ClearSlots();

// A cannonball of that kind, fired by that nation, struck the building.
void Building_HitFortress(i32 town, i32 kind, i32 nation);
void Building_HitDrydock(i32 town, i32 kind, i32 nation);
void Building_HitLighthouse(i32 town, i32 kind, i32 nation);
// The cannons of a fortress of that level (0 for -1).
i32 Building_FortressCannons(i32 level);
// 1 and the centre of the building's shown sprite in world pixels; 0 for a
// building without a sprite.
i32 Building_SpriteCentre(const BuildingRecord* building, float* x, float* y);
// The governor's house garrison of that level (0 for -1).
i32 Building_HouseMen(i32 level);
// The full health of a building of that kind and level for the nation (0
// for level -1).
i32 Building_MaxHealth(i32 kind, i32 level, i32 nation);
// Ticks a drydock of that level (-1: none) takes to build the type.
i32 Building_ShipBuildTime(i32 type, i32 drydockLevel);
void Building_StartRepair(BuildingRecord* building);
void Building_StartUpgrade(BuildingRecord* building);

// The construction word and the 128 work slots of 12 bytes as a saved game
// keeps them (1540 bytes); a set work-site reference is kept as 1.
void Construction_PackSlots(u8* out);
void Construction_UnpackSlots(const u8* in);
