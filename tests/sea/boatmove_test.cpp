#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <vector>

#include "engine/ini.h"
#include "interface/minimap.h"
#include "sea/fow.h"
#include "sea/heading.h"
#include "sea/orderhandler.h"
#include "tests/sea/motionfixture.h"

TEST(Heading, FromVectorAndBack)
{
    struct Case { Vector2 v; i32 heading; };
    const Case cases[] = {{{1, 0}, 4}, {{0, 1}, 8}, {{-1, -0.1f}, 12}, {{0.3f, -1}, 1},
                          {{0, -1}, 0}, {{-1, 0.01f}, 12}, {{-0.1f, -1}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Heading_FromVector(c.v), c.heading) << c.v.x << "," << c.v.y;
    for (i32 h = 0; h < 16; ++h)
        EXPECT_EQ(Heading_FromVector(HeadingTable[h]), h);
    Vector2 u;
    Vector_UnitTo({5, 5}, {5, 5}, &u);
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.y, -1);
    struct Diff { i32 a, b, d; };
    for (Diff c : {Diff{2, 14, -4}, Diff{14, 2, 4}, Diff{0, 8, 8}, Diff{8, 0, -8}, Diff{3, 11, 8},
                   Diff{12, 4, -8}, Diff{15, 0, 1}, Diff{0, 15, -1}, Diff{5, 5, 0}})
        EXPECT_EQ(Heading_Diff(c.a, c.b), c.d) << c.a << " to " << c.b;
}

TEST_F(MotionTest, SpeedRows)
{
    LoadIsland();
    i32 s = NewBoat(100, 100);
    BoatRecord& b = BoatTable[s];
    BoatNewSpeedMethod = 0;
    b.sailLevel = 0;
    EXPECT_EQ(BoatMove_ComputeSpeed(&b), 0);
    b.sailLevel = 2;
    // The fallback factor of 16 at full sails and strength 128: (4 x 128 x 16) >> 13 = 1.
    if (Wind_SpeedFactor(b.type, b.heading, 2) == 16) {
        EXPECT_EQ(BoatMove_ComputeSpeed(&b), 1);
    }
    WindState.strength = 1;
    EXPECT_EQ(BoatMove_ComputeSpeed(&b), 1);   // 0 becomes 1
    WindState.strength = 100000;
    EXPECT_EQ(BoatMove_ComputeSpeed(&b), 8);   // capped
}

TEST_F(MotionTest, TurnsTheShortWayEveryFourTicks)
{
    LoadIsland();
    i32 s = NewBoat(100, 100, 2);
    BoatRecord& b = BoatTable[s];
    b.targetHeading = 14;
    i32 ticks = 0;
    while (b.heading != 14 && ticks < 100) {
        BoatMove_TurnStep(&b);
        ++ticks;
        EXPECT_TRUE(b.heading <= 2 || b.heading >= 14);   // anticlockwise through 0
    }
    EXPECT_EQ(ticks, 16);
    b.targetHeading = 2;
    BoatMove_TurnStep(&b);
    EXPECT_EQ(b.turnCounter, 1);   // clockwise back
    b.turnCounter = 0;
    b.heading = 3;
    b.targetHeading = 11;   // half a turn either way: clockwise
    BoatMove_TurnStep(&b);
    EXPECT_EQ(b.turnCounter, 1);
}

// A player's boat asks for a creak on reaching heading 0, 5 or 10; the
// throttle lets one in three requests through.
TEST_F(MotionTest, CreaksOnlyOnTheirHeadings)
{
    LoadIsland();
    i32 own = NewBoat(100, 100, 0, 1), foreign = NewBoat(300, 100, 0, 2);
    struct Case { i32 slot, from, to, throttle, after; };
    const Case cases[] = {
        {own, 4, 5, 0, 2}, {own, 9, 10, 0, 2}, {own, 15, 0, 0, 2}, {own, 5, 4, 1, 1},
        {own, 1, 0, 2, 1}, {own, 5, 6, 0, 0},  {own, 10, 11, 2, 2}, {foreign, 4, 5, 0, 0},
    };
    for (const Case& c : cases) {
        BoatRecord& b = BoatTable[c.slot];
        b.heading = static_cast<u8>(c.from);
        b.turnCounter = 0;
        CreakThrottle = c.throttle;
        for (i32 i = 0; i < BOATMOVE_TURN_TICKS; ++i)
            (c.to == ((c.from + 1) & 15) ? BoatMove_TurnClockwise : BoatMove_TurnAnticlockwise)(&b);
        ASSERT_EQ(b.heading, c.to);
        EXPECT_EQ(CreakThrottle, c.after) << c.from << " to " << c.to;
    }
    CreakThrottle = 0;
}

