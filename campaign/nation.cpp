#include "campaign/nation.h"

NationRecord NationTable[NATION_COUNT] = {};

i32 Nation_ScaleMen(i32 men, i32)
{
    // not yet built
    return men;
}

void Nation_AddBoat(i32)
{
    // not yet built
}

void Nation_RemoveBoat(i32)
{
    // not yet built
}

void Nation_SetFlagshipLost(i32)
{
    // not yet built
}

void Nation_NoteBoatTaken(i32, i32)
{
    // not yet built
}

void Nation_SetCaptainName(i32, const char*)
{
    // not yet built
}

// not yet built: the aggression cells move into the nation record with the
// rest of its fields.
static u8 AggressionRows[NATION_COUNT][NATION_COUNT];

static bool IsRelationNation(i32 n) { return n >= 1 && n < NATION_COUNT; }

void Nation_LoadTuning()
{
    // Relations never leak from one mission into the next.
    for (auto& row : AggressionRows)
        for (u8& cell : row)
            cell = 0;
    // not yet built: [NATIONxxx] tuning and the attack-group pools
}

void Nation_FreeAttackGroupPools()
{
    // not yet built
}

void Nation_SetAggression(i32 n, i32 k, i32 value)
{
    if (!IsRelationNation(n) || !IsRelationNation(k))
        return;
    AggressionRows[n][k] = static_cast<u8>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

i32 Nation_Aggression(i32 n, i32 k)
{
    return IsRelationNation(n) && IsRelationNation(k) ? AggressionRows[n][k] : 0;
}
