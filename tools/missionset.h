// The missions of the data set: for every (mission, nation) the menus can
// start, the mission file (.sno), its localised town names (.ENG) and,
// past mission 1, its own map set. Every mission comes from a plan (world,
// towns, boats, roads, scenarios) that the placement rules check before
// anything is written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/iniwriter.h"
#include "tools/worldset.h"

// The sides a mission's rows name; the writer turns them into the nation
// words of the folder (the rival is BLUE in the RED folder, else RED; the
// neutral the first of GREEN and YELLOW that is neither).
enum MissionSide : int { SIDE_PLAYER, SIDE_RIVAL, SIDE_MERCHANT, SIDE_PIRATE, SIDE_NEUTRAL };

typedef std::vector<std::pair<std::string, std::string>> MissionKeys;

struct MissionBoat {
    std::string name;
    MissionSide side;
    int type;                  // TN index
    int cx, cy;                // cell; the boat stands at its middle
    int scenario;              // -1: none (the player's boats guard where they lie)
    int men, cannons, balls;   // CTU_MEN, CTU_CANONS, CTU_CANBALLS
    MissionKeys keys;          // further keys in file order (BIGCHIEF, CTU_GOLD, ...)
};

// Building keys hold the file's digit, level + 1; 0 writes no key.
struct MissionTown {
    MissionSide owner;
    int drydock, lighthouse, fortress, house;
    int grille;
    MissionKeys stocks;        // CTU_ keys
};

struct MissionOrder {
    std::string kind;          // GOTO_POINT, WAIT, GOTO_TOWN, FOLLOW_ROAD
    std::vector<int> values;
};

struct MissionPlan {
    int mission;
    std::string code;          // the folder's nation code, "RED" .. "ORA"
    int player, rival, neutral;
    int minutes;               // the mission's clock
    // The frame the rival declares its war on the player and the pirates
    // set out after his flagship: 0 at war from the start, -1 never.
    int warFrame;
    WorldDescription world;
    bool lagoon;               // POINTS_TRANSFORMWATERINISLAND0 at lagoonPoint
    MapPoint lagoonPoint;
    int track;
    std::vector<MissionTown> towns;          // one per world town
    std::vector<MissionBoat> boats;          // file order
    std::vector<std::vector<MapPoint>> roads;    // points in pixels
    std::vector<std::vector<MissionOrder>> scenarios;
    IniDocument sections;      // ITEM, CHARACTER and ARMADA sections as written
    MissionKeys relations;     // aggression rows ("NATIONRED", ...) written in place of the usual ones
};

// BOATS_NUMBER of every mission: the rows a mission may have.
enum { MISSIONSET_BOAT_ROWS = 20 };
// The default mission's armada, named by the rival's objectives too.
inline constexpr char MISSIONSET_ARMADA_NAME[] = "Grey Squadron";
// The picture of the item aboard the default mission's view boat.
inline constexpr char MISSIONSET_VIEW_ITEM_STAMP[] = "W2XGLASS.TGA";

// The player and the rival at the start of a mission: at peace for good
// in the lessons that teach no fight, at war in the battle lesson, wary
// elsewhere (below the war point of every level: neither fires first),
// the war coming from the objectives once the first minutes are over (at
// war at once when the plan's war frame is 0).
enum { MISSIONSET_PEACE = 0, MISSIONSET_WARY = 100, MISSIONSET_AT_WAR = 200 };

// The training missions 21 to 24.
bool MissionSet_IsTraining(const MissionPlan& plan);
// Nation from's aggression toward nation to (1 to 10) as the mission file
// sets it at the start.
int MissionSet_Aggression(const MissionPlan& plan, int from, int to);

// The (mission, nation code) pairs written: mission 1 of the five colours,
// the training missions 21-24 for BLU and RED, and the open missions 31-35
// for the nations the custom-missions file lists.
std::vector<std::pair<int, std::string>> MissionSet_Written();

// The plan of a mission for a nation code. Mission 1 is the default
// mission over the default world; any other number gets a world of its own,
// laid out from the number, the same for each nation of that mission.
MissionPlan MissionSet_Plan(int mission, const std::string& code);
// Index in plan.boats of the view boat: the player's last row.
int MissionSet_ViewBoat(const MissionPlan& plan);
// The nation word of a side in the plan's folder.
std::string MissionSet_NationWord(const MissionPlan& plan, MissionSide side);

IniDocument MissionSet_MissionFileOf(const MissionPlan& plan);
IniDocument MissionSet_LocalNamesOf(const MissionPlan& plan);
// Mission 1's file for a nation word (RED, BLUE, GREEN, YELLOW, ORANGE).
IniDocument MissionSet_MissionFile(const std::string& colour);
IniDocument MissionSet_LocalNames();

// Every written mission; a plan that breaks a placement rule (MissionRules)
// is refused, nothing of it written and its faults on standard error.
bool MissionSet_Generate(const std::string& root);