// The side a touching boat steps to: 1 when the other lies ahead or to its
// right (dead astern too), 0 when to its left.
TEST_F(MotionTest, TheSidestepSideFollowsTheBearingOfTheOther)
{
    LoadIsland();
    struct Case { i32 heading; float ox, oy; u32 side; };
    const Case cases[] = {
        {4, 222, 200, 1},   // dead ahead
        {4, 218, 212, 1},   // ahead, to the right
        {4, 218, 188, 0},   // ahead, to the left
        {4, 178, 200, 1},   // dead astern
        {0, 188, 182, 0},   // heading north, the other up to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.ox << "," << c.oy);
        Boattab_DeleteAll();
        Boattab_Init();
        Proximity_Init();
        Occupancy_Clear();
        Occupancy_SetFromCells();
        i32 a = NewBoat(200, 200, c.heading), o = NewBoat(c.ox, c.oy, 8);
        (void)o;
        BoatRecord& b = BoatTable[a];
        b.direction = HeadingTable[c.heading];
        b.targetHeading = b.heading;
        b.speed = 2;
        b.motionState = MOTION_SAILING;
        b.currentTarget = {200 + b.direction.x * 400, 200 + b.direction.y * 400};
        EXPECT_EQ(BoatMove_Step(&b), 0);
        EXPECT_EQ(b.motionState, MOTION_SIDESTEP);
        EXPECT_EQ(b.sidestepSide, c.side);
    }
}

TEST_F(MotionTest, SailsGoUpOverTimeAndClampWhenDamaged)
{
    LoadIsland();
    i32 s = NewBoat(100, 100);
    BoatRecord& b = BoatTable[s];
    BoatMove_SetSailTarget(&b, 2);
    for (i32 i = 0; i < TRICEUPSPEED - 1; ++i)   // on even ticks only: 2 x TRICEUPSPEED ticks
        BoatMove_UpdateSails(&b);
    EXPECT_EQ(b.sailLevel, 0);
    BoatMove_UpdateSails(&b);
    EXPECT_EQ(b.sailLevel, 1);
    for (i32 i = 0; i < TRICEUPSPEED; ++i)
        BoatMove_UpdateSails(&b);
    EXPECT_EQ(b.sailLevel, 2);
    b.hull = BoatLimits[b.type].hull / 2 - 1;
    BoatMove_ClampSailLevel(&b);
    EXPECT_EQ(b.sailLevel, 1);
}

TEST_F(MotionTest, RockingSwingsBetweenTheAmplitudes)
{
    LoadIsland();
    i32 s = NewBoat(100, 100);
    BoatRecord& b = BoatTable[s];
    b.rockAmplitude = 2;
    b.rockPhase = 0;
    b.rockDirection = 1;
    const i32 expected[] = {1, 2, 1, 0, -1, -2, -1, 0, 1};
    for (i32 phase : expected)
        EXPECT_EQ(BoatMove_RockStep(&b), phase);
}

TEST_F(MotionTest, OpenWaterIsOneWaypointAndTheIslandIsGoneRound)
{
    LoadIsland();
    EXPECT_EQ(Nav_FindPath(nullptr, {100, 100}, {300, 100}, 1), 1);
    ASSERT_EQ(Nav_ListCount(), 1);
    EXPECT_EQ(Nav_ListPoint(0).x, 300);

    Vector2 from{300, 500}, to{700, 500};   // straight through the island's middle
    ASSERT_EQ(Nav_FindPath(nullptr, from, to, 1), 1);
    ASSERT_GE(Nav_ListCount(), 2);
    EXPECT_EQ(Nav_ListPoint(0).x, to.x);   // the goal is reached last
    // Each leg, sailed from the last point pushed back to the goal, is clear.
    Vector2 at = from;
    for (i32 i = Nav_ListCount() - 1; i >= 0; --i) {
        Vector2 next = Nav_ListPoint(i), dir;
        Vector_UnitTo(at, next, &dir);
        EXPECT_EQ(Nav_LineWalk(at, next, dir).code & (WALK_START_LAND | WALK_BLOCKED | WALK_BEHIND_COAST), 0)
            << i;
        at = next;
    }
}

