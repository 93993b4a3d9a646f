// The boat table: every ship on the sea is one of 64 slots, on the all-boats
// list and on its nation's list.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { BOAT_SLOTS = 64, BOAT_NATIONS = 10, BOAT_FREE_TYPE = 255, BOAT_NAME_SIZE = 15 };
enum : i32 { GOODS_MEN = 1, GOODS_COUNT = 11 };

// Not yet the whole record: only the fields the display layers read, in
// the record's order. The boat table completes it, packs it and fixes its
// size for the saved games.
struct BoatRecord {
    SpritePos head;           // x, y, id (slot | 0x10000), serial, fade word
    i32 next, prev;           // all-boats list; next is also the free-list link
    char name[BOAT_NAME_SIZE];
    char shortLabel[5];
    u8 type;                  // BOAT_FREE_TYPE: a free slot
    u8 nation;
    i32 stock[GOODS_COUNT];   // by goods code; GOODS_MEN is the crew
    // Both 1 for computer boats; the second lets one of the player's boats
    // engage on its own (the 'H' key flips it) and shows in its label.
    u32 autoFight[2];
    i32 nextOfNation;         // the nation's list
    u8 heading;               // 0 north, clockwise in 16 steps
    u32 sightingMask;         // bit n: nation n sees the boat
    i32 sightingCount;
    i32 shown;                // 1 while the player's nation sees a foreign boat
};

extern BoatRecord BoatTable[BOAT_SLOTS];
// Index 0: the all-boats list, newest first; 1 to 10: each nation's list.
extern i32 BoatListHead[BOAT_NATIONS + 1];
void Boattab_UpdateAll();
i32 Boat_ComputeDamageState(i32 slot);
void BoatSprite_CreateAll();
void BoatSprite_RemoveAll();
