/*
 * Loads the aggression and reputation settings from the gameplay ini and keeps the per-pair
 * aggression cells in NationTable. Hostile acts raise a cell's act counts and aggression. A forget
 * step counts those acts back down once the cell's timer runs out, and a decay step lowers
 * aggression by one. The peace and war tests read aggression through Nation_Aggression. Until
 * Reput_LoadSettings runs, the initialiser's values apply.
 */
#include "campaign/reput.h"

#include "campaign/nation.h"
#include "campaign/savecheck.h"
#include "engine/ini.h"

// These are the same values as the ini fallbacks below, including 0 reputation for the acts that
// have no key.
ReputSettingsRecord ReputSettings = {
    999, 999, 125, {999, 999, 999, 999, 999, 999}, 1, 1, {1, 0, 1, 1, 0, 0}, 10, 3};

// Relations decay and are forgotten among the nations that act: 1 to 7.
enum : i32 { REPUT_ACTING_LAST = 7, AGGRESSION_PEACE = 0, AGGRESSION_HOSTILE = 255 };

static bool IsRelationNation(i32 n) { return n >= 1 && n < NATION_COUNT; }

static AggressionCell& Cell(i32 n, i32 k) { return NationTable[n].aggression[k]; }

void Reput_LoadSettings()
{
    static const char* const AgKeys[HOSTILE_ACTS] = {
        "AG_BOAT_SUNK",     "AG_BOAT_HIT",     "AG_BOAT_CAPTURED",
        "AG_TOWN_CAPTURED", "AG_BUILDING_HIT", "AG_BUILDING_DESTROYED"};
    // A null key fixes that act's reputation change at 0.
    static const char* const RepKeys[HOSTILE_ACTS] = {
        "REP_BOAT_SUNK", nullptr, "REP_BOAT_CAPTURED", "REP_TOWN_CAPTURED", nullptr, nullptr};
    const IniHandle* h = &GameplayIni;
    ReputSettingsRecord& s = ReputSettings;
    // Times and amounts as far as a counter goes (a saved game keeps them).
    s.decreaseTime = SaveCheck_Counter(Ini_GetInt("AGRESSIV", "DECREASETIME", 999, h));
    s.forgetTime = SaveCheck_Counter(Ini_GetInt("AGRESSIV", "FORGETTIME", 999, h));
    s.warPoint = SaveCheck_Counter(Ini_GetInt("AGRESSIV", "WAR_POINT", 125, h));
    for (i32 a = 0; a < HOSTILE_ACTS; ++a)
        s.aggressionPerAct[a] = SaveCheck_Counter(Ini_GetInt("AGRESSIV", AgKeys[a], 999, h));
    s.reputDecreaseTime = SaveCheck_Counter(Ini_GetInt("REPUTATION", "DECREASETIME", 1, h));
    s.reputForgetTime = SaveCheck_Counter(Ini_GetInt("REPUTATION", "FORGETTIME", 1, h));
    for (i32 a = 0; a < HOSTILE_ACTS; ++a)
        s.reputationPerAct[a] = RepKeys[a] ? SaveCheck_Counter(Ini_GetInt("REPUTATION", RepKeys[a], 1, h)) : 0;
    s.maxPathfindersPerFrame = SaveCheck_Counter(Ini_GetInt("BOARDING", "MAX_NB_OF_PATHFINDERS_PER_FRAME", 10, h));
    if (s.maxPathfindersPerFrame < 0)
        s.maxPathfindersPerFrame = 0;
    s.chanceFor2Groups = SaveCheck_Counter(Ini_GetInt("BOARDING", "CHANCE_FOR_2_GROUPS", 3, h));
}

i32 Reput_DecayPeriod() { return ReputSettings.decreaseTime; }

// An act count stops at the top of what a saved game keeps of a counter.
static void CountAct(u32* count)
{
    if (*count < static_cast<u32>(SAVE_COUNTER_LIMIT - 1))
        *count += 1;
}

void Reput_RecordHostileAct(i32 act, i32 victim, i32 actor, i32 changeReputation)
{
    if (act < 0 || act >= HOSTILE_ACTS || !IsRelationNation(victim) || !IsRelationNation(actor))
        return;
    // The cell is indexed victim first, so it holds how the victim regards the actor.
    AggressionCell& c = Cell(victim, actor);
    CountAct(&c.actCount);
    CountAct(&c.secondActCount);
    // 0 (peace) and 255 (hostile) are fixed states that acts never move. Any other value grows by
    // the act's amount times the updated count and is clamped to 1..254, so it never reaches them.
    // Example: aggression 100, amount 10 and a count now 3 give 130.
    if (c.aggression != AGGRESSION_PEACE && c.aggression != AGGRESSION_HOSTILE) {
        i64 grown = c.aggression + static_cast<i64>(ReputSettings.aggressionPerAct[act]) * c.actCount;
        c.aggression = static_cast<u8>(grown > 254 ? 254 : (grown < 1 ? 1 : grown));
    }
    // Each act restarts the forget timer, and a negative setting becomes 0.
    c.forgetTimer = static_cast<u32>(ReputSettings.forgetTime < 0 ? 0 : ReputSettings.forgetTime);
    if (changeReputation)
        Nation_AddReputation(actor, ReputSettings.reputationPerAct[act]);
}

i32 Reput_AtPeace(i32 a, i32 b)
{
    if (a == b)
        return 1;
    // Peace on either side is enough.
    return Nation_Aggression(a, b) == AGGRESSION_PEACE || Nation_Aggression(b, a) == AGGRESSION_PEACE;
}

i32 Reput_AtWar(i32 a, i32 b)
{
    if (a == b || !IsRelationNation(a) || !IsRelationNation(b))
        return 0;
    // Either side strictly above warPoint means war: with 125, a value of 126 counts and 125 does
    // not.
    return Nation_Aggression(a, b) > ReputSettings.warPoint ||
           Nation_Aggression(b, a) > ReputSettings.warPoint;
}

void Reput_ForgetStep()
{
    for (i32 v = 1; v <= REPUT_ACTING_LAST; ++v)
        for (i32 a = 1; a <= REPUT_ACTING_LAST; ++a) {
            AggressionCell& c = Cell(v, a);
            if (c.forgetTimer > 0)
                c.forgetTimer -= 1;
            // Once the timer is at zero, each step forgets one act. secondActCount is not lowered
            // here.
            if (c.forgetTimer == 0 && c.actCount > 0)
                c.actCount -= 1;
        }
}

void Reput_DecayAggression()
{
    for (i32 n = 1; n <= REPUT_ACTING_LAST; ++n)
        for (i32 k = 1; k <= REPUT_ACTING_LAST; ++k) {
            AggressionCell& c = Cell(n, k);
            // Decay stops at 1, so it never brings peace, and 255 stays hostile.
            if (c.aggression > 1 && c.aggression != AGGRESSION_HOSTILE)
                c.aggression -= 1;
        }
}
