// Forts on an open sea of 32 x 32 cells: town 0 of nation 2, its fortress
// at (320, 320) (fort cell (13, 13)), at war with nation 1.
#include <gtest/gtest.h>

#include "campaign/town.h"
#include "sea/fort.h"
#include "sea/proximity.h"
#include "tests/sea/combatfixture.h"
#include "tools/combatset.h"

namespace {

// Each test starts from town 0 with fortress level 0 and no lighthouse, a reload time of 100 and a
// range of 6, and fresh shot pool and scan records. TearDown frees them in the reverse order and
// zeroes TownTable so no town state carries into the next test.
class FortTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The combat set must exist before the town and the fort pools are built on it.
        ASSERT_TRUE(CombatSet_Generate(root));
        MapTownCount = 1;
        Town(TOWN_KIND_NORTH, 0, -1);
        // The first field is the reload time, which the reload test overrides, and the second is
        // the range in cells, as the reveal test's edge at 6 cells shows.
        FortParams = {100, 6};
        Fort_Init();
        Fort_ScanInit();
        ASSERT_NE(FortShotPool, nullptr);
        ASSERT_NE(Fort_ScanRecordOf(0), nullptr);
        EXPECT_TRUE(Codes().empty());
    }

    void TearDown() override
    {
        Fort_ScanFree();
        Fort_Free();
        std::memset(TownTable, 0, sizeof TownTable);
        CombatTest::TearDown();
    }

    // Fills town 0 as nation 2's; a fortress or lighthouse level of -1 marks the building as
    // absent, which the aim and watch tests rely on.
    static void Town(u8 kind, i32 fortress, i32 lighthouse)
    {
        TownRecord& t = TownTable[0];
        t.kind = kind;
        t.orientation = static_cast<u8>(kind / 4);
        t.owner = 2;
        t.buildings[BUILDING_FORTRESS].head.x = t.buildings[BUILDING_FORTRESS].head.y = 320;
        t.buildings[BUILDING_FORTRESS].level = fortress;
        BuildingRecord& light = t.buildings[BUILDING_LIGHTHOUSE];
        light.level = lighthouse;
        light.head.x = light.head.y = 16 * 32;   // its cell (16, 16)
        light.stat2 = 6;
    }

    // Ticks the fort's shots n times.
    static void Tick(i32 n)
    {
        for (i32 k = 0; k < n; ++k)
            Fort_UpdateShots();
    }
    static i32 Aims() { return FortShotPool->usedCount; }
    // Reads bit (slot & 31) of word (slot >> 5) in town 0's seen bitmap: slot 37 is bit 5 of word
    // 1.
    static bool Seen(i32 slot)
    {
        return (Fort_ScanRecordOf(0)->seen[slot >> 5] >> (slot & 31)) & 1u;
    }
};

TEST_F(FortTest, EachLevelAddsAGunOfThreeBalls)
{
    for (i32 level = 0; level <= 2; ++level) {
        // Fort_Init re-arms every gun each round; without it the guns fired at the previous level
        // would still be reloading.
        Canball_ClearAll();
        Fort_Init();   // every gun ready
        TownTable[0].buildings[BUILDING_FORTRESS].level = level;
        Fort_Aim(0, 700, 380);
        Tick(5);   // the delay is 1 to 4
        // Level n arms n + 1 guns of three balls each, so level 2 gives 9.
        EXPECT_EQ(Balls(), 3 * (level + 1)) << level;
        for (i32 i = 0; i < Balls(); ++i) {
            EXPECT_EQ(CannonballTable.balls[i].kind, BALL_FORTRESS);
            EXPECT_EQ(CannonballTable.balls[i].shooter, 0u);
            EXPECT_EQ(CannonballTable.balls[i].vx, 8);   // east
        }
    }
    Fort_Init();
    TownTable[0].buildings[BUILDING_FORTRESS].level = -1;
    Fort_Aim(0, 200, 380);
    // With no fortress, aiming creates no shot record.
    EXPECT_EQ(Aims(), 0);
}

