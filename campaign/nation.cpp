/*
 * Holds the eleven nation records and the attack-group pools of nations 1 to 10. Every record
 * starts from DefaultNation. Nation_LoadTuning then clears per-mission state, reads each computer
 * nation's section of GameplayIni through ReadTuning, builds fresh pools with CreatePools and
 * resets reputation, so the game-play file must be open before it runs. A pool is reached through
 * a word stored in a record: a nation's attackGroupPool holds its own number for
 * Nation_AttackGroupPool, and each group's memberPool holds nation x 8 + group for
 * Nation_AttackMemberPool. NationFields lists the saved fields once, and that one list drives both
 * packing and unpacking.
 */
#include "campaign/nation.h"

#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "engine/ini.h"
#include "engine/util.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "engine/pack.h"

// Until a game's tuning is read, every nation has the tuning's defaults.
static constexpr NationRecord DefaultNation()
{
    // Zeroing first leaves every field not set here, such as reputation, boatCount and the
    // aggression cells, at 0.
    NationRecord r = {};
    r.homeX = r.homeY = -1;
    r.buildingsHealthMod = 1.0f;
    r.boatBuilderStimulus = r.edificeBuilderStimulus = r.minTradeValue = r.randomTradeValue = 50;
    r.percentGoldToBank = r.maxPercentFleetInAttack = 50;
    r.percentMenToLair = 10;
    r.courageInBoarding = 100;
    r.goldOnNewBoat = 1000;
    r.multiplyMen = 100;
    r.attackFrequency = 999999;
    r.attackGroupPool = NATION_NO_POOL;
    for (i32 k = 0; k < NATION_COUNT; ++k)
        r.townTakenTime[k] = r.boatTakenTime[k] = NATION_NEVER;
    r.tacticsRatio = 100.0f;
    return r;
}

NationRecord NationTable[NATION_COUNT] = {
    DefaultNation(), DefaultNation(), DefaultNation(), DefaultNation(),
    DefaultNation(), DefaultNation(), DefaultNation(), DefaultNation(),
    DefaultNation(), DefaultNation(), DefaultNation()};

static RecordPool* GroupPools[NATION_COUNT];
// One member pool per group, indexed nation x NATION_ATTACK_GROUPS + group; entries 0 to 7 would
// belong to nation 0 and stay null.
static RecordPool* MemberPools[NATION_COUNT * NATION_ATTACK_GROUPS];

static bool IsNation(i32 n) { return n >= 0 && n < NATION_COUNT; }
// Nations that hold relations, tuning and pools: 1 to 10.
static bool IsRelationNation(i32 n) { return n >= 1 && n < NATION_COUNT; }

// ---------------------------------------------------------------------------
// Attack-group pools.

RecordPool* Nation_AttackGroupPool(i32 word)
{
    // Nation 0 has no pool, so word 0, NATION_NO_POOL and anything outside 1 to 10 give null.
    return IsRelationNation(word) ? GroupPools[word] : nullptr;
}

RecordPool* Nation_AttackMemberPool(i32 word)
{
    // Words below NATION_ATTACK_GROUPS would belong to nation 0, which has no groups; nation 3's
    // group 2, for example, is word 26.
    bool inside = word >= NATION_ATTACK_GROUPS && word < NATION_COUNT * NATION_ATTACK_GROUPS;
    return inside ? MemberPools[word] : nullptr;
}

static void FreePools(i32 n)
{
    for (i32 g = 0; g < NATION_ATTACK_GROUPS; ++g) {
        // Member pools go before the group pool, and each pointer is nulled, so a later
        // CreatePools or FreePools meets no stale pool.
        RecordPool*& members = MemberPools[n * NATION_ATTACK_GROUPS + g];
        Pool_Destroy(members);
        members = nullptr;
    }
    Pool_Destroy(GroupPools[n]);
    GroupPools[n] = nullptr;
    NationTable[n].attackGroupPool = NATION_NO_POOL;
}

