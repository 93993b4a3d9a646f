// The threat scan and the boats' own decisions on an open sea: nation 2 is
// at war with the player's nation 1 and at peace with nation 3; nations 4
// and 5 are neutral to everybody.
#include <gtest/gtest.h>

#include "boarding/aboengage.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "sea/boatai.h"
#include "sea/orderhandler.h"
#include "sea/threat.h"
#include "tests/sea/combatfixture.h"

namespace {

class BoatAiTest : public CombatTest {
protected:
    void TearDown() override
    {
        BoatAiEngagements = {AboEngage_TownOf, AboEngage_SideNation};
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        CombatTest::TearDown();
    }

    // A boat on its guard, as every boat starts.
    i32 Guarding(float x, float y, i32 nation, i32 cannons = 12, i32 men = 40, i32 heading = 0)
    {
        i32 slot = Armed(x, y, nation, heading, cannons, 40, men);
        Order_GuardHere(slot);
        return slot;
    }

    static void Decide(i32 slot)
    {
        Threat_Scan(slot);
        BoatAi_ChooseBehaviour(slot);
        BoatAi_AutoFire(slot);
    }

    static u32 TopKind(i32 slot) { return Order_Top(slot)->kind; }
    static const BoatOrder& TopOrder(i32 slot) { return Order_OrdersOf(Order_Top(slot))[0]; }
};

TEST_F(BoatAiTest, AComputerBoatFleesUnlessItIsSoundArmedAndStronger)
{
    struct Case {
        u32 damageClass;
        i32 cannons, men, enemyMen;
        u32 behaviour;
    } cases[] = {
        {2, 20, 300, 10, BEHAVIOUR_FLEE},   // badly damaged
        {0, 1, 300, 10, BEHAVIOUR_FLEE},    // one gun
        {0, 20, 10, 300, BEHAVIOUR_FLEE},   // outgunned
        {0, 20, 300, 10, BEHAVIOUR_PF},
    };
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        i32 boat = Guarding(320, 320, 2, c.cannons, c.men);
        i32 enemy = Guarding(440, 320, 1, 2, c.enemyMen);
        BoatTable[boat].damageClass = c.damageClass;
        Threat_Scan(boat);
        BoatAi_ChooseBehaviour(boat);
        SCOPED_TRACE(testing::Message() << "class " << c.damageClass << ", " << c.cannons << " cannons, "
                                        << c.men << " men against " << c.enemyMen);
        ASSERT_EQ(BoatTable[boat].chosenTarget, enemy);
        EXPECT_EQ(TopKind(boat), c.behaviour);
        EXPECT_EQ(Order_Top(boat)->priority, PRIORITY_OWN_DECISION);
        EXPECT_EQ(TopOrder(boat).kind, c.behaviour == BEHAVIOUR_PF ? ORDER_PARALELFIGHT : ORDER_FLEE);
        EXPECT_EQ(TopOrder(boat).target, enemy);
        // Already doing it: nothing is pushed again.
        BoatTable[boat].orderTicks = 7;
        Threat_Scan(boat);
        BoatAi_ChooseBehaviour(boat);
        EXPECT_EQ(BoatTable[boat].orderTicks, 7);
    }
}

TEST_F(BoatAiTest, APlayersBoatFiresAbeamButManoeuvresOnlyAfterBeingHit)
{
    i32 own = Guarding(320, 320, 1, 20, 300);
    i32 enemy = Guarding(448, 320, 2, 2, 10);   // starboard, heading 0
    Decide(own);
    EXPECT_EQ(BoatTable[own].rightAim.x, 448.0f);
    EXPECT_EQ(BoatTable[own].leftAim.x, -1.0f);
    EXPECT_EQ(TopKind(own), BEHAVIOUR_FIRE);
    Order_PopBehaviour(own);
    ASSERT_EQ(BoatTable[own].behaviourCount, 1);

    BoatTable[own].atTown = 1;   // lying at a town it looks at nothing
    Decide(own);
    EXPECT_EQ(BoatTable[own].behaviourCount, 1);
    EXPECT_EQ(BoatTable[own].seenBoats[0] | BoatTable[own].seenBoats[1], 0u);
    BoatTable[own].atTown = 0;

    BoatTable[own].reload = 5;   // loading: no broadside
    Boat_MarkUnderFire(own);
    Decide(own);
    EXPECT_EQ(TopKind(own), BEHAVIOUR_PF);
    EXPECT_EQ(TopOrder(own).target, enemy);
    EXPECT_EQ(BoatTable[own].autoFight[0], 1u);

    Boattab_Delete(enemy);
    Threat_Scan(own);
    EXPECT_EQ(BoatTable[own].autoFight[0], 0u);
}

