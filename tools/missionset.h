// The default mission 1 of every playable colour: the mission file (.sno)
// and its localised town names (.ENG), over the default world.
#pragma once

#include <string>

#include "tools/iniwriter.h"

// The mission file of colour (RED, BLU, GRE, YEL, ORA): the player against a
// rival (BLUE for RED, else RED), a port, a lair, merchants and a pirate.
IniDocument MissionSet_MissionFile(const std::string& colour);
IniDocument MissionSet_LocalNames();
bool MissionSet_Generate(const std::string& root);
