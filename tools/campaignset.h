// The campaign past its first mission: missions 2 to the last of each of
// the four campaign nations (BLUE and RED to 12, YELLOW and ORANGE to 8).
// Each mission is a game of its own, laid out from its number and nation:
// its world, fleets and towns, the goal the player's file asks for in
// steps, the side tasks and their rewards, what the computer nations do
// once the first five minutes are over, its briefing, and the plan a
// scripted player follows to win it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/missionset.h"
#include "tools/objset.h"

// The last campaign mission of a nation code ("BLU" 12, "RED" 12, "YEL"
// 8, "ORA" 8; 0 for a nation the campaign does not offer).
int CampaignSet_LastMission(const std::string& code);
// Whether (mission, code) is one of the campaign's missions 2 .. last.
bool CampaignSet_Is(int mission, const std::string& code);
// Those missions, nation by nation in the campaign page's order.
std::vector<std::pair<int, std::string>> CampaignSet_Written();

// What a scripted player does at one step of a mission's plan.
enum CampaignVerb {
    CAMPAIGN_SAIL,      // select the boat, click the town, moor there
    CAMPAIGN_BOARD,     // select the boat, click the target once (fight) and again (board), win the battle
    CAMPAIGN_ASSAULT,   // sail the boat into the town's harbour: mooring there assaults it
    CAMPAIGN_UPGRADE,   // the boat moored at the town: the buildings page, pay for the building
    CAMPAIGN_WAIT,      // wait until the convoy has moored at the town
};
struct CampaignAction {
    CampaignVerb verb;
    std::string boat;     // the player's boat to select, as the game names it; "" for a wait
    std::string target;   // the town, boat or squadron it goes for
    std::string detail;   // the building to pay for and how often, CAMPAIGNSET_WITH_FLEET for an assault by
                          // the whole fleet, "" otherwise
};
// The detail of an assault the whole fleet sails in for: each ship that
// moors in the harbour joins the assault the first one opened.
inline const char* const CAMPAIGNSET_WITH_FLEET = "WITH THE FLEET";
// "Select DAUNTLESS, click PORTO BRAVO and moor there." and the like.
std::string CampaignSet_ActionText(const CampaignAction& action);

// One objective with its messages (the player's file only has texts).
struct CampaignObjective {
    ObjSetObjective objective;
    std::string activation, realization, failure;
};
struct CampaignComputerFile {
    int nation;   // 1 .. 7
    std::vector<CampaignObjective> objectives;
};

struct CampaignMission {
    MissionPlan plan;
    int minutes;                              // the clock
    std::string goal;                         // the goal in a sentence, naming its targets
    std::vector<std::string> targets;         // the names the goal's steps go for
    std::vector<CampaignObjective> player;    // the goal's steps, side tasks, the calm's end, the clock last
    std::vector<CampaignComputerFile> computers;
    std::vector<CampaignAction> script;       // what a player does to win, in order
    std::string briefing;                     // the book text
    std::string computersDo;                  // what the computer nations do and when
    std::string fleet;                        // what the player starts with, in a sentence
};

// The mission, laid out once and kept.
const CampaignMission& CampaignSet_Mission(int mission, const std::string& code);
// A mission of the campaign laid out afresh, without the checks: the
// ground the rules' tests break.
CampaignMission CampaignSet_Compose(int mission, const std::string& code, int attempt);

std::string CampaignSet_Messages(const CampaignMission& m);
bool CampaignSet_WriteObjectives(const std::string& root, const CampaignMission& m);

// The frames before which nothing is sent against the player.
enum { CAMPAIGNSET_CALM_FRAMES = 5 * OBJSET_FRAMES_PER_MINUTE };
