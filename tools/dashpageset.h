// The pictures of the dashboard's town pages: the boat types' shipyard
// pictures, the repair and building pictures, the portraits aboard and the
// spy flags, all under "DATA\Board".
#pragma once

#include <string>

#include "tools/tgawriter.h"

enum : int {
    DASHPAGESET_BOAT_W = 78,       // boat, repair and building pictures
    DASHPAGESET_BOAT_H = 72,
    DASHPAGESET_PORTRAIT_W = 90,   // portraits and spy flags
    DASHPAGESET_PORTRAIT_H = 70,
};
// The colour key of the keyed pictures.
enum : uint16_t { DASHPAGESET_KEY = 0x7C1F };

// A building picture's colour by kind 0 to 3 (drydock, lighthouse, fortress,
// house); its level is drawn as that many bars, a damaged one is striped.
uint16_t DashPageSet_BuildingColour(int kind);
// "W2CS2N.TGA" and the like: kind 0 to 3, level + 1 (0 to 3), damaged.
std::string DashPageSet_BuildingName(int kind, int shownLevel, bool damaged);
TgaPicture DashPageSet_BuildingPicture(int kind, int shownLevel, bool damaged);

bool DashPageSet_Generate(const std::string& root);