// A diamond's coast is diagonal but for the corner cells at its tips: the
// search leaves it there, whichever side it goes round and from whichever
// quarter it comes.
TEST_F(MotionTest, PathsGoRoundADiamondBySeaAlone)
{
    LoadMap({{1, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, 16, 16, 6}});
    struct Route { Vector2 from, to; };
    const Route routes[] = {
        {{120, 512}, {900, 512}},  {{900, 512}, {120, 512}},   // through the middle
        {{512, 120}, {512, 900}},  {{512, 900}, {512, 120}},
        {{200, 200}, {830, 830}},  {{830, 830}, {200, 200}},   // tip to tip
        {{830, 200}, {200, 830}},  {{200, 830}, {830, 200}},
        {{120, 380}, {900, 650}},  {{380, 900}, {650, 120}},   // off the middle
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(testing::Message() << route.from.x << "," << route.from.y << " to " << route.to.x
                                        << "," << route.to.y);
        ASSERT_EQ(Nav_FindPath(nullptr, route.from, route.to, 1), 1);
        ASSERT_GE(Nav_ListCount(), 2);
        EXPECT_EQ(Nav_ListPoint(0).x, route.to.x);
        EXPECT_EQ(Nav_ListPoint(0).y, route.to.y);
        Vector2 at = route.from;
        for (i32 i = Nav_ListCount() - 1; i >= 0; --i) {
            Vector2 next = Nav_ListPoint(i), dir;
            Vector_UnitTo(at, next, &dir);
            EXPECT_EQ(Nav_LineWalk(at, next, dir).code & (WALK_START_LAND | WALK_BLOCKED | WALK_BEHIND_COAST),
                      0)
                << i;
            at = next;
        }
    }
}

TEST_F(MotionTest, PathBoundsAndLand)
{
    LoadIsland();
    EXPECT_EQ(Nav_FindPath(nullptr, {100, 100}, {63, 100}, 1), 0);
    EXPECT_EQ(Nav_FindPath(nullptr, {100, 100}, {63.5f, 100}, 1), 1);
    EXPECT_EQ(Nav_FindPath(nullptr, {100, 100}, {100, 32 * 32 - 64}, 1), 0);
    EXPECT_EQ(Nav_FindPath(nullptr, {15 * 32, 15 * 32}, {100, 100}, 1), 0);   // from land
    // A goal inside the island: the search gives up within its limits.
    Nav_FindPath(nullptr, {100, 100}, {15 * 32, 15 * 32}, 1);
    EXPECT_LE(Nav_ListCount(), NAV_LIST_POINTS);
}

TEST_F(MotionTest, BoatSailsRoundTheIslandAndStops)
{
    LoadIsland();
    i32 s = NewBoat(300, 500, 4);
    BoatRecord& b = BoatTable[s];
    BoatMove_SetDestination(&b, 700, 500);
    EXPECT_EQ(b.motionState, MOTION_START);
    EXPECT_EQ(b.pathFailed, 0u);
    i32 ticks = 0;
    bool wasSailing = false;
    while (ticks < 6000 && !(wasSailing && b.motionState == MOTION_IDLE)) {
        Tick(s);
        wasSailing |= b.motionState == MOTION_SAILING;
        ASSERT_FALSE(OnLand(b)) << ticks;
        if (ticks == 2 * TRICEUPSPEED) {
            EXPECT_GE(b.sailLevel, 1);
        }
        ++ticks;
    }
    EXPECT_EQ(b.motionState, MOTION_IDLE);
    EXPECT_LT(Vector_Manhattan(b.position, {700, 500}), BOATMOVE_ARRIVAL);
    EXPECT_EQ(b.sailTicksTarget, 0);
}

