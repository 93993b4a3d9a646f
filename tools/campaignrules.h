// The campaign's own checks of a mission, read from the files it writes:
// every target of the goal's steps exists, the fleet reaches it by sea and
// it lies beyond the views a game opens on; the goal uses only kinds the
// game carries out; the clock runs 15 minutes or more; nothing is sent
// against the player in the first five minutes; the briefing names the
// targets and the time on its first page, and no two briefings open alike.
#pragma once

#include <string>
#include <vector>

#include "tools/campaignset.h"

// The rules a mission breaks, one line each ("rule: detail").
std::vector<std::string> CampaignRules_Faults(const CampaignMission& m);
// Briefings whose first page repeats another's, among those given.
std::vector<std::string> CampaignRules_RepeatedBriefings(const std::vector<const CampaignMission*>& missions);
// The same over the whole campaign.
std::vector<std::string> CampaignRules_BriefingFaults();
// The words of a book text's page (from 0), its lines joined by blanks.
std::string CampaignRules_PageWords(const std::string& book, int page);
