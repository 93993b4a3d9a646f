// Broadsides, the shot queue, cannonball flight, hits and landings, damage
// and reloading, on an open sea of 32 x 32 cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/town.h"
#include "interface/alert.h"
#include "sea/occupancy.h"
#include "sea/proximity.h"
#include "tests/sea/combatfixture.h"

namespace {

// Shared by the broadside tests: counts queued shots by heading and spawns a boat's ball at an
// absolute position.
class BroadsideTest : public CombatTest {
protected:
    // Entries of the shot queue on that heading.
    static i32 QueuedOn(i32 heading)
    {
        i32 n = 0;
        // The loop runs through ShotQueue.last inclusive, so last is the index of the final queued
        // entry.
        for (i32 i = 0; i <= ShotQueue.last; ++i)
            n += ShotQueue.entries[i].heading == static_cast<u32>(heading);
        return n;
    }

    // A ball of the boat from (x, y), toward heading - 4.
    static i32 BallFrom(i32 shooter, i32 x, i32 y, i32 heading = 0)
    {
        const BoatRecord& b = BoatTable[shooter];
        // Canball_Spawn takes the position as an offset from the shooter's head, so the helper
        // subtracts head.x and head.y. It returns the ball's index, or -1 when the table is full.
        return Canball_Spawn(&b.head, 1, x - b.head.x, y - b.head.y, 320, heading);
    }
};

TEST_F(BroadsideTest, EachBatteryQueuesItsShotsFromTheBallsAboard)
{
    // Each row gives the guns, the balls aboard, which batteries fire, the type's TIRS cap and the
    // shots expected from each firing battery.
    struct Case {
        i32 cannons, balls, left, right, tirs;
        i32 perBattery;
    } cases[] = {
        {12, 40, 1, 1, 5, 5},   // 6 a side
        {12, 7, 1, 1, 5, 3},    // 7 balls: 3 a side
        {1, 40, 1, 1, 5, 1},    // a single gun fires on both sides
        {12, 1, 1, 1, 5, 0},    // one ball cannot serve two sides
        {12, 2, 1, 0, 5, 1},    // one side: as many guns as balls
        {12, 40, 0, 1, 5, 5},
        {12, 40, 1, 1, 4, 4},   // the type's TIRS caps the shots
        {12, 40, 1, 1, 0, 0},   // TIRS 0: nothing
    };
    // Worked row: 12 guns, 7 balls and both batteries give 6 guns a side, but the balls give only
    // 3 a side, so 6 shots leave 1 ball. With 40 balls, 6 guns a side are capped to 5 by TIRS 5.
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        Bgtir_ClearQueue();
        // The third argument picks the side, where 1 and 2 are enemies. The fourth sets heading 3,
        // and the last two set guns and balls.
        i32 slot = Armed(320, 320, 1, 3, c.cannons, c.balls);
        BoatRecord& b = BoatTable[slot];
        BoatLimits[b.type].shots = c.tirs;
        b.leftBattery = static_cast<u32>(c.left);
        b.rightBattery = static_cast<u32>(c.right);
        Bgtir_FireBroadside(&b);
        SCOPED_TRACE(testing::Message() << c.cannons << " cannons, " << c.balls << " balls, TIRS " << c.tirs);
        // The right battery at heading 3 fires the guns of heading 11.
        EXPECT_EQ(QueuedOn(3), c.left * c.perBattery);
        EXPECT_EQ(QueuedOn(11), c.right * c.perBattery);
        // Each queued shot uses one ball.
        EXPECT_EQ(b.stock[GOODS_CANNONBALLS], c.balls - Shots());
        // The guns start reloading only when at least one shot was queued.
        EXPECT_EQ(b.reload, Shots() > 0 ? RELOAD_TICKS : 0);
        for (i32 i = 0; i <= ShotQueue.last; ++i) {
            const ShotQueueEntry& e = ShotQueue.entries[i];
            // Every entry's delay stays below SHOT_MAX_DELAY, and its offset is one of the five
            // gun offsets for its heading.
            EXPECT_LT(e.delay, SHOT_MAX_DELAY);
            EXPECT_TRUE(std::any_of(std::begin(GunOffsets[e.heading]), std::end(GunOffsets[e.heading]),
                                    [&](const GunOffset& g) { return g.dx == e.dx && g.dy == e.dy; }));
        }
    }
}