TEST_F(MotionTest, PushedOffTheCoastAlongTheNormal)
{
    LoadIsland();
    // Find a marked coast cell on the island's rim with a normal.
    i32 found = -1;
    for (i32 x = 10; x < 21 && found < 0; ++x)
        for (i32 y = 10; y < 21 && found < 0; ++y) {
            MapCell c = *World_CellAt(x, y);
            if ((c & CELL_COAST) && (c & CELL_LAND))
                found = y * 32 + x;
        }
    ASSERT_GE(found, 0) << "no marked coast cell on the island's rim";
    float x = (found % 32) * 32 + 16.0f, y = (found / 32) * 32 + 16.0f;
    i32 s = NewBoat(x, y);
    BoatRecord& b = BoatTable[s];
    BoatMove_UpdateState(&b);
    EXPECT_FALSE(OnLand(b));
    EXPECT_EQ(b.orderTicks, ORDER_UNTIL_FINISHED + 1);
}

TEST_F(MotionTest, FriendsBowToBowSidestepAndReissue)
{
    LoadIsland();
    i32 a = NewBoat(200, 200, 4), c = NewBoat(260, 200, 12);
    BoatTable[a].sailLevel = BoatTable[c].sailLevel = 2;
    BoatMove_SetDestination(&BoatTable[a], 400, 200);
    BoatMove_SetDestination(&BoatTable[c], 100, 200);
    bool sidestepped = false;
    for (i32 i = 0; i < 200; ++i) {
        Tick(a);
        Tick(c);
        sidestepped |= BoatTable[a].motionState == MOTION_SIDESTEP;
    }
    EXPECT_TRUE(sidestepped);
    EXPECT_EQ(BoatTable[a].sidestepSide, 1u);   // the other dead ahead: to the right
}

// A boat hugging the island's east coast northwards meets a stopped friend
// lying off that coast: the side it would step to is the beach, so it
// steps out to sea instead and sails on past. With the land on both sides
// it stays where it lies, as before.
TEST_F(MotionTest, ABoatBlockedAgainstTheCoastStepsOutToSeaAndSailsPast)
{
    LoadIsland();
    const float coast = 19 * 32;   // the first water pixel east of the beach
    i32 a = NewBoat(coast, 560, 0, 1, 1), stopped = NewBoat(coast + 48, 480, 0, 1, 1);   // brigs
    BoatRecord& b = BoatTable[a];
    b.sailLevel = 2;
    b.sailTicks = b.sailTicksTarget = 2 * TRICEUPSPEED;
    b.currentTarget = {coast, 160};
    Vector_UnitTo(b.position, b.currentTarget, &b.direction);
    b.targetHeading = 0;
    b.moving = 1;
    b.motionState = MOTION_START;
    i32 passedAt = -1, seaward = 0;
    for (i32 t = 0; t < 300 && passedAt < 0; ++t) {
        Tick(a);
        ASSERT_FALSE(OnLand(b)) << t;
        seaward |= b.motionState == MOTION_SIDESTEP && b.sidestepSide == 0;
        if (b.position.y < BoatTable[stopped].position.y - 64)
            passedAt = t;
    }
    EXPECT_TRUE(seaward);   // the other lay ahead to the right: side 1 was the beach
    EXPECT_GE(passedAt, 0) << "held at " << b.head.x << "," << b.head.y;
    EXPECT_EQ(BoatTable[stopped].motionState, MOTION_IDLE);

    // Facing the beach square on, with the other dead ahead: both sides
    // are land, so it keeps its side and its place.
    Boattab_DeleteAll();
    Boattab_Init();
    Proximity_Init();
    const float south = 19 * 32;   // the first water row below the island
    a = NewBoat(480, south, 0, 1, 1);
    i32 ahead = NewBoat(480, south - 40, 0, 1, 1);
    BoatRecord& c = BoatTable[a];
    c.direction = HeadingTable[0];
    c.currentTarget = {480, 100};
    c.speed = 2;
    c.motionState = MOTION_SAILING;
    EXPECT_EQ(BoatMove_Step(&c), 0);
    EXPECT_EQ(c.motionState, MOTION_SIDESTEP);
    EXPECT_EQ(c.sidestepSide, 1u);
    EXPECT_EQ(c.position.x, 480);
    EXPECT_EQ(c.position.y, south);

    // Once changed, the side holds for the rest of the sidestep, even where
    // the first side would now be clear: the boat does not swing between them.
    auto moveTo = [](i32 slot, Vector2 to) {
        Occupancy_MoveBoat(&BoatTable[slot], to);
        BoatTable[slot].position = to;
        BoatTable[slot].head.x = static_cast<i32>(to.x);
        BoatTable[slot].head.y = static_cast<i32>(to.y);
    };
    moveTo(a, {coast, 494});
    moveTo(ahead, {coast + 48, 480});
    c.motionState = MOTION_SAILING;
    EXPECT_EQ(BoatMove_Step(&c), 0);
    ASSERT_EQ(c.sidestepSide, 0u);   // the beach was on side 1
    const float west = 12 * 32 - 1;  // the last water pixel west of the beach
    moveTo(a, {west, 494});
    moveTo(ahead, {west - 48, 480});
    EXPECT_EQ(BoatMove_Step(&c), 0);
    EXPECT_EQ(c.sidestepSide, 0u);
    EXPECT_EQ(c.position.x, west);
}

