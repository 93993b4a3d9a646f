/*
 * Turns a boat's threat scan into pushed behaviours. BoatAi_ChooseBehaviour looks at the chosen
 * target. Against a nation at war, a computer boat flees, fights alongside, or sails to help a
 * boarding it can win. Otherwise the boat may swerve round a friend close ahead. Each choice
 * pushes a behaviour, and a command or go-to-point order is appended only when the push succeeds.
 * Contests go through BoatAi_StrengthWins, and boarding reads go through the BoatAiEngagements
 * pointers.
 */
#include "sea/boatai.h"

#include <cmath>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/util.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/order.h"
#include "sea/orderhandler.h"

BoatAiEngagementReads BoatAiEngagements = {AboEngage_TownOf, AboEngage_SideNation};

// A nation outside the table has courage 0, so its side weighs 0 whatever its strength.
static i32 Courage(i32 nation)
{
    return nation >= 0 && nation < NATION_COUNT ? NationTable[nation].courageInBoarding : 0;
}

static i64 WithChance(i32 strength)
{
    // Adds 0 to strength / 10: strength 45 gives n = 5 and a result of 45 to 49. A strength of -10
    // or below makes n non-positive and gets no bonus.
    i32 n = strength / 10 + 1;
    return static_cast<i64>(strength) + (n > 0 ? Util_Random(n) : 0);
}

i32 BoatAi_StrengthWins(i32 a, i32 b, i32 nationA, i32 nationB)
{
    // In 64 bits so that strength times courage cannot wrap. Ties go to b. Worked: a = 30 with
    // courage 2 weighs 60 to 66, and b = 40 with courage 1 weighs 40 to 44, so a always wins.
    i64 left = WithChance(a) * Courage(nationA);
    i64 right = WithChance(b) * Courage(nationB);
    return left > right;
}

// A crew and a garrison together, however large the garrison was saved.
static i32 Sum(i32 a, i32 b) { return Util_SaturateI32(static_cast<i64>(a) + b); }

static i32 ScaledGarrison(i32 town, i32 owner) { return Nation_ScaleMen(Town_Garrison(town), owner); }

i32 BoatAi_CanTakeTown(i32 slot, i32 town)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !Town_IsMapTown(town))
        return 0;
    // Own towns and the merchant nation's towns are never taken. Otherwise the boat's crew meets
    // its enemy crew plus the garrison scaled for the owner.
    i32 owner = TownTable[town].owner;
    if (owner == boat->nation || owner == ORDER_MERCHANT_NATION)
        return 0;
    return BoatAi_StrengthWins(boat->ownCrew, Sum(boat->enemyCrew, ScaledGarrison(town, owner)), boat->nation,
                               owner);
}

