// The objective files of a mission: the player's ".pl", the computer
// nations' ".IA" and the player's message file, the inverse of the
// objective loader and of the message-text reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// What a mission asks of the player, as its files and its briefing tell it.
enum ObjSetGoalKind {
    GOAL_REACH_TOWN,     // a boat moored at the town
    GOAL_CARRY_TO_TOWN,  // ... carrying the item
    GOAL_UPGRADE,        // the town's drydock raised to level 1
    GOAL_SINK_ARMADA,    // the rival's squadron, once sailed in, destroyed
    GOAL_CAPTURE_BOAT,   // the rival's boat taken
};
struct ObjSetGoal {
    ObjSetGoalKind kind;
    int town;            // index in plan.towns, or -1
    int boat;            // index in plan.boats, or -1: any boat
    std::string item;    // the item to bring, or ""
    int minutes;         // the time allowed
    int from = -1;       // the town where the item waits to be fetched, or -1: aboard
};

// 60 ms frames: the time-out's count for a number of minutes.
enum { OBJSET_FRAMES_PER_MINUTE = 1000 };
// The first minutes belong to the player: no computer boat is sent against
// his boats or towns before this frame, when the missions past the
// trainings declare the rival's war (and the pirates set out).
enum { OBJSET_GRACE_FRAMES = 5 * OBJSET_FRAMES_PER_MINUTE };
// The rival's aggression toward the player once its war is declared.
enum { OBJSET_WAR_AGGRESSION = MISSIONSET_AT_WAR };

ObjSetGoal ObjSet_GoalOf(const MissionPlan& plan);
// Bringing a boat into the player's drydock town.
ObjSetGoal ObjSet_HomeGoal(const MissionPlan& plan);
// The goal in one sentence ("Fetch the Sea Chart from PORT AUBRAC and
// carry it into the harbour of CORBIERE, and moor there.") and the time
// allowed ("about 20 minutes").
std::string ObjSet_GoalSentence(const MissionPlan& plan, const ObjSetGoal& goal);
std::string ObjSet_TimeAllowed(int minutes);
// The text's words in lines of at most width characters (a longer word
// stands alone on its line).
std::vector<std::string> ObjSet_WrapWords(const std::string& text, size_t width);

// The files of a planned mission. The player's file takes the mission's
// own goal and time, or those a test gives (its time-out in frames).
IniDocument ObjSet_PlayerFile(const MissionPlan& plan);
IniDocument ObjSet_PlayerFileWith(const MissionPlan& plan, const ObjSetGoal& goal, int timeOutFrames);
IniDocument ObjSet_RivalFile(const MissionPlan& plan);
IniDocument ObjSet_PirateFile(const MissionPlan& plan);
// The pirates' file: at war with the player and hunting the flagship from
// that frame on (a test's own, for an earlier hunt than the data's).
IniDocument ObjSet_PirateFileWith(const MissionPlan& plan, int huntFrame);
std::string ObjSet_Messages(const MissionPlan& plan);
std::string ObjSet_MessagesWith(const MissionPlan& plan, const ObjSetGoal& goal);
// The town the player must reach: its drydock town, else its first town.
int ObjSet_HomeTown(const MissionPlan& plan);
// Whether the mission's rival declares war on the player at its plan's war
// frame (every mission past the trainings, once the first minutes are
// over), and the message that says so.
bool ObjSet_DeclaresWar(const MissionPlan& plan);
std::string ObjSet_WarMessage(const MissionPlan& plan);
// Where the rival's squadron sails, as its message tells it ("" when the
// mission has none).
std::string ObjSet_SquadronWhereabouts(const MissionPlan& plan);

bool ObjSet_Write(const std::string& root, const MissionPlan& plan);