TEST_F(MotionTest, CellsOfLoneAndNeighbouringBoats)
{
    LoadIsland();
    i32 a = NewBoat(5 * 32 + 16, 5 * 32 + 16);
    auto classOf = [](i32 cx, i32 cy) { return OccupancyMap[cy * 32 + cx] & OCC_CLASS_MASK; };
    i32 ones = 0;
    for (i32 y = 4; y <= 6; ++y)
        for (i32 x = 4; x <= 6; ++x)
            ones += classOf(x, y) == OCC_ONE_BOAT && (OccupancyMap[y * 32 + x] & 0xFF) == a;
    EXPECT_EQ(ones, 9);
    i32 b = NewBoat(6 * 32 + 16, 5 * 32 + 16);
    i32 shared = 0;
    for (i32 y = 3; y <= 7; ++y)
        for (i32 x = 3; x <= 8; ++x)
            if (classOf(x, y) == OCC_SEVERAL_BOATS) {
                ++shared;
                EXPECT_EQ(Proximity_Count(OccupancyMap[y * 32 + x] & 0xFF), 2);
            }
    EXPECT_EQ(shared, 6);
    Occupancy_RemoveBoat(b);
    ones = 0;
    for (i32 y = 3; y <= 7; ++y)
        for (i32 x = 3; x <= 8; ++x) {
            EXPECT_NE(classOf(x, y), OCC_SEVERAL_BOATS);
            ones += classOf(x, y) == OCC_ONE_BOAT;
        }
    EXPECT_EQ(ones, 9);
    EXPECT_EQ(ProximityGrid.usedCount, 0);
    EXPECT_EQ(ProximityGrid.freeHead, 0);   // the lowest record first again
    // A boat in the first row keeps its off-map cells out.
    i32 top = NewBoat(20 * 32 + 16, 10);
    EXPECT_EQ(BoatTable[top].occupiedCells[0], -1);
    EXPECT_EQ(BoatTable[top].occupiedCells[4], 20);
}

TEST_F(MotionTest, OnlyNamedRecordsAreHandedOut)
{
    Proximity_Init();
    for (i32 i = 0; i < PROXIMITY_NAMED; ++i)
        ASSERT_EQ(Proximity_Alloc(), i);
    EXPECT_EQ(Proximity_Alloc(), -1);   // the 257th shared cell
    Proximity_Free(7);
    Proximity_Free(3);
    EXPECT_EQ(Proximity_Alloc(), 3);
    EXPECT_EQ(Proximity_Alloc(), 7);
    EXPECT_EQ(Proximity_Distance(128, 0), DISTANCE_FAR);
    EXPECT_EQ(Proximity_Distance(3, 4), 6);
}