TEST_F(BroadsideTest, GunOffsetsTurnWithTheHeading)
{
    const GunOffset east[5] = {{0, -13}, {7, -12}, {-8, -11}, {15, -10}, {-16, -9}};
    // Heading 8 is heading 4 turned a quarter: (dx, dy) becomes (-dy, dx), so (7, -12) becomes
    // (12, 7).
    const GunOffset south[5] = {{13, 0}, {12, 7}, {11, -8}, {10, 15}, {9, -16}};
    for (i32 i = 0; i < 5; ++i) {
        EXPECT_EQ(GunOffsets[4][i].dx, east[i].dx) << i;
        EXPECT_EQ(GunOffsets[4][i].dy, east[i].dy) << i;
        EXPECT_EQ(GunOffsets[8][i].dx, south[i].dx) << i;
        EXPECT_EQ(GunOffsets[8][i].dy, south[i].dy) << i;
    }
}

TEST_F(BroadsideTest, TheQueueRefusesItsHundredAndFirstShotAndDropsShotsOfSunkBoats)
{
    i32 slot = Armed(320, 320, 1);
    // Each accepted shot returns its queue index in order. The shot past SHOT_QUEUE_LIMIT returns
    // -1 and reports ERR_SHOT_QUEUE_FULL exactly once.
    for (i32 i = 0; i < SHOT_QUEUE_LIMIT; ++i)
        ASSERT_EQ(Bgtir_QueueShot(&BoatTable[slot], 0, 0, 0, 0, 128), i);
    EXPECT_EQ(Bgtir_QueueShot(&BoatTable[slot], 0, 0, 0, 0, 128), -1);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_SHOT_QUEUE_FULL});

    // Sunk during the delay: the slot free, then reused by a newer boat.
    Bgtir_ClearQueue();
    Bgtir_QueueShot(&BoatTable[slot], 0, 0, 0, 0, 128);
    Boattab_Delete(slot);
    // The shot of a boat deleted during its delay is dropped on update rather than fired.
    Bgtir_UpdateQueue();
    EXPECT_EQ(Shots(), 0);
    i32 first = Armed(320, 320, 1);
    Bgtir_QueueShot(&BoatTable[first], 0, 0, 0, 0, 128);
    Boattab_Delete(first);
    // The freed slot goes to a new boat. The old shot is still dropped, so the queue tells the new
    // boat apart from the one that queued it.
    ASSERT_EQ(Armed(320, 320, 1), first);
    Bgtir_UpdateQueue();
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Balls(), 0);

    // A live boat's shot counts its delay down, then fires.
    Bgtir_QueueShot(&BoatTable[first], 2, 0, 0, 0, 128);
    Bgtir_UpdateQueue();
    Bgtir_UpdateQueue();
    EXPECT_EQ(Balls(), 0);
    Bgtir_UpdateQueue();
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Balls(), 1);
}

TEST_F(BroadsideTest, BallsFlyEightPixelsATickAlongTheAxesForALifetimeFromTheRange)
{
    // One velocity per heading. Heading 0 flies west at (-8, 0), heading 4 north at (0, -8), and
    // diagonals move (±4, ±4).
    const i32 v[16][2] = {{-8, 0}, {-6, -2}, {-4, -4}, {-2, -6}, {0, -8}, {2, -6}, {4, -4}, {6, -2},
                          {8, 0},  {6, 2},   {4, 4},   {2, 6},   {0, 8},  {-2, 6}, {-4, 4}, {-6, 2}};
    i32 shooter = Armed(320, 320, 1);
    for (i32 h = 0; h < 16; ++h) {
        i32 i = BallFrom(shooter, 320, 320, h);
        EXPECT_EQ(CannonballTable.balls[i].vx, v[h][0]) << h;
        EXPECT_EQ(CannonballTable.balls[i].vy, v[h][1]) << h;
    }
    Canball_ClearAll();
    i32 low = 100, high = 0;
    for (i32 k = 0; k < 200; ++k) {
        // Over 200 spawns the lifetime varies, and the test expects to see both extremes, 43 and
        // 49.
        i32 life = CannonballTable.balls[BallFrom(shooter, 320, 320)].lifetime;
        low = std::min(low, life);
        high = std::max(high, life);
        Canball_ClearAll();
    }
    EXPECT_EQ(low, 43);
    EXPECT_EQ(high, 49);
    // The kind's range caps the battery's.
    CanballSettings.range[BALL_NORMAL] = 64;
    EXPECT_LE(CannonballTable.balls[BallFrom(shooter, 320, 320)].lifetime, 6 + 1 + 8 - 2);
}

