// The generated sea the benchmarks share: a 512 x 512 map of many islands
// (fixed layout, no draw), with its old chart and companions, written into
// a bench's directory and loaded with its occupancy map.
#pragma once

#include <string>
#include <vector>

enum : int { SEA_SCENE_CELLS = 512 };

// A headless program in a fresh bench directory (a temporary folder of that
// name), with the defaults set and error boxes silenced; gives the directory.
std::string SeaScene_StartHeadless(const char* name);

// The terrain banks and the map set "maps\MAP1" under root.
bool SeaScene_Write(const std::string& root);
// The map, its old chart and the occupancy map (the configuration read
// first); false when the map does not load.
bool SeaScene_Load(const std::string& root);
void SeaScene_Free();

// ---------------------------------------------------------------------------
// The boats on that sea: 64 of them, 32 of the player's nation (1) and 32 of
// nation 2 at peace with it, each looping a FREE behaviour of two GOTOPOINT
// orders between open sea near two opposite corners of one block, the
// block's rectangular island between them (two boats round each one).

#include "engine/util.h"
#include "sea/order.h"

enum : int { SEA_SCENE_BOATS = 64, SEA_SCENE_OTHER_NATION = 2 };

struct SeaSceneLeg {
    Vector2 from, to;
};

// The 64 legs, corner to opposite corner of each rectangular island's block.
std::vector<SeaSceneLeg> SeaScene_Legs();
// The boat types of the data set written under root and loaded (with their
// pictures when drawn is set, marked as used so the sprites load), the
// texts first; the boat table emptied. The configuration is read first.
bool SeaScene_LoadBoatTypes(const std::string& root, bool drawn);
// An order to sail to p, until there.
BoatOrder SeaScene_GotoPoint(Vector2 p);
// The boats on their legs, looping; false when a leg is not open sea or the
// table is full.
bool SeaScene_PlaceBoats();
// One tick of the boats' world: the frame counted, the wind, every boat's
// orders, sails, motion, cells and fog.
void SeaScene_TickBoats();
i32 SeaScene_BoatsMoving();
void SeaScene_FreeBoatTypes();