TEST_F(MotionTest, ContactBoardsEnemiesTargetsAndBoardingFriends)
{
    LoadIsland();
    i32 a = NewBoat(100, 100, 0, 1), b = NewBoat(400, 400, 0, 1);
    EXPECT_EQ(Boat_ContactBoards(a, b), 0);   // friends only sidestep
    BoatTable[a].orderedTarget = b;
    EXPECT_EQ(Boat_ContactBoards(a, b), 1);
    BoatTable[a].orderedTarget = -1;
    BoatTable[a].boatEngagement = 1;   // the mover's own boarding counts for nothing
    BoatTable[a].townEngagement = 1;
    EXPECT_EQ(Boat_ContactBoards(a, b), 0);
    BoatTable[a].boatEngagement = BoatTable[a].townEngagement = 0;
    BoatTable[b].boatEngagement = 1;
    EXPECT_EQ(Boat_ContactBoards(a, b), 1);
    BoatTable[b].boatEngagement = 0;
    BoatTable[b].townEngagement = 1;
    EXPECT_EQ(Boat_ContactBoards(a, b), 1);
    EXPECT_EQ(Boat_ContactBoards(a, 63), 0);
}

TEST_F(MotionTest, WaitCountsDownAndRearmsEachRound)
{
    BoatOrder wait{};
    wait.kind = ORDER_WAIT;
    wait.target = 200;
    for (i32 round = 0; round < 2; ++round) {
        OrderWait_Start(nullptr, &wait);
        i32 ticks = 0;
        while (wait.target >= 0 && ticks < 1000) {
            --wait.target;   // what the step does to the running order
            ++ticks;
        }
        EXPECT_EQ(ticks, 201) << round;
    }
}

TEST_F(MotionTest, GotoPointBesideAnIdleFriendEndsAtItsOwnPosition)
{
    LoadIsland();
    i32 a = NewBoat(200, 200), friendly = NewBoat(250, 200);
    (void)friendly;
    BoatOrder go{};
    go.kind = ORDER_GOTOPOINT;
    go.target = 250;
    go.targetY = 200;
    OrderGotoPoint_Start(&BoatTable[a], &go);
    EXPECT_EQ(go.target, 200);
    EXPECT_EQ(OrderGotoPoint_IsDone(&BoatTable[a]), 1);
    EXPECT_EQ(BoatTable[a].motionState, MOTION_IDLE);
}

TEST_F(MotionTest, SailSpeedReadFromTheGameplayFile)
{
    TRICEUPSPEED = 7;
    Ini_Open(ConfigPaths.gameplay, &GameplayIni);
    BoatMove_LoadSailSpeed();
    Ini_Close(&GameplayIni);
    EXPECT_EQ(TRICEUPSPEED, 40);
}

TEST_F(MotionTest, ALoneBoatMovedACellOnEitherAxisKeepsItsNineCells)
{
    LoadIsland();
    i32 a = NewBoat(5 * 32 + 16, 5 * 32 + 16);
    BoatRecord& b = BoatTable[a];
    auto ownCells = [a](i32 cx, i32 cy) {
        i32 n = 0;
        for (i32 y = cy - 1; y <= cy + 1; ++y)
            for (i32 x = cx - 1; x <= cx + 1; ++x)
                n += OccupancyMap[y * 32 + x] == (OCC_ONE_BOAT | a);
        return n;
    };
    struct Step { i32 dx, dy; };
    i32 cx = 5, cy = 5;
    for (Step s : {Step{1, 0}, Step{0, 1}, Step{-1, 0}, Step{0, -1}, Step{1, 1}}) {
        cx += s.dx, cy += s.dy;
        Vector2 to{cx * 32 + 16.0f, cy * 32 + 16.0f};
        Occupancy_MoveBoat(&b, to);
        b.position = to;
        EXPECT_EQ(ownCells(cx, cy), 9) << cx << "," << cy;
        EXPECT_EQ(ProximityGrid.usedCount, 0) << cx << "," << cy;
    }
    // Added to a cell that already names it, then taken off once: the
    // cell names it alone again.
    i32 cell = cy * 32 + cx;
    Occupancy_AddBoat(a, cell);
    EXPECT_EQ(OccupancyMap[cell] & OCC_CLASS_MASK, OCC_SEVERAL_BOATS);
    EXPECT_EQ(Proximity_Count(OccupancyMap[cell] & OCC_INDEX_MASK), 2);
    Occupancy_RemoveBoatFromCell(a, cell);
    EXPECT_EQ(OccupancyMap[cell], OCC_ONE_BOAT | a);
    EXPECT_EQ(ProximityGrid.usedCount, 0);
}