static void CreatePools(i32 n)
{
    // Pools left from an earlier mission are released first, so calling this again does not keep
    // them alive.
    FreePools(n);
    RecordPool* groups = Pool_Create(sizeof(AttackGroupRecord), NATION_ATTACK_GROUPS, 0);
    // When the group pool cannot be made, the nation keeps NATION_NO_POOL and has no member pools.
    if (!groups)
        return;
    GroupPools[n] = groups;
    NationTable[n].attackGroupPool = n;
    for (i32 g = 0; g < NATION_ATTACK_GROUPS; ++g) {
        i32 word = n * NATION_ATTACK_GROUPS + g;
        MemberPools[word] = Pool_Create(sizeof(AttackMemberRecord), NATION_ATTACK_MEMBERS, 0);
        auto* group = static_cast<AttackGroupRecord*>(Pool_Record(groups, g));
        // A member pool that failed leaves its group with NATION_NO_POOL, which
        // Nation_AttackMemberPool also maps to null.
        group->memberPool = MemberPools[word] ? word : NATION_NO_POOL;
    }
}

void Nation_CreateAttackGroupPools()
{
    for (i32 n = 1; n < NATION_COUNT; ++n)
        CreatePools(n);
}

void Nation_FreeAttackGroupPools()
{
    for (i32 n = 1; n < NATION_COUNT; ++n)
        FreePools(n);
}

// ---------------------------------------------------------------------------
// Tuning.

void Nation_KeyName(char* out, u32 size, i32 nation)
{
    static const char* const Sections[NATION_COUNT] = {
        "",             "NATIONRED",    "NATIONBLUE",   "NATIONGREEN",
        "NATIONYELLOW", "NATIONORANGE", "NATIONWHITE",  "NATIONBLACK1",
        "NATIONBLACK2", "NATIONBLACK3", "NATIONBLACK4"};
    if (!out || size == 0)
        return;
    // The longest section names have 12 characters; snprintf truncates them when out is shorter.
    std::snprintf(out, size, "%s", IsNation(nation) ? Sections[nation] : "");
}