TEST_F(BroadsideTest, APointBlankBallSparesFriendsAndStrikesTheFirstEnemy)
{
    // Balls fly west along row 12 from x 280: ages 1 to 4 over x 272 .. 248.
    i32 shooter = Armed(800, 800, 1);
    // Same side as the shooter, and its cells lie under the ball's first four ticks, so the ball
    // passes it unharmed.
    i32 friendly = Armed(240, 400, 1);   // its cells: x 192 .. 287
    i32 ball = BallFrom(shooter, 280, 400);
    for (i32 age = 1; age <= 4; ++age)
        Canball_UpdateAll();
    EXPECT_EQ(Balls(), 1);
    EXPECT_EQ(CannonballTable.balls[ball].age, 4);
    EXPECT_EQ(BoatTable[friendly].hull, BoatLimits[0].hull);

    Canball_ClearAll();
    Boattab_Delete(friendly);
    // An enemy whose cells start at x 255. The ball spawned at 264 reaches 248 on its second tick
    // and hits for 5, and the hit removes it.
    i32 enemy = Armed(208, 400, 2);      // its cells: x 160 .. 255
    BallFrom(shooter, 264, 400);         // age 1 at 256, age 2 at 248
    Canball_UpdateAll();
    EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull);
    Canball_UpdateAll();
    EXPECT_EQ(Balls(), 0);
    EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull - 5);
    // The hit sets lastAttacker and reports it, and by the time the update returns the field is -1
    // again.
    EXPECT_EQ(BoatTable[enemy].lastAttacker, -1);   // reported, then forgotten

    // From age 5 on a ball only flies over.
    i32 late = BallFrom(shooter, 296, 400);
    // Age 4 makes the next tick age 5, past the point-blank window, so the ball flies over the
    // enemy.
    CannonballTable.balls[late].age = 4;
    for (i32 k = 0; k < 4; ++k)
        Canball_UpdateAll();
    EXPECT_EQ(Balls(), 1);
    EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull - 5);
}

// A ball strikes at point blank only in its first four ticks: one that
// reaches the enemy's cell at its fourth tick hits, at its fifth flies over.
TEST_F(BroadsideTest, OnlyTheFirstFourTicksOfFlightStrikeAtPointBlank)
{
    // ageBefore + 1 is the age at which the ball crosses the enemy's cell at x 248. Ages 1 and 4
    // hit; ages 5 and 10 do not.
    struct Case {
        i32 ageBefore;
        bool hit;
    } cases[] = {{0, true}, {3, true}, {4, false}, {9, false}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        Canball_ClearAll();
        i32 shooter = Armed(800, 800, 1);
        i32 enemy = Armed(208, 400, 2);   // its cells: x 160 .. 255
        i32 ball = BallFrom(shooter, 256, 400);
        CannonballTable.balls[ball].age = c.ageBefore;
        Canball_UpdateAll();              // over x 248, the enemy's cell
        SCOPED_TRACE(testing::Message() << "age " << c.ageBefore + 1 << " over the enemy");
        EXPECT_EQ(Balls(), c.hit ? 0 : 1);
        EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull - (c.hit ? 5 : 0));
    }
}

// A boat in a boarding is spared while its engagement is being resolved
// (rounds, the tactical battle, the outcome), not while it counts down; its
// town engagement speaks before its boat engagement.
TEST_F(BroadsideTest, BallsSpareABoatWhoseBoardingIsBeingResolved)
{
    // The engagement fields hold an index plus one, with 0 meaning none: townEngagement 1 reads
    // EngagementTable[0] and boatEngagement 2 reads EngagementTable[1].
    struct Case {
        i32 townState, boatState;   // 0: in no such engagement
        i32 valid;
    } cases[] = {
        {0, 0, 1},
        {0, ENGAGEMENT_COUNTDOWN, 1},
        {0, ENGAGEMENT_ROUNDS, 0},
        {0, ENGAGEMENT_TACTICAL, 0},
        {0, ENGAGEMENT_OUTCOME, 0},
        {ENGAGEMENT_COUNTDOWN, ENGAGEMENT_ROUNDS, 1},
        {ENGAGEMENT_ROUNDS, ENGAGEMENT_COUNTDOWN, 0},
    };
    i32 shooter = Armed(800, 800, 1);
    i32 enemy = Armed(208, 400, 2);
    i32 ball = BallFrom(shooter, 256, 400);
    for (const Case& c : cases) {
        AboEngage_ResetAll();
        BoatRecord& b = BoatTable[enemy];
        b.townEngagement = c.townState ? 1 : 0;
        b.boatEngagement = c.boatState ? 2 : 0;
        EngagementTable[0].state = c.townState;
        EngagementTable[1].state = c.boatState;
        EXPECT_EQ(Canball_IsValidTarget(ball, enemy), c.valid)
            << "town engagement state " << c.townState << ", boat engagement state " << c.boatState;
    }
    // Clears the engagements so later tests see the enemy in none.
    AboEngage_ResetAll();
    BoatTable[enemy].townEngagement = BoatTable[enemy].boatEngagement = 0;
}