TEST_F(FortTest, AGunFiresOnceADirectionUntilItsReloadTimeHasPassed)
{
    Fort_Aim(0, 700, 380);
    Fort_Aim(0, 720, 390);   // the same direction: no gun ready, no record
    EXPECT_EQ(Aims(), 1);
    // Ticking exactly the one record's delay is what makes it fire.
    i32 delay = static_cast<FortShot*>(Pool_Record(FortShotPool, FortShotPool->usedHead))->delay;
    Tick(delay);
    EXPECT_EQ(Balls(), 3);
    // After firing, the record stays in use for fortReload ticks and is released on the next one,
    // after which the same direction can be aimed at again.
    Tick(TownTable[0].fortReload - 1);
    EXPECT_EQ(Aims(), 1);
    Tick(1);
    EXPECT_EQ(Aims(), 0);
    Fort_Aim(0, 700, 380);
    EXPECT_EQ(Aims(), 1);

    // A reload time below 0 re-arms at the firing.
    Fort_Free();
    // A negative reload releases the record as soon as it fires, within the longest delay of 4,
    // and leaves fortReload at -5.
    FortParams.reloadTime = -5;
    Fort_Init();
    Fort_Aim(0, 700, 380);
    Tick(4);
    EXPECT_EQ(Aims(), 0);
    EXPECT_EQ(TownTable[0].fortReload, -5);
}

TEST_F(FortTest, ReArmingTouchesOnlyTheGunsThatFired)
{
    TownRecord& t = TownTable[0];
    t.buildings[BUILDING_FORTRESS].level = 1;
    // gunReady is indexed as 16 times the gun plus the direction, so gun 1 toward the east is
    // index 24.
    t.gunReady[8] = 0;    // gun 0 toward the east is not ready
    t.gunReady[15] = 0;   // nor gun 0 toward direction 15
    Fort_Aim(0, 700, 380);
    const FortShot* shot = static_cast<FortShot*>(Pool_Record(FortShotPool, FortShotPool->usedHead));
    // Gun 0 sits out with -1, so only gun 1 fires, toward direction 8.
    ASSERT_EQ(shot->direction[0], -1);
    ASSERT_EQ(shot->direction[1], 8);
    // Enough ticks for the longest delay plus the full reload.
    Tick(4 + t.fortReload);
    EXPECT_EQ(Aims(), 0);
    EXPECT_EQ(t.fortReload, 100);
    // The entries of the gun that did not fire stay 0; only gun 1's eastern entry is set back to
    // 1.
    EXPECT_EQ(t.gunReady[15], 0);
    EXPECT_EQ(t.gunReady[8], 0);
    EXPECT_EQ(t.gunReady[16 + 8], 1);
}

TEST_F(FortTest, TheScanAimsOnlyAtEnemiesAloneInTheirCells)
{
    i32 own = Armed(320, 480, 2);
    i32 friendly = Armed(560, 480, 3);
    i32 enemy = Armed(480, 240, 1);
    i32 neutral = Armed(240, 400, 4);   // neither at war nor at peace
    // Two boats sharing one cell keep both of them out of the scan.
    i32 crowded[2] = {Armed(240, 240, 1), Armed(240, 240, 1)};
    i32 far = Armed(900, 900, 1);
    Fort_ScanTown(0);
    EXPECT_TRUE(Seen(own));
    EXPECT_TRUE(Seen(friendly));
    EXPECT_TRUE(Seen(enemy));
    EXPECT_TRUE(Seen(neutral));
    EXPECT_FALSE(Seen(crowded[0]));
    EXPECT_FALSE(Seen(crowded[1]));
    EXPECT_FALSE(Seen(far));
    // Four boats are seen but only one shot record is made, and nearest is set from the seen boats
    // regardless of nation.
    EXPECT_EQ(Aims(), 1);
    EXPECT_EQ(Fort_ScanRecordOf(0)->nearest, own);   // of whatever nation

    // The frame scans town (frame & 31), the map's towns only.
    Fort_ClearSeen(0);
    // Frame 32 selects town 32 & 31 = 0; frame 33 selects town 1, past MapTownCount of 1, so
    // nothing is scanned.
    FrameCounter = 32;
    Fort_UpdateShots();
    EXPECT_TRUE(Seen(enemy));
    Fort_ClearSeen(0);
    FrameCounter = 33;
    Fort_UpdateShots();
    EXPECT_FALSE(Seen(enemy));
}

