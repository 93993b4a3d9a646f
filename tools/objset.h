// The objective files of a mission: the player's ".pl", the computer
// nations' ".IA" and the player's message file, the inverse of the
// objective loader and of the message-text reader.
#pragma once

#include <string>

#include "tools/iniwriter.h"
#include "tools/missionset.h"

// Values are "WORD,P1,P2,P3" without blanks; each objective has its
// ACTIVATION, REALIZATION and REWARD keys.
struct ObjSetObjective {
    std::string priority;
    std::string activation, realization, reward;
};

// The objective file text of objectives 0, 1, ... in order.
IniDocument ObjSet_Document(const std::vector<ObjSetObjective>& objectives);
// One message section: its activation, realization and failure texts
// (empty ones are not written).
struct ObjSetMessages {
    int objective;
    std::string activation, realization, failure;
};
// CR LF lines, ending with the [OBJ_64] marker.
std::string ObjSet_MessageText(const std::vector<ObjSetMessages>& sections);

// The files of a planned mission.
IniDocument ObjSet_PlayerFile(const MissionPlan& plan);
IniDocument ObjSet_RivalFile(const MissionPlan& plan);
IniDocument ObjSet_PirateFile(const MissionPlan& plan);
std::string ObjSet_Messages(const MissionPlan& plan);
// The town the player must reach: its drydock town, else its first town.
int ObjSet_HomeTown(const MissionPlan& plan);

bool ObjSet_Write(const std::string& root, const MissionPlan& plan);