TEST_F(BroadsideTest, ABallOfAReplacedShooterHitsNothingButOneOfASunkShooterStillDoes)
{
    i32 shooter = Armed(800, 800, 1);
    i32 enemy = Armed(208, 400, 2);
    BallFrom(shooter, 248, 400);
    // The shooter's slot is empty, not reused, so the ball still strikes for 5.
    Boattab_Delete(shooter);
    Canball_UpdateAll();
    EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull - 5);

    shooter = Armed(800, 800, 1);
    BallFrom(shooter, 248, 400);
    Boattab_Delete(shooter);
    // The slot now holds a different boat. Its predecessor's ball strikes nothing and flies on
    // until its lifetime is forced to 0, and then the next update removes it.
    ASSERT_EQ(Armed(800, 800, 2), shooter);   // a newer boat in the slot
    Canball_UpdateAll();
    EXPECT_EQ(Balls(), 1);
    CannonballTable.balls[0].lifetime = 0;
    Canball_UpdateAll();
    EXPECT_EQ(Balls(), 0);
    EXPECT_EQ(BoatTable[enemy].hull, BoatLimits[0].hull - 5);
}

TEST_F(BroadsideTest, ALandingBallStrikesOnlyALoneEnemy)
{
    i32 shooter = Armed(800, 800, 1);
    i32 friendly = Armed(400, 400, 1);
    i32 enemy = Armed(600, 400, 2);
    // Two enemies 32 pixels apart share cells, so those cells are marked OCC_SEVERAL_BOATS.
    i32 crowd[2] = {Armed(200, 600, 2), Armed(232, 600, 2)};   // share cells
    struct Case {
        i32 x, y, slot, hurt;
    } cases[] = {{400, 400, friendly, 0}, {600, 400, enemy, 5}, {216, 600, crowd[0], 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(OccupancyMap[Cell(c.x, c.y)] & OCC_CLASS_MASK,
                  c.slot == crowd[0] ? OCC_SEVERAL_BOATS : OCC_ONE_BOAT);
        i32 ball = BallFrom(shooter, c.x + 8, c.y);
        // Age 10 with lifetime 11 makes the next update the landing tick, after the ball moves 8
        // west onto (x, y).
        CannonballTable.balls[ball].age = 10;
        CannonballTable.balls[ball].lifetime = 11;
        Canball_UpdateAll();
        EXPECT_EQ(Balls(), 0);
        // A landing ball hurts a lone enemy for 5 and leaves a friend or a crowded cell untouched,
        // though it is removed in every case.
        EXPECT_EQ(BoatTable[c.slot].hull, BoatLimits[0].hull - c.hurt) << c.x;
    }
    EXPECT_EQ(BoatTable[crowd[1]].hull, BoatLimits[0].hull);
}

// Town 0 of the player on the open sea, its four buildings standing, for
// the balls that land on its ground.
class BallLandingTest : public BroadsideTest {
protected:
    // Saves BuildingLevels, puts one town owned by player 1 on the map with every building at
    // health 100, sets the normal-ball damage of each struck kind to 7, and clears the attack
    // alerts. TearDown restores the levels and empties the town table.
    void SetUp() override
    {
        BroadsideTest::SetUp();
        savedLevels = BuildingLevels;
        MapTownCount = 1;
        TownRecord& t = TownTable[0];
        t.kind = TOWN_KIND_NORTH;
        t.owner = 1;
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            t.buildings[k].kind = k;
            t.buildings[k].town = 0;
            t.buildings[k].level = 0;
            t.buildings[k].health = 100;
        }
        BuildingLevels.drydockDamage[BALL_NORMAL] = 7;
        BuildingLevels.lighthouseDamage[BALL_NORMAL] = 7;
        BuildingLevels.fortressDamage[BALL_NORMAL] = 7;
        for (i32& attacker : AlertTownAttacker)
            attacker = 0;
    }

    void TearDown() override
    {
        BuildingLevels = savedLevels;
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        BroadsideTest::TearDown();
    }

    BuildingLevelTables savedLevels = {};
};

