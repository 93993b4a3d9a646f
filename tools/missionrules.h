// The placement rules of the missions: what every mission keeps (boats on
// open water and apart, the view boat's free band, towns with a port and a
// lair, fortress grounds, everything reachable by sea) and what the default
// mission's demonstrations stand on (who sees whom at the start, who lies
// in the first view, who keeps clear of the way to SAN ALBARO).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/missionset.h"

// The rules a plan breaks, one line each ("rule: detail"); empty when it
// keeps them all. Mission 1 is held to the default mission's rules too.
std::vector<std::string> MissionRules_Faults(const MissionPlan& plan);

// The sea of a plan as the rules see it: its cells as written, the water
// the view boat reaches and the first cells of the two views a game opens
// on (centred on the view boat, and on boat 0 as the menus start it).
struct MissionSea {
    int width = 0, height = 0;
    std::vector<uint32_t> cells;
    std::vector<uint8_t> reach;
    MapPoint views[2] = {};
};
MissionSea MissionRules_Sea(const MissionPlan& plan);
bool MissionRules_Reaches(const MissionSea& sea, int cx, int cy);
bool MissionRules_OpenWater(const MissionSea& sea, int cx, int cy);
// A point of pixels inside either opening view.
bool MissionRules_InOpeningView(const MissionSea& sea, int px, int py);
// Where a boat lies at a town: an ordinary town's mooring by its drydock,
// the middle of a port's or lair's harbour.
MapPoint MissionRules_MooringCell(const WorldTown& town);

// Whether the sight disc of radius r (clamped to 0-29) covers the cell
// (dx, dy) from its centre, as the game walks its discs.
bool MissionRules_InSight(int r, int dx, int dy);