TEST_F(FortTest, ALighthouseWatchesTheHalfDiscOnItsTownsSeaSide)
{
    // Round the lighthouse cell (16, 16).
    i32 ne = Armed(19 * 32, 12 * 32, 1), se = Armed(19 * 32, 20 * 32, 1);
    // The four boats sit 3 cells east or west and 4 cells north or south of the lighthouse cell.
    i32 sw = Armed(13 * 32, 20 * 32, 1), nw = Armed(13 * 32, 12 * 32, 1);
    struct Case {
        u8 kind;
        bool ne, se, sw, nw;
    } cases[] = {{TOWN_KIND_NORTH, 1, 0, 0, 1},
                 {TOWN_KIND_EAST, 1, 1, 0, 0},
                 {TOWN_KIND_SOUTH, 0, 1, 1, 0},
                 {TOWN_KIND_WEST, 0, 0, 1, 1}};
    // Each kind watches the half facing its own side: a north town sees only the two northern
    // boats.
    for (const Case& c : cases) {
        Town(c.kind, 0, 0);
        Fort_LighthouseWatch(0);
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        EXPECT_EQ(Seen(ne), c.ne);
        EXPECT_EQ(Seen(se), c.se);
        EXPECT_EQ(Seen(sw), c.sw);
        EXPECT_EQ(Seen(nw), c.nw);
    }
    // Without a fortress the lighthouse only lights the way.
    Town(TOWN_KIND_NORTH, -1, 0);
    Fort_ClearSeen(0);
    Fort_LighthouseWatch(0);
    EXPECT_FALSE(Seen(ne));
}

TEST_F(FortTest, AFortBallOnASharedCellStrikesTheFirstBoatListed)
{
    // Boat slot 0 shares its cells: the town's index 0 is no shooter to skip.
    i32 first = Armed(208, 400, 1), second = Armed(208, 400, 1);
    // Boat 0 shares its index with the town, so the ball must still strike it rather than skip it
    // as its own shooter.
    ASSERT_EQ(first, 0);
    const BuildingRecord& f = TownTable[0].buildings[BUILDING_FORTRESS];
    SpritePos source = {f.head.x, f.head.y, BUILDING_ID_KIND, 0, 0};
    // The ball leaves the fortress head with offsets toward (248, 400), on the row of the two
    // boats.
    Canball_Spawn(&source, 0, 248 - 320, 400 - 320, 320, 0);
    Canball_UpdateAll();
    EXPECT_EQ(Balls(), 0);
    // The ball is spent on the first listed boat, which loses 5 hull, while the second keeps its
    // full hull.
    EXPECT_EQ(BoatTable[first].hull, BoatLimits[0].hull - 5);
    EXPECT_EQ(BoatTable[second].hull, BoatLimits[0].hull);
}

TEST_F(FortTest, APlayersFortLightsItsRangeAndCoversItAgain)
{
    Fow_AllocVisibilityMap();
    // With owner 1, the fort reveals a disc of range 6 round its cell (13, 13): the sixth cell
    // east is lit and the seventh is not.
    TownTable[0].owner = 1;
    Fort_RevealRange(0);
    EXPECT_EQ(Fow_SightCount(13, 13), 1);
    EXPECT_EQ(Fow_SightCount(13 + 6, 13), 1);
    EXPECT_EQ(Fow_SightCount(13 + 7, 13), 0);
    Fort_HideRange(0);
    // Hiding must remove every sight count the reveal added, on every cell.
    for (i32 c = 0; c < MapWidth * MapHeight; ++c)
        ASSERT_EQ(VisibilityMap[c] & FOW_SIGHT_MASK, 0) << c;
}

} // namespace
