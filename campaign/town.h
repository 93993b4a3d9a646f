// Towns.
#pragma once

#include "campaign/building.h"
#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 {
    TOWN_SLOTS = 32,
    TOWN_NAME_SIZE = 15,
    TOWN_LOCAL_NAME_SIZE = 30,
    TOWN_SHORT_NAME_SIZE = 5,
    TOWN_STOCKS = 11,
    TOWN_GUNS = 48,
};

// Site kinds: ordinary towns by orientation (kind / 4), the merchant port and
// the lair.
enum TownKind : u8 {
    TOWN_KIND_NORTH = 0,
    TOWN_KIND_EAST = 4,
    TOWN_KIND_SOUTH = 8,
    TOWN_KIND_WEST = 12,
    TOWN_KIND_PORT = 20,
    TOWN_KIND_LAIR = 24,
};

// The fields the map's .TOW file holds come first (x to name). The towns'
// loader completes and size-checks the record for the saved games.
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
    u32 postEntry;
    SpritePos flagPos;
    u32 flagEntry;
    i32 stock[TOWN_STOCKS];         // by goods code
    i32 itemHead, characterHead;
    i32 grille;
    i32 notKnown;
    i32 harbourX, harbourY, harbourW, harbourH;   // cells
    i32 drydockBoat;
    i32 stageLength;
    u8 buildStage;
    i32 fortReload;
    i32 gunReady[TOWN_GUNS];
};

extern TownRecord TownTable[TOWN_SLOTS];
// Towns of the current map (its .TOW file), at most TOWN_SLOTS.
extern i32 MapTownCount;

// Short names of the map's towns, after the map load.
void Town_MakeShortNames();
// The town flags, each sea-game frame.
void Town_AnimateFlags();
void Town_LoadFlagSprites();
void Town_FreeFlagSprites();
void Town_UpdateBuildingWork();
void Town_ProductionTick();
i32 Town_CentrePixel(i32 town, i32* x, i32* y);
// A point of the town's harbour, in pixels.
void Town_RandomHarbourPoint(i32 town, i32* x, i32* y);

// The town's orientation byte: 0 to 3 by its site, 20 a merchant port, 24 a lair.
i32 Town_Orientation(i32 town);

// Heads of the owners' town lists (-1 empty), by nation 0 to 10.
extern i32 TownOwnerHead[11];
// Puts the town at the head of the owner's list (outside the map's towns or
// the nations: nothing).
void Town_LinkToOwner(i32 town, i32 owner);
