/*
 * Plans attacks on towns for computer nations. AiPlanner_Run picks a rival by aggression and a
 * random draw, requires war with it, and takes one of its nearest eligible towns to the nation's
 * home. AiPlanner_LaunchAttack then gathers the nation's free boats nearest a gathering town. It
 * adds their men until BoatAi_StrengthWins says they beat the scaled garrison. If that share of
 * the fleet is allowed, it forms an attack group whose members are ordered to the gathering town
 * and then to wait.
 */
#include "campaign/aiplanner.h"

#include <algorithm>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/util.h"
#include "sea/attackgroup.h"
#include "sea/boatai.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/order.h"

static bool IsComputerNation(i32 n) { return n >= 1 && n <= BOAT_NATIONS && n != PlayerNation && n != 6; }

static bool OwnsTown(i32 nation)
{
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t)
        if (TownTable[t].owner == nation)
            return true;
    return false;
}

static Vector2 TownPoint(i32 t)
{
    i32 x = 0, y = 0;
    Town_CentrePixel(t, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void AiPlanner_Run(i32 nation)
{
    if (!IsComputerNation(nation))
        return;
    i32 town = AiPlanner_ChooseTarget(nation);
    if (town >= 0)
        AiPlanner_LaunchAttack(town, nation);
}

// The nation the most aggressive draw picks among those owning a town.
static i32 ChooseNation(i32 n)
{
    // Starting bestAggression at 0 skips rivals with negative aggression. A rival replaces the
    // choice only when its aggression is at least the best so far and its draw at least the best
    // draw. With nation 2 at aggression 5 drawing 40, nation 4 at aggression 7 drawing 10 is
    // passed over.
    i32 choice = -1, bestDraw = 0, bestAggression = 0;
    for (i32 k = 1; k <= MISSION_COMPUTER_LAST; ++k) {
        if (k == 6 || k == n)
            continue;
        i32 aggression = Nation_Aggression(n, k);
        if (aggression < bestAggression || !OwnsTown(k))
            continue;
        i32 d = Util_Random(100);
        if (d >= bestDraw) {
            choice = k, bestDraw = d, bestAggression = aggression;
        }
    }
    return choice;
}

i32 AiPlanner_ChooseTarget(i32 n)
{
    if (!IsComputerNation(n))
        return -1;
    i32 k = ChooseNation(n);
    // When the chosen nation is not at war with n, this call gives -1, even if another rival is.
    if (k < 0 || !Reput_AtWar(n, k))
        return -1;
    // The three nearest of k's towns holding neither a character nor an item.
    Vector2 home = {static_cast<float>(NationTable[n].homeX), static_cast<float>(NationTable[n].homeY)};
    i32 towns[PLANNER_NEAREST_TOWNS], dists[PLANNER_NEAREST_TOWNS], count = 0;
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t) {
        const TownRecord& town = TownTable[t];
        if (town.owner != k || town.itemHead != 0 || town.characterHead != 0)
            continue;
        // Distance squared from the nation's home point to the town's centre.
        i32 d = Nav_DistSqClamped(home, TownPoint(t));
        if (count < PLANNER_NEAREST_TOWNS) {
            towns[count] = t, dists[count] = d, ++count;
            continue;
        }
        // Once the list is full, a town replaces the farthest kept one only if it is strictly
        // nearer, so an equal distance keeps the earlier town.
        i32 far = 0;
        for (i32 j = 1; j < PLANNER_NEAREST_TOWNS; ++j)
            if (dists[j] > dists[far])
                far = j;
        if (d < dists[far])
            towns[far] = t, dists[far] = d;
    }
    if (count == 0)
        return -1;
    // The pick is a random one of the towns kept; with two found, Util_Random(2).
    return towns[Util_Random(count < PLANNER_NEAREST_TOWNS ? count : PLANNER_NEAREST_TOWNS)];
}

i32 AiPlanner_CompareDistance(const PlannerCandidate& a, const PlannerCandidate& b)
{
    // Never 0: ties compare as 1, so the stable sort's less-than test treats them as not less and
    // leaves them in boat-list order.
    return a.distance < b.distance ? -1 : 1;
}

static bool GroupsAllUsed(i32 n)
{
    const RecordPool* pool = Nation_AttackGroupPool(NationTable[n].attackGroupPool);
    // A missing pool counts as full, so no attack is launched.
    return !pool || pool->usedCount >= NATION_ATTACK_GROUPS;
}

static void SendMember(i32 slot, i32 gathering)
{
    // When the behaviour cannot be pushed, the boat gets no orders, though LaunchAttack has
    // already put it in the group.
    if (!Order_PushBehaviour(slot, BEHAVIOUR_ATTACK_TOWN, PRIORITY_ATTACK, 3))
        return;
    const u32 kinds[3] = {ORDER_GOTOTOWN, ORDER_WAIT, ORDER_WAIT};
    for (u32 kind : kinds) {
        BoatOrder order = {};
        order.kind = kind;
        order.duration = ORDER_UNTIL_FINISHED;
        order.status = 0;
        // Only the first order targets the gathering town; the two waits carry
        // ORDER_UNTIL_FINISHED as their target.
        order.target = kind == ORDER_GOTOTOWN ? gathering : ORDER_UNTIL_FINISHED;
        Order_Append(slot, &order);
    }
}

void AiPlanner_LaunchAttack(i32 t, i32 n)
{
    if (!IsComputerNation(n) || !Town_IsMapTown(t) || GroupsAllUsed(n))
        return;
    i32 owner = TownTable[t].owner;
    i32 defence = Nation_ScaleMen(Town_Garrison(t), owner);
    i32 g = Town_NearestOfNationOrMerchant(TownPoint(t), n);
    if (!Town_IsMapTown(g))
        return;
    Vector2 gathering = TownPoint(g);

    PlannerCandidate candidates[BOAT_SLOTS];
    i32 count = 0;
    i32 s = BoatListHead[n];
    // The walk follows nationNext from the nation's head. It stops after BOAT_SLOTS steps, on an
    // out-of-range index or on a missing boat, so a list that loops cannot run forever.
    for (i32 steps = 0; s >= 0 && s < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        const BoatRecord* boat = Boattab_Boat(s);
        if (!boat)
            break;
        // Only boats in neither an armada nor an attack group are candidates.
        if (boat->armada == -1 && boat->attackGroup == -1)
            candidates[count++] = {s, Nav_DistSqClamped(boat->position, gathering)};
        s = boat->nationNext;
    }
    std::stable_sort(candidates, candidates + count, [](const PlannerCandidate& a, const PlannerCandidate& b) {
        return AiPlanner_CompareDistance(a, b) < 0;
    });

    i64 strength = 0;
    i32 taken = 0;
    bool wins = false;
    // The nearest boats are added one at a time until the force wins, PLANNER_MAX_BOATS are taken,
    // or the candidates run out. The total is kept in 64 bits and saturated for the test.
    while (taken < count && taken < PLANNER_MAX_BOATS && !wins) {
        strength += Nation_ScaleMen(BoatTable[candidates[taken].boat].stock[GOODS_MEN], n);
        ++taken;
        wins = BoatAi_StrengthWins(Util_SaturateI32(strength), defence, n, owner);
    }
    i32 fleet = NationTable[n].boatCount;
    // Example: 3 boats of a fleet of 10 are 30%, refused when maxPercentFleetInAttack is 25. The
    // division truncates, so 1 of 3 counts as 33.
    if (!wins || fleet < 1 || taken * 100 / fleet > NationTable[n].maxPercentFleetInAttack)
        return;

    i32 group = AttackGroup_Create(n, g, t);
    if (group < 0)
        return;
    for (i32 k = 0; k < taken; ++k) {
        i32 slot = candidates[k].boat;
        // A boat whose membership could not be added gets attackGroup -1 but is still sent its
        // orders.
        i32 member = AttackGroup_AddMember(n, group, slot);
        BoatTable[slot].attackMember = member;
        BoatTable[slot].attackGroup = member >= 0 ? group : -1;
        SendMember(slot, g);
    }
}