TEST_F(MotionTest, SailingIntoANewCellRevealsThereAndRedrawsTheMinimapOverIt)
{
    LoadIsland();
    static std::vector<std::array<i32, 4>> rects;
    rects.clear();
    MiniMapState.drawRect = [](i32 x, i32 y, i32 w, i32 h) { rects.push_back({x, y, w, h}); };
    i32 s = NewBoat(3 * 32 + 16, 5 * 32 + 16, 4);
    BoatRecord& b = BoatTable[s];
    i32 r = Fow_BoatRadius(b.type);
    b.sailLevel = 2;
    BoatMove_SetDestination(&b, 9 * 32 + 16, 5 * 32 + 16);
    for (i32 t = 0; t < 400 && b.head.x >> 5 == 3; ++t)
        Tick(s);
    MiniMapState.drawRect = nullptr;
    ASSERT_EQ(b.head.x >> 5, 4);
    ASSERT_FALSE(rects.empty());
    // The square of side 2R + 3 round the new cell, within cells 1 .. 30.
    i32 x0 = std::max(1, 4 - r - 1), y0 = std::max(1, 5 - r - 1);
    i32 x1 = std::min(30, 4 + r + 1), y1 = std::min(30, 5 + r + 1);
    EXPECT_EQ(rects.back(), (std::array<i32, 4>{x0, y0, x1 - x0 + 1, y1 - y0 + 1}));
    EXPECT_GE(Fow_SightCount(4 + r, 5), 1);
}

// Three islands in a row: the search round them records an alternative
// goal, which a later refused search must not hand to another boat.
TEST_F(MotionTest, ARefusedSearchLeavesNothingOfTheLastOne)
{
    LoadMap({{1, WORLD_ISLAND_RECT, 6, 10, 8, 20, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 13, 10, 15, 20, 0, 0, 0},
             {3, WORLD_ISLAND_RECT, 20, 10, 22, 20, 0, 0, 0}});
    i32 a = NewBoat(3 * 32 + 16, 15 * 32 + 16, 4), other = NewBoat(26 * 32 + 16, 4 * 32 + 16);
    BoatMove_SetDestination(&BoatTable[a], 27 * 32 + 16, 15 * 32 + 16);
    ASSERT_GT(Nav_ListCount() + BoatTable[a].waypointCount, 0);
    // Whatever the first search left, a goal out of bounds starts afresh.
    BoatTable[other].replanOnArrival = 1;
    i32 before = NavFreshSearches;
    BoatMove_SetDestination(&BoatTable[other], 40, 4 * 32 + 16);
    EXPECT_EQ(NavFreshSearches, before + 1);   // no alternative search after it
    EXPECT_EQ(BoatTable[other].replanOnArrival, 0);
    EXPECT_EQ(BoatTable[other].pathFailed, 1u);
    EXPECT_EQ(BoatTable[other].waypointCount, 0);
    EXPECT_EQ(BoatTable[other].motionState, MOTION_IDLE);
}

