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

// The language file's titles are whole strings: only the side text's size
// limits them.
const i32 WHOLE_STRING = static_cast<i32>(sizeof SideText::text);

// At most the source field's size is read (a saved game's name need not end
// in a terminator); 29 characters and the terminator are kept.
void SetSideText(i32 slot, const char* text, i32 fieldSize)
{
    std::snprintf(SideTexts[slot].text, sizeof SideTexts[slot].text, "%.*s", fieldSize,
                  text ? text : "");
}

const char* LeaderTitle(i32 nation, i32 leaderKind, i32* size)
{
    *size = WHOLE_STRING;
    if (leaderKind == 0) {
        *size = NATION_NAME_SIZE;
        return nation >= 0 && nation < NATION_COUNT ? NationTable[nation].captainName : "";
    }
    if (leaderKind == 1)
        return TextTable[VS_CAPTAIN];
    if (leaderKind == 4)
        return TextTable[VS_GOVERNOR];
    return "";
}

// Name and title of a boat's (or a town's) side.
void PutSide(i32 nation, const char* name, i32 nameSize)
{
    bool local = nation == PlayerNation;
    const BattleSide& side = local ? SideLocal : SideOpp;
    SetSideText(local ? SIDE_TEXT_LOCAL_NAME : SIDE_TEXT_OPP_NAME, name, nameSize);
    i32 titleSize = 0;
    const char* title = LeaderTitle(nation, side.leaderKind, &titleSize);
    SetSideText(local ? SIDE_TEXT_LOCAL_TITLE : SIDE_TEXT_OPP_TITLE, title, titleSize);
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
    SideTexts[SIDE_TEXT_LOCAL_NAME].colour = SideTexts[SIDE_TEXT_OPP_NAME].colour = SIDE_NAME_COLOUR;
    SideTexts[SIDE_TEXT_LOCAL_TITLE].colour = SideTexts[SIDE_TEXT_OPP_TITLE].colour = SIDE_TITLE_COLOUR;
    if (!AboEngage_IsActive(BattleEngIdx))
        return;
    const BoardingEngagement& e = EngagementTable[BattleEngIdx];
    if (const BoatRecord* first = Boattab_Boat(e.leadA))
        PutSide(first->nation, first->name, BOAT_NAME_SIZE);
    i32 town = e.description.town;
    if (Town_IsMapTown(town)) {
        PutSide(TownTable[town].owner, TownTable[town].name, TOWN_NAME_SIZE);
    } else if (const BoatRecord* second = Boattab_Boat(e.leadB)) {
        PutSide(second->nation, second->name, BOAT_NAME_SIZE);
    }
}