TEST_F(BallLandingTest, ABallLandingOnTownGroundStrikesTheBuildingThere)
{
    struct Case {
        const char* ground;
        u16 occupancy;
        u32 cellKind;
        i32 struck;   // building kind, -1 none
    } cases[] = {
        {"fortress ground", OCC_FORTRESS, CELL_KIND_FORTRESS, BUILDING_FORTRESS},
        {"the drydock", OCC_BUILDING, CELL_KIND_DRYDOCK, BUILDING_DRYDOCK},
        {"the lighthouse", OCC_BUILDING, CELL_KIND_LIGHTHOUSE, BUILDING_LIGHTHOUSE},
        {"the house's ground", OCC_BUILDING, CELL_KIND_HOUSE, -1},
    };
    const i32 x = 400, y = 400, cell = Cell(x, y);
    i32 shooter = Armed(800, 800, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        for (BuildingRecord& b : TownTable[0].buildings)
            b.health = 100;
        AlertTownAttacker[0] = 0;
        // Marks the landing cell with the case's kind and town id 0, then gives it the case's
        // occupancy class.
        MapGrid[cell] = Cell_WithId(Cell_WithKind(MapGrid[cell], c.cellKind), 0);
        OccupancyMap[cell] = static_cast<u16>(c.occupancy | 0);
        i32 ball = BallFrom(shooter, x + 8, y);
        CannonballTable.balls[ball].age = 10;
        CannonballTable.balls[ball].lifetime = 11;
        Canball_UpdateAll();
        EXPECT_EQ(Balls(), 0);
        for (i32 k = 0; k < BUILDING_KINDS; ++k)
            EXPECT_EQ(TownTable[0].buildings[k].health, k == c.struck ? 93 : 100) << "building " << k;
        // The town's owner is told of player 2's attack only when a building was hit.
        EXPECT_EQ(AlertTownAttacker[0], c.struck >= 0 ? 2 : 0);   // the player hears of it
    }
}

TEST_F(BroadsideTest, BallsLeaveDotsOverTheCellsThePlayerSees)
{
    Fow_AllocVisibilityMap();
    ASSERT_NE(VisibilityMap, nullptr);
    // Only the cell at x 416 is seen. The ball from 424 passes over it on its first tick, and the
    // second ball stays out of sight.
    VisibilityMap[Cell(416, 400)] = FOW_SIGHT_ONE;
    i32 shooter = Armed(800, 800, 1);
    BallFrom(shooter, 424, 400);   // seen at its first tick only
    BallFrom(shooter, 400, 200);
    for (i32 k = 0; k < 3; ++k)
        Canball_UpdateAll();
    // DotLastUsed 0 means exactly one dot was drawn.
    ASSERT_EQ(DotLastUsed, 0);
    EXPECT_EQ(DotTable[0].x, 416);
    EXPECT_EQ(DotTable[0].colour, BALL_TRAIL_COLOUR);

    Pixel_Reset();
    Canball_ClearAll();
    // Crockery balls leave no trail. BALL_FORTRESS is refused as a boat's ammunition, so the boat
    // keeps crockery.
    Canball_SetBoatAmmo(shooter, BALL_CROCKERY);
    BallFrom(shooter, 424, 400);
    Canball_UpdateAll();
    EXPECT_EQ(DotLastUsed, -1);
    EXPECT_EQ(CannonballTable.balls[0].kind, BALL_CROCKERY);
    Canball_SetBoatAmmo(shooter, BALL_FORTRESS);   // not a boat's ammunition
    EXPECT_EQ(BoatTable[shooter].ammunition, BALL_CROCKERY);
}