i32 BoatAi_JoinWins(const BoatRecord* boat, i32 boatEngagement, i32 townEngagement)
{
    i32 nation = boat->nation;
    // A town engagement decides alone, and the boat engagement is read only when there is none.
    // Engagement numbers are 1-based with 0 meaning none, hence the - 1 for the 0-based reads.
    if (townEngagement >= 1) {
        i32 town = BoatAiEngagements.townOf(townEngagement - 1);
        if (!Town_IsMapTown(town))
            return 0;
        i32 owner = TownTable[town].owner;
        i32 garrison = ScaledGarrison(town, owner);
        if (Reput_AtWar(nation, owner))
            return BoatAi_StrengthWins(boat->ownCrew, Sum(boat->enemyCrew, garrison), nation, owner);
        if (Reput_AtPeace(nation, owner))   // the garrison fights on our side
            return BoatAi_StrengthWins(Sum(boat->ownCrew, garrison), boat->enemyCrew, nation, owner);
        return 0;
    }
    if (boatEngagement >= 1) {
        i32 e = boatEngagement - 1;
        // Only a boat whose nation is on one side joins. Both sides are weighed with that nation's
        // courage, so courage only scales the draw, and a courage of 0 never wins.
        if (BoatAiEngagements.sideNation(e, 0) == nation || BoatAiEngagements.sideNation(e, 1) == nation)
            return BoatAi_StrengthWins(boat->ownCrew, boat->enemyCrew, nation, nation);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Pushing behaviours

static void PushCommand(i32 slot, u32 kind, u32 priority, i32 target, i32 command)
{
    if (Order_PushBehaviour(slot, kind, priority, 1))
        Order_AppendCommand(slot, target, command);
}

static void PushGotoTarget(i32 slot, u32 kind, u32 priority, const BoatRecord* target)
{
    if (!Order_PushBehaviour(slot, kind, priority, 1))
        return;
    BoatOrder order = {};
    order.kind = ORDER_GOTOPOINT;
    order.duration = ORDER_UNTIL_FINISHED;
    order.target = static_cast<i32>(target->position.x);
    order.targetY = static_cast<i32>(target->position.y);
    Order_Append(slot, &order);
}

// The boat's running order is of that kind and aimed at that target.
static bool Doing(BoatRecord* boat, u32 kind, i32 target)
{
    const BoatOrder* order = Order_Current(boat);
    return order && order->kind == kind && order->target == target;
}

static bool InBoarding(const BoatRecord* b) { return b->boatEngagement >= 1 || b->townEngagement >= 1; }

static bool IsComputers(const BoatRecord* boat) { return boat->nation != PlayerNation; }

// The running order is a gun fight or a grapple with a boat of that engagement.
static bool FightsIn(BoatRecord* boat, i32 BoatRecord::*engagement, i32 number)
{
    const BoatOrder* order = Order_Current(boat);
    if (!order || (order->kind != ORDER_GOBOARDING && order->kind != ORDER_PARALELFIGHT))
        return false;
    const BoatRecord* other = Boattab_Boat(order->target);
    return other && other->*engagement == number;
}

// Returns 0 in these cases: a computer boat that would win sets off to help; the boat already
// fights a boat of the target's boat engagement; it sails to that engagement's town; or it fights
// a boat of the town engagement. Otherwise it returns 1.
i32 BoatAi_CheckBoarding(BoatRecord* boat, const BoatRecord* target)
{
    i32 slot = Boattab_SlotOf(boat);
    if (IsComputers(boat) && InBoarding(target) &&
        BoatAi_JoinWins(boat, target->boatEngagement, target->townEngagement)) {
        PushGotoTarget(slot, BEHAVIOUR_HELP_OTHER, PRIORITY_HELP_OTHER, target);
        return 0;
    }
    if (target->boatEngagement >= 1 && FightsIn(boat, &BoatRecord::boatEngagement, target->boatEngagement))
        return 0;
    if (target->townEngagement < 1)
        return 1;
    if (Doing(boat, ORDER_GOTOTOWN, BoatAiEngagements.townOf(target->townEngagement - 1)))
        return 0;
    return FightsIn(boat, &BoatRecord::townEngagement, target->townEngagement) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The decision

static void AgainstEnemy(i32 slot, BoatRecord* boat, const BoatRecord* target, i32 t)
{
    if (IsComputers(boat)) {
        // Strong means three things: not damage class 2, the guns contest won against the target's
        // nation, and at least 2 cannons. A weaker boat flees unless it is already fleeing t.
        bool strong = boat->damageClass != 2 &&
                      BoatAi_StrengthWins(boat->ownGuns, boat->enemyGuns, boat->nation, target->nation) &&
                      boat->stock[GOODS_CANNONS] >= 2;
        if (!strong) {
            if (!Doing(boat, ORDER_FLEE, t))
                PushCommand(slot, BEHAVIOUR_FLEE, PRIORITY_OWN_DECISION, t, FLEE_COMMAND);
            return;
        }
        if (InBoarding(target) && BoatAi_JoinWins(boat, target->boatEngagement, target->townEngagement)) {
            PushGotoTarget(slot, BEHAVIOUR_IA, PRIORITY_ATTACK, target);
            return;
        }
    }
    if (!boat->autoFight[0] && !boat->autoFight[1])
        return;
    if (Doing(boat, ORDER_PARALELFIGHT, t))
        return;
    // The player's orders come first: only a boat left to itself fights.
    if (!IsComputers(boat) && boat->behaviourCount > 1)
        return;
    PushCommand(slot, BEHAVIOUR_PF, PRIORITY_OWN_DECISION, t, PARALELFIGHT_COMMAND);
}

static bool PassingUnderWay(BoatRecord* boat, i32 slot, BoatRecord* target, i32 t)
{
    if (Doing(boat, ORDER_CONTOURNEMENT, t) && boat->orderSubState < 3)
        return true;
    return Doing(target, ORDER_CONTOURNEMENT, slot) && target->orderSubState < 3;
}

// Whether the friend ahead is to be passed: close ahead, and not sailing
// the same way at least as fast.
static bool ShouldPass(const BoatRecord* boat, const BoatRecord* target)
{
    if (Heading_BearingDiff(boat, target) > 1)
        return false;
    i32 dx = static_cast<i32>(std::fabs(target->position.x - boat->position.x));
    i32 dy = static_cast<i32>(std::fabs(target->position.y - boat->position.y));
    if (dx > PASS_BOX || dy > PASS_BOX)
        return false;
    i32 turn = Heading_Diff(Heading_FromVector(boat->direction), Heading_FromVector(target->direction));
    bool sameWay = turn > -2 && turn < 2;
    // Worked: a friend ahead on the same heading at speed 3, in front of a boat at speed 4, is
    // passed; at speed 4 or more it is not. An idle friend is always passed.
    return !(sameWay && target->motionState != MOTION_IDLE && target->speed >= boat->speed);
}

static void AmongFriends(i32 slot, BoatRecord* boat, BoatRecord* target, i32 t)
{
    if (boat->motionState == MOTION_IDLE || !BoatAi_CheckBoarding(boat, target))
        return;
    // friendlyAhead is a bit set by slot: t = 37 is bit 5 of word 1. A pass already under way by
    // either boat is not started again.
    if (!((boat->friendlyAhead[t >> 5] >> (t & 31)) & 1u) || PassingUnderWay(boat, slot, target, t))
        return;
    if (ShouldPass(boat, target))
        PushCommand(slot, BEHAVIOUR_CT, PRIORITY_CT, t, CONTOURNEMENT_COMMAND);
}

void BoatAi_ChooseBehaviour(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || (!boat->seenBoats[0] && !boat->seenBoats[1]) || boat->atTown)
        return;
    i32 t = boat->chosenTarget;
    BoatRecord* target = Boattab_Boat(t);
    if (!target)
        return;
    if (Reput_AtWar(boat->nation, target->nation)) {
        AgainstEnemy(slot, boat, target, t);
        return;
    }
    // A neutral target that is also the ordered target is left alone. Friends and other neutrals
    // go on to the passing check.
    bool neutral = !Reput_AtPeace(boat->nation, target->nation);
    if (neutral && t == boat->orderedTarget)
        return;
    AmongFriends(slot, boat, target, t);
}

void BoatAi_AutoFire(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    // An aim x of -1 marks a side with no aim, and at least one side needs one. The player's boats
    // at a town never fire.
    if (!boat || (boat->leftAim.x == -1.0f && boat->rightAim.x == -1.0f))
        return;
    if (boat->nation == PlayerNation && boat->atTown)
        return;
    const BoatBehaviour* top = Order_Top(slot);
    // Pushed only when loaded and not already firing, so only one fire behaviour is on top at a
    // time.
    if (boat->reload == 0 && (!top || top->kind != BEHAVIOUR_FIRE))
        PushCommand(slot, BEHAVIOUR_FIRE, PRIORITY_FIRE, boat->chosenTarget, FIRE_COMMAND);
}
