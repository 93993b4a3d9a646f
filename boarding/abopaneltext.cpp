#include <cstdio>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/lang.h"
#include "sea/boattab.h"

// The sides' names and titles come from the engagement's boats and town.

SideText SideTexts[SIDE_TEXTS] = {};

namespace {

const u16 NAME_COLOUR = 0x668B, TITLE_COLOUR = 0x7F6E;

void SetSideText(i32 slot, const char* text)
{
    // 29 characters and the terminator, whatever the source.
    std::snprintf(SideTexts[slot].text, sizeof SideTexts[slot].text, "%s", text ? text : "");
}

const char* LeaderTitle(i32 nation, i32 leaderKind)
{
    if (leaderKind == 0)
        return nation >= 0 && nation < NATION_COUNT ? NationTable[nation].captainName : "";
    if (leaderKind == 1)
        return TextTable[VS_CAPTAIN];
    if (leaderKind == 4)
        return TextTable[VS_GOVERNOR];
    return "";
}

// Name and title of a boat's (or a town's) side.
void PutSide(i32 nation, const char* name)
{
    bool local = nation == PlayerNation;
    const BattleSide& side = local ? SideLocal : SideOpp;
    SetSideText(local ? SIDE_TEXT_LOCAL_NAME : SIDE_TEXT_OPP_NAME, name);
    SetSideText(local ? SIDE_TEXT_LOCAL_TITLE : SIDE_TEXT_OPP_TITLE, LeaderTitle(nation, side.leaderKind));
}

} // namespace

// The engagement's strength estimate for the local side.
i32 AboPanel_LocalEstimate()
{
    if (!AboEngage_IsActive(BattleEngIdx))
        return 50;
    const BoardingEngagement& e = EngagementTable[BattleEngIdx];
    const BoatRecord* first = Boattab_Boat(e.leadA);
    return first && first->nation == PlayerNation ? e.percent : 100 - e.percent;
}

void AboPanel_SideTexts()
{
    for (SideText& t : SideTexts)
        t = {};
    SideTexts[SIDE_TEXT_LOCAL_NAME].colour = SideTexts[SIDE_TEXT_OPP_NAME].colour = NAME_COLOUR;
    SideTexts[SIDE_TEXT_LOCAL_TITLE].colour = SideTexts[SIDE_TEXT_OPP_TITLE].colour = TITLE_COLOUR;
    if (!AboEngage_IsActive(BattleEngIdx))
        return;
    const BoardingEngagement& e = EngagementTable[BattleEngIdx];
    if (const BoatRecord* first = Boattab_Boat(e.leadA))
        PutSide(first->nation, first->name);
    i32 town = e.description.town;
    if (Town_IsMapTown(town)) {
        PutSide(TownTable[town].owner, TownTable[town].name);
    } else if (const BoatRecord* second = Boattab_Boat(e.leadB)) {
        PutSide(second->nation, second->name);
    }
}

