// The worlds and fleets of the missions past the first, laid out from the
// mission number: a 128 x 128 sea whose four quarters hold the player's
// home island (the drydock town facing south, a fortified town facing
// north, the fleet below the harbour), the rival's island ringed by its
// road, the merchants' diamond with its port, and the pirates' island with
// their lair. Sizes, places, names and fleets come from the number, so no
// two missions look alike; the training missions are the smaller ones.
#pragma once

#include <cstdint>

#include "tools/missionset.h"

// Fills the world, towns, boats, roads and scenarios of plan (its mission,
// nations and code set): the first layout of the number's sequence that
// keeps the placement rules, the same one for every nation.
void MissionWorld_Lay(MissionPlan* plan);
// The same from a sequence of its own: the campaign's missions lay one
// world per nation from their number and nation.
void MissionWorld_LaySeeded(MissionPlan* plan, uint32_t seed);
