// Town buildings and their construction.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum BuildingKind : i32 {
    BUILDING_DRYDOCK = 0,
    BUILDING_LIGHTHOUSE = 1,
    BUILDING_FORTRESS = 2,
    BUILDING_HOUSE = 3,
    BUILDING_KINDS = 4,
};

// Four per town, slot = kind. The towns' loader completes and size-checks
// the record for the saved games.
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
    // The sprite's display entry, saved raw; the map load writes 1 into the
    // fortress's as the mark on which its sprite is created.
    u32 displayEntry;
    i32 town;
};

// The health bar of the selected building, each composed frame.
void Building_DrawSelectedHealthBar();
void Town_LoadConstructionAnims();
void Town_FreeConstructionAnims();
// The player's building selection: from a map cell, from a click on a
// building sprite, and dropped.
void Building_SelectFromCell(u32 cell);
void Building_OnClick();
void Building_Deselect();
