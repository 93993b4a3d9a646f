/*
 * Prints every mission that CampaignSet_Written lists: its code, number, minutes, goal and what
 * the computers do, then its script actions and side objectives; it checks nothing.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tools/campaignset.h"
TEST(ZzDump, Missions)
{
    for (const auto& [mission, code] : CampaignSet_Written()) {
        const CampaignMission& m = CampaignSet_Mission(mission, code);
        std::printf("%s %d | %d min | %s | %s\n", code.c_str(), mission, m.minutes, m.goal.c_str(), m.computersDo.c_str());
        for (const CampaignAction& a : m.script)
            std::printf("    - %s\n", CampaignSet_ActionText(a).c_str());
        // Only objectives whose priority reads exactly SECONDARY are printed, as a realization and
        // its reward.
        for (const CampaignObjective& o : m.player)
            if (o.objective.priority == "SECONDARY")
                std::printf("    side: %s -> %s\n", o.objective.realization.c_str(), o.objective.reward.c_str());
    }
}
