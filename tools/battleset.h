// The boarding battle's terrains of the data set: DECKS (two grappled
// ships' decks joined by a bridge) and QUAY (a quay with houses over a
// ship's deck), each as a Hex, Zones and Way file in both terrain folders.
#pragma once

#include <string>
#include <vector>

#include "tools/terrainwriter.h"

enum : int {
    BATTLESET_ZONES = 12,          // zone 0 (none), 1-5 upper, 6 the bridge, 7-11 lower
    BATTLESET_UPPER_FIRST = 2, BATTLESET_UPPER_LAST = 16,
    BATTLESET_LOWER_FIRST = 21, BATTLESET_LOWER_LAST = 35,
    BATTLESET_DECK_LEFT = 8, BATTLESET_DECK_RIGHT = 71,
    BATTLESET_BRIDGE_LEFT = 38, BATTLESET_BRIDGE_RIGHT = 41,
};

// One code a cell: 0 blocked, 1 walkable, 2 crate, 3 barrel, 4 house,
// 31 jump point. quay: the upper half is a quay with houses.
std::vector<uint8_t> BattleSet_Codes(bool quay);
// One zone a cell for those codes (0 where blocked or decor).
std::vector<int> BattleSet_Zones(const std::vector<uint8_t>& codes);

bool BattleSet_Generate(const std::string& root);