// A player's boat under an order of the player keeps to it: hit or not, it
// starts a gun fight of its own only with no more than its guard aboard.
// A computer boat fights whatever its stack holds.
TEST_F(BoatAiTest, OnlyABoatLeftToItselfStartsAGunFight)
{
    struct Case {
        i32 nation, playerOrders;
        bool fights;
    } cases[] = {{1, 0, true}, {1, 1, false}, {1, 2, false}, {2, 1, true}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        i32 enemyNation = c.nation == 1 ? 2 : 1;
        i32 boat = Guarding(320, 320, c.nation, 20, 300);
        Guarding(448, 320, enemyNation, 2, 10);
        for (i32 k = 0; k < c.playerOrders; ++k) {
            Order_PushBehaviour(boat, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, 1);
            Order_AppendSimple(boat, ORDER_WAIT, ORDER_UNTIL_FINISHED, 0);
        }
        BoatTable[boat].reload = 5;   // no broadside in the way
        Boat_MarkUnderFire(boat);
        Decide(boat);
        const BoatRecord& b = BoatTable[boat];
        bool fights = false;
        for (i32 i = 0; i < b.behaviourCount; ++i)
            fights = fights || b.behaviours[i].kind == BEHAVIOUR_PF;
        EXPECT_EQ(fights, c.fights) << "nation " << c.nation << " with " << c.playerOrders
                                    << " orders of the player";
    }
}

TEST_F(BoatAiTest, AFriendAheadIsPassedUnlessItSailsTheSameWayAsFast)
{
    struct Case {
        u8 motion;
        i8 speed;
        i32 heading;
        bool passed;
    } cases[] = {{MOTION_SAILING, 3, 0, false}, {MOTION_SAILING, 1, 0, true},
                 {MOTION_IDLE, 3, 0, true},     {MOTION_SAILING, 3, 4, true}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        i32 boat = Guarding(320, 480, 2);
        i32 ahead = Guarding(320, 330, 2, 12, 40, c.heading);   // 150 px ahead
        BoatTable[boat].motionState = MOTION_SAILING;
        BoatTable[boat].speed = 3;
        BoatTable[ahead].motionState = c.motion;
        BoatTable[ahead].speed = c.speed;
        Decide(boat);
        SCOPED_TRACE(testing::Message() << "motion " << int(c.motion) << " speed " << int(c.speed)
                                        << " heading " << c.heading);
        ASSERT_TRUE(BoatTable[boat].friendlyAhead[0] & (1u << ahead));
        EXPECT_EQ(TopKind(boat) == BEHAVIOUR_CT, c.passed);
        if (c.passed) {
            EXPECT_EQ(TopOrder(boat).target, ahead);
        }
    }
    // Out of the box round the boat: nobody is passed.
    Boattab_DeleteAll();
    i32 boat = Guarding(320, 600, 2);
    Guarding(320, 400, 2);
    BoatTable[boat].motionState = MOTION_SAILING;
    Decide(boat);
    EXPECT_EQ(TopKind(boat), BEHAVIOUR_FREE);
}

TEST_F(BoatAiTest, TheTargetIsTheMostHatedBoatSeenElseTheNearest)
{
    i32 boat = Guarding(320, 320, 2);
    i32 far = Guarding(320, 440, 4), near = Guarding(420, 320, 5);
    Guarding(900, 900, 4);   // out of sight
    struct Case {
        i32 toFar, toNear, target;
    } cases[] = {{80, 30, far}, {30, 80, near}, {30, 30, near}, {0, 0, near}};
    for (const Case& c : cases) {
        Nation_SetAggression(2, 4, c.toFar);
        Nation_SetAggression(2, 5, c.toNear);
        EXPECT_EQ(Threat_ChooseTarget(&BoatTable[boat]), 0);   // nothing seen yet
        Threat_Scan(boat);
        EXPECT_EQ(BoatTable[boat].chosenTarget, c.target) << c.toFar << " " << c.toNear;
        EXPECT_EQ(BoatTable[boat].nearestBoat, near);
        BoatTable[boat].seenBoats[0] = BoatTable[boat].seenBoats[1] = 0;
        BoatTable[boat].chosenTarget = -1;
        BoatTable[boat].targetDistance = THREAT_NO_DISTANCE;
    }
}

TEST_F(BoatAiTest, TheScanNotesTheTownsWhoseGroundItSees)
{
    MapTownCount = 1;
    i32 boat = Guarding(320, 320, 2);
    // Fortress ground of town 0, and of a town 5 the map does not have.
    for (u32 town : {0u, 5u}) {
        i32 cell = Cell(320 + 32 * static_cast<i32>(town) - 64, 256);
        MapGrid[cell] = Cell_WithId(Cell_WithKind(MapGrid[cell], CELL_KIND_FORTRESS), town);
        OccupancyMap[cell] = static_cast<u16>(OCC_FORTRESS | town);
    }
    Threat_Scan(boat);
    EXPECT_EQ(BoatTable[boat].seenTowns, 1u);
}

i32 FakeTown(i32) { return 0; }
i32 FakeSide(i32, i32 side) { return side == 0 ? 1 : 2; }