static u8 TuningByte(const char* section, const char* key, i32 fallback)
{
    i32 v = Ini_GetInt(section, key, fallback, &GameplayIni);
    // Clamps before the cast, so a setting of 300 gives 255 and -5 gives 0 instead of wrapping.
    return static_cast<u8>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

static void ReadTuning(i32 n)
{
    NationRecord& r = NationTable[n];
    char s[16];
    Nation_KeyName(s, sizeof s, n);
    r.buildingsHealthMod = SaveCheck_CounterFloat(static_cast<float>(Ini_GetFloat(s, "BUILDINGS_HEALTH_MOD", 1.0f, &GameplayIni)));
    r.boatBuilderStimulus = TuningByte(s, "BOAT_BUILDER_STIMULUS", 50);
    r.edificeBuilderStimulus = TuningByte(s, "EDIFICE_BUILDER_STIMULUS", 50);
    r.minTradeValue = TuningByte(s, "MIN_TRADE_VALUE", 50);
    r.randomTradeValue = TuningByte(s, "RANDOM_TRADE_VALUE", 50);
    r.percentGoldToBank = TuningByte(s, "PERCENT_OF_GOLD_TO_GIVE_TO_BANK", 50);
    r.percentMenToLair = TuningByte(s, "PERCENT_OF_MEN_TO_GIVE_TO_LAIR", 10);
    r.courageInBoarding = TuningByte(s, "COURAGE_IN_BOARDING", 100);
    r.maxPercentFleetInAttack = TuningByte(s, "MAX_PERCENT_OF_FLEET_IN_ATTACK", 50);
    r.goldOnNewBoat = SaveCheck_Counter(Ini_GetInt(s, "GOLD_ON_NEW_BOAT", 1000, &GameplayIni));
    r.multiplyMen = SaveCheck_Counter(Ini_GetInt(s, "MULTIPLY_MEN", 100, &GameplayIni));
    r.attackFrequency = SaveCheck_Counter(Ini_GetInt(s, "ATTACK_FREQUENCY", 999999, &GameplayIni));
    r.tacticsRatio = SaveCheck_CounterFloat(static_cast<float>(Ini_GetFloat(s, "TACTICS_RATIO", 100.0f, &GameplayIni)));
    // Spreads the nations' last-plan frames over one period, with nation n at n/11 of it: a
    // frequency of 999999 gives nation 5 the frame 454545. The 64-bit product keeps a large
    // frequency from wrapping.
    r.lastAttackTime = static_cast<i32>(static_cast<i64>(r.attackFrequency) * n / 11);
}

void Nation_LoadTuning()
{
    // Nation 0 is cleared here with the rest but gets no tuning and no pools below.
    for (i32 n = 0; n < NATION_COUNT; ++n) {
        NationRecord& r = NationTable[n];
        r.flagshipLost = 0;
        r.boatCount = 0;
        for (i32 k = 0; k < NATION_COUNT; ++k) {
            r.townTakenTime[k] = r.boatTakenTime[k] = NATION_NEVER;
            // Relations never leak from one mission into the next.
            r.aggression[k] = {};
        }
    }
    NationTable[0].attackGroupPool = NATION_NO_POOL;
    for (i32 n = 1; n < NATION_COUNT; ++n) {
        ReadTuning(n);
        CreatePools(n);
    }
    // Reputation carries over within a campaign, from its last ten.
    for (NationRecord& r : NationTable) {
        // The first mission starts every nation at 2. Later missions round down to the ten, so 47
        // becomes 40 and 9 becomes 0. startReputation keeps that start for Nation_AddReputation.
        i32 start = CurrentMission == 1 ? 2 : r.reputation / 10 * 10;
        r.reputation = r.startReputation = start;
    }
}

// ---------------------------------------------------------------------------
// Captains and reputation.

void Nation_SetCaptainName(i32 nation, const char* name)
{
    if (!IsNation(nation) || !name)
        return;
    std::snprintf(NationTable[nation].captainName, NATION_NAME_SIZE, "%s", name);
}

static i32 ClampReputation(i32 value) { return value < 0 ? 0 : (value > 99 ? 99 : value); }

void Nation_SetReputation(i32 nation, i32 value)
{
    if (IsNation(nation))
        NationTable[nation].reputation = ClampReputation(value);
}

void Nation_AddReputation(i32 nation, i32 delta)
{
    // Other nations' reputation changes only through Nation_SetReputation.
    if (nation != PlayerNation || !IsNation(nation))
        return;
    NationRecord& r = NationTable[nation];
    // Once the reputation's ten passes the start's ten, no delta applies, up or down. Example:
    // start 40, reputation 49 plus 15 gives 64, and it stays there afterwards.
    if (r.reputation / 10 > r.startReputation / 10)
        return;
    r.reputation = ClampReputation(r.reputation + delta);
}

// ---------------------------------------------------------------------------
// Boats.

void Nation_AddBoat(i32 nation)
{
    if (!IsNation(nation))
        return;
    NationTable[nation].boatCount += 1;
    // Record 0 is the total over all nations; a boat of nation 0 itself is counted there once, not
    // twice.
    if (nation != 0)
        NationTable[0].boatCount += 1;
}

void Nation_RemoveBoat(i32 nation)
{
    if (!IsNation(nation))
        return;
    NationTable[nation].boatCount -= 1;
    if (nation != 0)
        NationTable[0].boatCount -= 1;
}

i32 Nation_FindBigChief(i32 nation, i32* found)
{
    if (found)
        *found = 0;
    if (!IsRelationNation(nation))
        return -1;
    i32 s = BoatListHead[nation];
    // The walk follows next and is bounded by BOAT_SLOTS steps, so a looped list ends instead of
    // spinning.
    for (i32 steps = 0; s >= 0 && s < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        if (BoatTable[s].flagship) {
            if (found)
                *found = 1;
            return s;
        }
        s = BoatTable[s].next;
    }
    return -1;
}

void Nation_SetFlagshipLost(i32 nation)
{
    if (IsNation(nation))
        NationTable[nation].flagshipLost = 1;
}

void Nation_NoteBoatTaken(i32 nation, i32 from)
{
    if (IsNation(nation) && IsNation(from))
        NationTable[nation].boatTakenTime[from] = FrameCounter;
}

i32 Nation_ScaleMen(i32 men, i32 nation)
{
    if (!IsNation(nation))
        return men;
    // MULTIPLY_MEN is a percentage by intent but has no cap: a large one
    // makes a large strength, never a wrapped one.
    return Util_SaturateI32(static_cast<i64>(men) * NationTable[nation].multiplyMen / 100);
}

i32 Nation_UnscaleMen(i32 men, i32 nation)
{
    if (!IsNation(nation))
        return men;
    i32 percent = NationTable[nation].multiplyMen;
    // A percent of 0 gives 0 instead of dividing by zero. Integer division can lose men: 3 men at
    // 50 percent scale to 1, and 1 unscales to 2.
    return percent == 0 ? 0 : Util_SaturateI32(static_cast<i64>(men) * 100 / percent);
}

// ---------------------------------------------------------------------------
// Home points.

void Nation_ComputeHomePoint(i32 nation, i32* x, i32* y)
{
    i64 sumX = 0, sumY = 0;
    i32 count = 0;
    if (IsNation(nation)) {
        i32 t = TownOwnerHead[nation];
        // Only map towns count, and at most TOWN_SLOTS of them, so a looped list still ends.
        for (i32 steps = 0; Town_IsMapTown(t) && steps < TOWN_SLOTS; ++steps) {
            // Cells become pixels at 32 per cell: towns at (10, 4) and (20, 8) give the point
            // (480, 192). The sums are 64-bit.
            sumX += static_cast<i64>(TownTable[t].x) * 32;
            sumY += static_cast<i64>(TownTable[t].y) * 32;
            ++count;
            t = TownTable[t].next;
        }
    }
    *x = count ? static_cast<i32>(sumX / count) : -1;
    *y = count ? static_cast<i32>(sumY / count) : -1;
}

void Nation_ComputeHomePoints()
{
    for (i32 n = 1; n < NATION_COUNT; ++n)
        Nation_ComputeHomePoint(n, &NationTable[n].homeX, &NationTable[n].homeY);
}

// ---------------------------------------------------------------------------
// Aggression.

void Nation_SetAggression(i32 n, i32 k, i32 value)
{
    // Pairs involving nation 0 are never stored, and reading them gives 0.
    if (!IsRelationNation(n) || !IsRelationNation(k))
        return;
    NationTable[n].aggression[k].aggression =
        static_cast<u8>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

i32 Nation_Aggression(i32 n, i32 k)
{
    return IsRelationNation(n) && IsRelationNation(k) ? NationTable[n].aggression[k].aggression
                                                      : 0;
}

// ---------------------------------------------------------------------------
// Saved-game form

template <class Cursor, class Record> static void NationFields(Cursor c, Record& r)
{
    // The order here is the saved byte order; adding, removing or reordering a field changes the
    // saved-game layout in both directions.
    c(r.flagshipLost)(r.captainName)(r.reputation)(r.startReputation)(r.boatCount)(r.homeX)(r.homeY)(r.buildingsHealthMod)(r.boatBuilderStimulus)(r.edificeBuilderStimulus)(r.minTradeValue)(r.randomTradeValue)(r.percentGoldToBank)(r.percentMenToLair)(r.courageInBoarding)(r.maxPercentFleetInAttack)(r.goldOnNewBoat)(r.multiplyMen)(r.attackFrequency)(r.lastAttackTime)(r.attackGroupPool);
    for (auto& cell : r.aggression)
        c(cell.aggression)(cell.actCount)(cell.secondActCount)(cell.forgetTimer);
    c(r.townTakenTime)(r.boatTakenTime)(r.tacticsRatio);
}

void Nation_PackRecord(const NationRecord* nation, u8* out)
{
    // Zeroing first fills the bytes past the last field, since the fields take at most
    // NATION_SAVED_BYTES.
    std::memset(out, 0, NATION_SAVED_BYTES);
    NationFields(PackCursor{out}, *nation);
}

void Nation_UnpackRecord(const u8* in, NationRecord* nation)
{
    *nation = {};
    NationFields(UnpackCursor{in}, *nation);
}