TEST_F(BroadsideTest, TheTableRefusesItsThreeHundredAndFirstBallAndBallsLeavingTheMapGo)
{
    i32 shooter = Armed(320, 320, 1);
    // Balls take indices 0 up to BALL_TABLE_LIMIT - 1. The next spawn returns -1 and reports
    // ERR_BALL_TABLE_FULL once.
    for (i32 i = 0; i < BALL_TABLE_LIMIT; ++i)
        ASSERT_EQ(BallFrom(shooter, 320, 320), i);
    EXPECT_EQ(BallFrom(shooter, 320, 320), -1);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_BALL_TABLE_FULL});
    Canball_ClearAll();
    // From x 4 the first westward tick leaves the map, and the ball is removed.
    BallFrom(shooter, 4, 320);   // flies west off the map
    Canball_UpdateAll();
    EXPECT_EQ(Balls(), 0);
}

TEST_F(BroadsideTest, DamagePartsKeepAManAboardAndNoStockBelowZero)
{
    // Men never drop below 1: 6 men take 5 and keep 1. DAMAGE_MEN_TWICE doubles the amount, so 40
    // becomes 30, 11 becomes 1 and 12 becomes 2. Guns and goods stop at 0, part 6 does nothing,
    // and 500 takes only 60 off the hull.
    struct Case {
        i32 part, men, amount;
        i32 hull, sails, menAfter, cannons, goods;
    } cases[] = {
        {DAMAGE_HULL, 40, 5, -5, 0, 40, 12, 30},  {DAMAGE_SAILS, 40, 5, 0, -5, 40, 12, 30},
        {DAMAGE_MEN, 40, 5, 0, 0, 35, 12, 30},    {DAMAGE_MEN_TWICE, 40, 5, 0, 0, 30, 12, 30},
        {DAMAGE_CANNONS, 40, 5, 0, 0, 40, 7, 30}, {DAMAGE_MERCHANDISE, 40, 5, 0, 0, 40, 12, 25},
        {6, 40, 5, 0, 0, 40, 12, 30},             {DAMAGE_MEN, 6, 5, 0, 0, 1, 12, 30},
        {DAMAGE_MEN_TWICE, 11, 5, 0, 0, 1, 12, 30}, {DAMAGE_MEN_TWICE, 12, 5, 0, 0, 2, 12, 30},
        {DAMAGE_CANNONS, 40, 50, 0, 0, 40, 0, 30}, {DAMAGE_MERCHANDISE, 40, 50, 0, 0, 40, 12, 0},
        {DAMAGE_HULL, 40, 500, -60, 0, 40, 12, 30},
    };
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        i32 slot = Armed(320, 320, 2, 0, 12, 40, c.men);
        BoatRecord& b = BoatTable[slot];
        b.stock[GOODS_MERCHANDISE1] = 30;
        Boat_ApplyDamage(slot, c.part, c.amount);
        SCOPED_TRACE(testing::Message() << "part " << c.part << " men " << c.men << " amount " << c.amount);
        EXPECT_EQ(b.hull, BoatLimits[0].hull + c.hull);
        EXPECT_EQ(b.sails, BoatLimits[0].sails + c.sails);
        EXPECT_EQ(b.stock[GOODS_MEN], c.menAfter);
        EXPECT_EQ(b.stock[GOODS_CANNONS], c.cannons);
        EXPECT_EQ(b.stock[GOODS_MERCHANDISE1], c.goods);
    }
}

TEST_F(BroadsideTest, EachBallKindStrikesItsOwnPart)
{
    // With every rolled part turned to cannons, the part that changes shows the kind's own damage.
    // Normal and explosive balls strike the hull, chain strikes the sails and crockery strikes the
    // men.
    for (i32 k = 0; k < BALL_PART_CODES; ++k) {
        CanballSettings.normalParts[k] = DAMAGE_CANNONS;
        CanballSettings.exploParts[k] = DAMAGE_CANNONS;
    }
    struct Case {
        i32 kind;
        bool hull, sails, men;
    } cases[] = {{BALL_NORMAL, true, false, false},
                 {BALL_CHAIN, false, true, false},
                 {BALL_EXPLOSIVE, true, false, false},
                 {BALL_CROCKERY, false, false, true}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        Canball_ClearAll();
        i32 shooter = Armed(800, 800, 1);
        i32 enemy = Armed(320, 320, 2, 0, 12, 40, 40);
        BoatRecord& e = BoatTable[enemy];
        i32 hull = e.hull, sails = e.sails, men = e.stock[GOODS_MEN];
        i32 ball = BallFrom(shooter, 320, 320);
        CannonballTable.balls[ball].kind = static_cast<u8>(c.kind);
        Canball_HitBoat(ball, enemy);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        EXPECT_EQ(e.hull < hull, c.hull);
        EXPECT_EQ(e.sails < sails, c.sails);
        EXPECT_EQ(e.stock[GOODS_MEN] < men, c.men);
    }
}