TEST_F(BoatAiTest, AComputerBoatJoinsATownBoardingItsCrewWins)
{
    MapTownCount = 1;
    TownTable[0].owner = 1;
    BoatAiEngagements = {FakeTown, FakeSide};
    struct Case {
        i32 garrison;
        u32 behaviour;
    } cases[] = {{10, BEHAVIOUR_IA}, {5000, BEHAVIOUR_PF}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        TownTable[0].buildings[BUILDING_HOUSE].health = c.garrison;
        i32 boat = Guarding(320, 320, 2, 20, 300);
        i32 assailed = Guarding(440, 320, 1, 2, 10);
        BoatTable[assailed].townEngagement = 1;
        Threat_Scan(boat);
        BoatAi_ChooseBehaviour(boat);
        EXPECT_EQ(TopKind(boat), c.behaviour) << c.garrison;
        if (c.behaviour != BEHAVIOUR_IA)
            continue;
        EXPECT_EQ(Order_Top(boat)->priority, PRIORITY_ATTACK);
        EXPECT_EQ(TopOrder(boat).kind, ORDER_GOTOPOINT);
        EXPECT_EQ(TopOrder(boat).target, 440);
    }
    // A boat engagement is joined by a nation of either side.
    Boattab_DeleteAll();
    i32 boat = Guarding(320, 320, 2, 20, 300);
    Threat_Scan(boat);
    EXPECT_EQ(BoatAi_JoinWins(&BoatTable[boat], 1, 0), 1);
    BoatTable[boat].nation = 3;
    EXPECT_EQ(BoatAi_JoinWins(&BoatTable[boat], 1, 0), 0);
}

TEST_F(BoatAiTest, NoBoatTakesAMerchantsTownOrItsOwn)
{
    MapTownCount = 1;
    i32 boat = Guarding(320, 320, 2, 20, 300);
    Threat_Scan(boat);
    TownTable[0].buildings[BUILDING_HOUSE].health = 10;
    struct Case {
        u8 owner;
        i32 taken;
    } cases[] = {{1, 1}, {6, 0}, {2, 0}};
    for (const Case& c : cases) {
        TownTable[0].owner = c.owner;
        EXPECT_EQ(BoatAi_CanTakeTown(boat, 0), c.taken) << int(c.owner);
    }
    TownTable[0].owner = 1;
    TownTable[0].buildings[BUILDING_HOUSE].health = 5000;
    EXPECT_EQ(BoatAi_CanTakeTown(boat, 0), 0);
    EXPECT_EQ(BoatAi_CanTakeTown(boat, 5), 0);   // not a town of the map
}

TEST_F(BoatAiTest, StrengthIsWeighedByCourage)
{
    NationTable[2].courageInBoarding = 200;
    EXPECT_EQ(BoatAi_StrengthWins(100, 180, 2, 1), 1);   // 200 x 110 at most against 100 x 180
    EXPECT_EQ(BoatAi_StrengthWins(100, 180, 1, 2), 0);
    EXPECT_EQ(BoatAi_StrengthWins(0, 0, 1, 1), 0);   // a tie is no win
}

// Crews and guns as large as a save may hold, scaled by any MULTIPLY_MEN:
// each boat's strength stops at the 32-bit top, the scan's sums at the top
// a save keeps, and a town's garrison added to them wraps nothing.
TEST_F(BoatAiTest, StrengthsOfTheLargestCrewsNeverWrap)
{
    const i32 top = SAVE_COUNTER_LIMIT - 1, bottom = -SAVE_COUNTER_LIMIT;
    MapTownCount = 1;
    TownTable[0].owner = 1;
    TownTable[0].buildings[BUILDING_HOUSE].health = top;
    BoatAiEngagements = {FakeTown, FakeSide};
    struct Case {
        i32 percent, men, cannons;
        i32 strength;   // of each boat
        i32 sums;       // of the scan
    } cases[] = {
        {100, top, top, 2 * top, top},
        {120, top, top, INT32_MAX, top},
        {top, top, top, INT32_MAX, top},
        {top, bottom, 0, INT32_MIN, bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SCOPED_TRACE(c.men);
        for (i32 n : {1, 2, 3})
            NationTable[n].multiplyMen = c.percent;
        Boattab_DeleteAll();
        i32 boat = Guarding(320, 320, 2, c.cannons, c.men);
        Guarding(320, 440, 3, c.cannons, c.men);   // at peace
        Guarding(440, 320, 1, c.cannons, c.men);   // at war
        EXPECT_EQ(Boat_GunStrength(boat), c.strength);
        Decide(boat);
        const BoatRecord& b = BoatTable[boat];
        EXPECT_EQ(b.ownGuns, c.sums);
        EXPECT_EQ(b.ownCrew, c.sums);
        EXPECT_EQ(b.enemyCrew, c.sums);
        // The town's garrison outweighs them whatever the draw.
        EXPECT_EQ(BoatAi_CanTakeTown(boat, 0), 0);
        EXPECT_EQ(BoatAi_JoinWins(&b, 0, 1), 0);
    }
    for (i32 n : {1, 2, 3})
        NationTable[n].multiplyMen = 100;
}

} // namespace
