// The placement rules of the missions: what every mission keeps (boats on
// open water and apart, the view boat's free band, towns with a port and a
// lair, fortress grounds, everything reachable by sea) and what the default
// mission's demonstrations stand on (who sees whom at the start, who lies
// in the first view, who keeps clear of the way to SAN ALBARO).
#pragma once

#include <string>
#include <vector>

#include "tools/missionset.h"

// The rules a plan breaks, one line each ("rule: detail"); empty when it
// keeps them all. Mission 1 is held to the default mission's rules too.
std::vector<std::string> MissionRules_Faults(const MissionPlan& plan);

// Whether the sight disc of radius r (clamped to 0-29) covers the cell
// (dx, dy) from its centre, as the game walks its discs.
bool MissionRules_InSight(int r, int dx, int dy);