TEST_F(BroadsideTest, AHitScalesWithTheShootersGunsAndASinkingHullTakesNoSecondRoll)
{
    for (i32 k = 0; k < BALL_PART_CODES; ++k)
        CanballSettings.normalParts[k] = DAMAGE_CANNONS;
    struct Case {
        i32 shooterCannons, hull, hullAfter, cannonsAfter;
    } cases[] = {{15, 60, 55, 7}, {25, 60, 50, 2}, {25, 8, 0, 12}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        Canball_ClearAll();
        i32 shooter = Armed(800, 800, 1, 0, c.shooterCannons);
        i32 enemy = Armed(320, 320, 2);
        BoatTable[enemy].hull = c.hull;
        Canball_HitBoat(BallFrom(shooter, 320, 320), enemy);
        SCOPED_TRACE(testing::Message() << c.shooterCannons << " cannons, hull " << c.hull);
        EXPECT_EQ(BoatTable[enemy].hull, c.hullAfter);
        EXPECT_EQ(BoatTable[enemy].stock[GOODS_CANNONS], c.cannonsAfter);
    }
    // Settings below 0 count as 0: a hit never mends.
    CanballSettings.damage[BALL_NORMAL] = -7;
    i32 enemy = Armed(320, 420, 2);
    BoatTable[enemy].hull = 30;
    Canball_HitBoat(BallFrom(Armed(800, 600, 1), 320, 420), enemy);
    EXPECT_EQ(BoatTable[enemy].hull, 30);
}

TEST_F(BroadsideTest, AHitPlayersBoatMayFightBack)
{
    i32 shooter = Armed(800, 800, 2);
    i32 own = Armed(320, 320, 1);
    ASSERT_EQ(BoatTable[own].autoFight[0], 0u);
    // After player 2 hits one of player 1's boats, its first autoFight flag is set.
    Canball_HitBoat(BallFrom(shooter, 320, 320), own);
    EXPECT_EQ(BoatTable[own].autoFight[0], 1u);
}

TEST_F(BroadsideTest, GunsReloadForThirtyTicksAndANewBoatInTheSlotFiresAtOnce)
{
    // 400 balls, so the supply never limits the repeated broadsides.
    i32 slot = Armed(320, 320, 1, 0, 12, 400);
    BoatRecord& b = BoatTable[slot];
    b.leftBattery = 1;
    Bgtir_FireBroadside(&b);
    i32 fired = Shots();
    ASSERT_GT(fired, 0);
    const i32 reloadTicks = 30;   // guns reload for 30 ticks
    // For 29 ticks a new broadside queues nothing. The 30th update empties ReloadList and the next
    // broadside fires again.
    for (i32 tick = 1; tick < reloadTicks; ++tick) {
        Reload_UpdateAll();
        Bgtir_FireBroadside(&b);
        ASSERT_EQ(Shots(), fired) << tick;
    }
    Reload_UpdateAll();
    EXPECT_EQ(ReloadList.last, -1);
    Bgtir_FireBroadside(&b);
    EXPECT_EQ(Shots(), 2 * fired);

    // The slot's entry goes with the boat: the next one fires at once and
    // counts down once a tick.
    Bgtir_ClearQueue();
    // Deleting the boat removes its reload entry, so the new boat in the slot fires at once.
    Boattab_Delete(slot);
    EXPECT_EQ(ReloadList.last, -1);
    ASSERT_EQ(Armed(320, 320, 1, 0, 12, 400), slot);
    b.leftBattery = 1;
    Bgtir_FireBroadside(&b);
    EXPECT_EQ(Shots(), fired);
    // The entry added by firing is already in the list, so adding the slot again returns index 0
    // instead of a second entry, and one update counts it down by one tick.
    EXPECT_EQ(Reload_Add(slot), 0);   // listed once
    Reload_UpdateAll();
    EXPECT_EQ(b.reload, RELOAD_TICKS - 1);
}

} // namespace