// Numbers from edited data files: each kept within a range that holds every
// shipped value, and the speed products done without wrapping.
TEST_F(MotionTest, EditedNumbersStayInRangeAndKeepTheShippedOnes)
{
    struct SpeedCase { const char* text; float kept; };
    for (SpeedCase c : {SpeedCase{"9.0", 9}, {"1e6", BOAT_SPEED_LIMIT}, {"2e8", BOAT_SPEED_LIMIT},
                        {"1e300", BOAT_SPEED_LIMIT}, {"-1e30", 0}, {"nan", 0}, {"inf", BOAT_SPEED_LIMIT}})
        EXPECT_EQ(BoatType_ClampSpeed(std::strtod(c.text, nullptr)), c.kept) << c.text;

    LoadIsland();
    i32 s = NewBoat(100, 100);
    BoatRecord& b = BoatTable[s];
    b.sailLevel = 2;
    BoatNewSpeedMethod = 0;
    struct Extreme { i32 factor, strength; float typeSpeed; i32 speed; };
    for (Extreme c : {Extreme{INT32_MAX, WIND_MAX_STRENGTH, BOAT_SPEED_LIMIT, 8},
                      {INT32_MAX, INT32_MAX, BOAT_SPEED_LIMIT, 8},
                      {INT32_MIN, INT32_MAX, BOAT_SPEED_LIMIT, 1}, {16, 128, 9, 1}, {16, 1024, 9, 8}}) {
        BoatTypes[b.type].speed = c.typeSpeed;
        for (i32& v : BoatSpeeds[b.type].byAngle)
            v = c.factor;
        BoatSpeeds[b.type].stern = c.factor;
        WindState.strength = c.strength;
        for (i32 h = 0; h < 16; ++h) {
            b.heading = static_cast<u8>(h);
            EXPECT_EQ(BoatMove_ComputeSpeed(&b), c.speed) << c.factor << " " << c.strength << " " << h;
        }
    }

    struct ReadCase { const char* text; i32 wind, sailTicks; };
    const ReadCase reads[] = {
        {"200", 200, 200},          {"40", 40, 40},
        {"5000000", WIND_MAX_STRENGTH, BOATMOVE_MAX_SAIL_TICKS},
        {"1073741824", WIND_MAX_STRENGTH, BOATMOVE_MAX_SAIL_TICKS},
        {"99999999999", WIND_MAX_STRENGTH, BOATMOVE_MAX_SAIL_TICKS},
        {"-2147483648", 0, 1},      {"0", 0, 1},
    };
    for (const ReadCase& c : reads) {
        ASSERT_TRUE(IniWriter_Write(root, "EDITED.INI", {{"TEST", {{"WINDFORCE", c.text}}},
                                                         {"NAVIGATION", {{"TRICEUPSPEED", c.text}}}}));
        std::string path = DataSet_HostPath(root, "EDITED.INI");
        Mission_ReadTestSettingsFrom(path.c_str());
        EXPECT_EQ(TestSettings.windStrength, c.wind) << c.text;
        Ini_Open(path.c_str(), &GameplayIni);
        BoatMove_LoadSailSpeed();
        Ini_Close(&GameplayIni);
        EXPECT_EQ(TRICEUPSPEED, c.sailTicks) << c.text;
        BoatMove_SetSailTarget(&b, 2);
        EXPECT_EQ(b.sailTicksTarget, 2 * c.sailTicks) << c.text;
    }
    TRICEUPSPEED = 40;
    LENGTHBETWEENBOATS = 40;
    GameOverSwitch = 1;
}

// No path starts on a coast line; a boat pushed onto one (a sidestep off
// another hull, a pass) sails first to the nearest navigable cell beside it
// instead of lying still for good.
TEST_F(MotionTest, ABoatOnACoastLineSailsOffItToItsDestination)
{
    LoadIsland();
    i32 coastCells = 0, needed = 0;
    for (i32 y = 9; y <= 21; ++y)
        for (i32 x = 9; x <= 21; ++x) {
            MapCell c = *World_CellAt(x, y);
            if (!(c & CELL_COAST) || (c & CELL_LAND))
                continue;
            ++coastCells;
            Vector2 at = {x * 32 + 16.0f, y * 32 + 16.0f};
            Vector2 to = {x < 15 ? 900.0f : 100.0f, y < 15 ? 900.0f : 100.0f};   // across the island
            needed += !Nav_FindPath(nullptr, at, to, 1);
            i32 s = NewBoat(at.x, at.y);
            BoatMove_SetDestination(&BoatTable[s], to.x, to.y);
            EXPECT_EQ(BoatTable[s].pathFailed, 0u) << x << "," << y;
            EXPECT_TRUE(World_IsNavigable(BoatTable[s].currentTarget)) << x << "," << y;
            Boattab_Delete(s);
        }
    EXPECT_GT(coastCells, 0);
    EXPECT_GT(needed, 0);
}
