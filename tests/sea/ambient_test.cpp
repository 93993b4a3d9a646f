// Clouds drifting with the wind, gulls crossing the map, and the whales and
// dolphins of the water zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anm.h"
#include "engine/psliste.h"
#include "engine/view.h"
#include "platform/sysclock.h"
#include "platform/sysrand.h"
#include "sea/view.h"
#include "sea/cloud.h"
#include "sea/gull.h"
#include "sea/whale.h"
#include "tests/sea/ambientfixture.h"

namespace {

// Each cloud test starts from a freshly loaded map with clouds made by Cloud_Init, and teardown
// removes the clouds before the base fixture frees the planes they are drawn on.
class CloudTest : public AmbientTest {
protected:
    void SetUp() override
    {
        AmbientTest::SetUp();
        LoadMap({});
        Cloud_Init();
    }
    void TearDown() override
    {
        Cloud_Shutdown();
        AmbientTest::TearDown();
    }
};

// The default map yields 8 clouds. 256 columns give 256 / 4 = 64, and 1024 columns would give 256
// but are capped at 128. Cloud_CreateAll runs twice with no removal in between, yet the plane
// holds only the new count, so each call replaces the earlier clouds.
TEST_F(CloudTest, OneCloudPerFourColumnsAtMost128)
{
    EXPECT_EQ(CloudCount, 8);
    EXPECT_EQ(PlaneCount(CLOUD_PLANE), 8);
    i32 width = MapWidth;
    for (auto [cells, clouds] : {std::pair{256, 64}, std::pair{1024, 128}}) {
        MapWidth = cells;
        Cloud_CreateAll();
        EXPECT_EQ(CloudCount, clouds);
        EXPECT_EQ(PlaneCount(CLOUD_PLANE), clouds);
    }
    // The width goes back to the loaded map's value so that later calls and teardown see the real
    // map size.
    MapWidth = width;
    Cloud_RemoveAll();
    EXPECT_EQ(PlaneCount(CLOUD_PLANE), 0);
    // With the ambient switch cleared, Cloud_CreateAll still runs but must leave the cloud count
    // at zero.
    DisplaySwitches.ambient = 0;
    Cloud_CreateAll();
    EXPECT_EQ(CloudCount, 0) << "with the ambient switch off no cloud is made";
}

// The step count is strength / 128, rounded down: 127 gives 0, 128 and 255 give 1, 256 and 300
// give 2. One update moves a cloud by CloudDrift[direction] times that count on each axis.
TEST_F(CloudTest, TheyDriftByTheWindsVectorTimesStrengthOver128)
{
    struct Row {
        i32 direction, strength, steps;
    };
    const Row rows[] = {{2, 127, 0}, {2, 128, 1}, {2, 255, 1}, {2, 256, 2}, {13, 300, 2}};
    for (const Row& r : rows) {
        WindState.direction = static_cast<u8>(r.direction);
        WindState.strength = r.strength;
        // The first cloud is put back at (500, 500) for every row, so each row measures a single
        // update on its own.
        CloudRecord& c = CloudTable[0];
        c.head.x = c.head.y = 500;
        Cloud_UpdateAll();
        EXPECT_EQ(c.head.x, 500 + CloudDrift[r.direction].dx * r.steps) << r.strength;
        EXPECT_EQ(c.head.y, 500 + CloudDrift[r.direction].dy * r.steps) << r.strength;
    }
    DisplaySwitches.ambient = 0;
    CloudTable[0].head.x = 500;
    Cloud_UpdateAll();
    EXPECT_EQ(CloudTable[0].head.x, 500) << "with the ambient switch off they stand";
}

// With dx = -2, a cloud already 150 pixels plus its own width beyond the left edge moves further
// out. It must reappear 75 pixels past the right edge, at a random row between 64 and the map
// height minus 64.
TEST_F(CloudTest, ACloudLeavingDownwindComesBackUpwind)
{
    WindState.direction = 4;
    WindState.strength = 128;
    EXPECT_EQ(CloudDrift[4].dx, -2);
    CloudRecord& c = CloudTable[0];
    c.head.x = -150 - static_cast<i32>(CloudSprites[c.sprite]->width);
    c.head.y = 300;
    Cloud_UpdateAll();
    EXPECT_EQ(c.head.x, MapWidth * 32 + 75);
    EXPECT_GE(c.head.y, 64);
    EXPECT_LT(c.head.y, MapHeight * 32 - 64);
    // After the wrap, the cloud's display entry still shows the same sprite.
    DisplayEntry* e = &Plane(CLOUD_PLANE)[c.entry];
    EXPECT_EQ(e->frame, CloudSprites[c.sprite]);
}

// Once sprite 2 is freed, a direct create with it returns -1 and a full rebuild never picks it.
TEST_F(CloudTest, ASpriteThatDidNotLoadMakesNoCloud)
{
    Cloud_FreeSprite(2);
    EXPECT_EQ(Cloud_Create(2), -1);
    Cloud_CreateAll();
    for (i32 i = 0; i < CloudCount; ++i)
        EXPECT_NE(CloudTable[i].sprite, 2);
    // The boxes are cleared first, so the count that follows covers only this one load call.
    SysWin_ClearBoxes();
    Cloud_LoadSprite("Nuage1.ANM", 0);
    ASSERT_EQ(SysWin_BoxCount(), 1);
    const char *title = nullptr, *text = nullptr;
    u32 style = 0;
    SysWin_BoxAt(0, &title, &text, &style);
    EXPECT_STREQ(title, "Clouds : Loading Error");
}

// Same lifecycle as the cloud fixture, with gulls made by Gull_Init after the map is loaded.
class GullTest : public AmbientTest {
protected:
    void SetUp() override
    {
        AmbientTest::SetUp();
        LoadMap({});
        Gull_Init();
    }
    void TearDown() override
    {
        Gull_Shutdown();
        AmbientTest::TearDown();
    }
};

// A gull's speed is the larger of |vx| and |vy|. Only west- and east-bound gulls have a non-zero
// vx, and each gull carries the animation of its direction.
TEST_F(GullTest, ThirtyGullsAtFourToSixPixelsATickAlongTheirDirection)
{
    ASSERT_EQ(GullCount, GULL_RECORDS);
    for (i32 i = 0; i < GullCount; ++i) {
        const SeaGull& g = GullTable[i];
        i32 speed = std::max(std::abs(g.vx), std::abs(g.vy));
        EXPECT_GE(speed, 4);
        EXPECT_LE(speed, 6);
        EXPECT_EQ(g.vx != 0, g.direction == GULL_WEST || g.direction == GULL_EAST);
        EXPECT_EQ(g.animation, GullAnims[g.direction]);
    }
}

// The gull is held in place with zero velocity so that edge re-entry cannot reset it. After three
// full passes through its frames the counter reads 3 and the first frame shows. The counter then
// rises once per tick while the frame holds: 3 + 60 = 63. One more tick resets it to 0, and the
// next shows the second frame.
TEST_F(GullTest, ThreeBeatsThenAGlideThenAgain)
{
    SeaGull& g = GullTable[0];
    g.head.x = g.head.y = 500;
    g.vx = g.vy = 0;
    i32 frames = 0;
    for (AnmFrame* f = g.animation; f; f = f->next)
        ++frames;
    DisplayEntry* e = &Plane(GULL_PLANE)[g.entry];
    for (i32 t = 0; t < 3 * frames; ++t)
        Gull_UpdateAll();
    EXPECT_EQ(g.counter, 3);
    EXPECT_EQ(e->frame, g.animation);
    for (i32 t = 0; t < 60; ++t)
        Gull_UpdateAll();
    EXPECT_EQ(e->frame, g.animation) << "gliding: the frame stays";
    EXPECT_EQ(g.counter, 63);
    Gull_UpdateAll();
    EXPECT_EQ(g.counter, 0) << "past 63 it beats again (and may cry)";
    Gull_UpdateAll();
    EXPECT_EQ(e->frame, g.animation->next);
}

// Forty rounds cycle through the records. An x of -2000 is off the map, and one update must bring
// the gull in at the edge it flies away from, with its counter reset. The default branch covers
// the remaining direction.
TEST_F(GullTest, AGullThatLeavesEntersFromTheEdgeOppositeItsFlight)
{
    for (i32 round = 0; round < 40; ++round) {
        SeaGull& g = GullTable[round % GULL_RECORDS];
        g.head.x = -2000;
        Gull_UpdateAll();
        i32 w = MapWidth * 32, h = MapHeight * 32;
        switch (g.direction) {
        case GULL_WEST: EXPECT_EQ(g.head.x, w + 75); break;
        case GULL_EAST: EXPECT_EQ(g.head.x, -150); break;
        case GULL_NORTH: EXPECT_EQ(g.head.y, h + 150); break;
        default: EXPECT_EQ(g.head.y, -300); break;
        }
        EXPECT_EQ(g.counter, 0);
    }
}

// Removing the north-bound animation file from the data set must leave no gull at all. The
// generator is seeded twice with 99, so that its first value is known. If Gull_Init and 100
// updates take no random draw, the next value drawn still equals it.
TEST_F(GullTest, AMissingAnimationMakesNoGullAndDrawsNothing)
{
    Gull_Shutdown();
    ASSERT_TRUE(std::remove(DataSet_HostPath(root, "DATA/Ani_Ter/Mouet_N.ANM").c_str()) == 0);
    SysRand_Seed(99);
    i32 expected = SysRand_Next();
    SysRand_Seed(99);
    Gull_Init();
    for (i32 t = 0; t < 100; ++t)
        Gull_UpdateAll();
    EXPECT_EQ(GullCount, 0);
    EXPECT_EQ(PlaneCount(GULL_PLANE), 0);
    EXPECT_EQ(SysRand_Next(), expected) << "no draw of the generator";
}

// ---------------------------------------------------------------------------
// Whales

u32 FakeNow = 0;
// WhaleClock is pointed at this function in SetUp, so each test sets the time by assigning
// FakeNow.
u32 FakeClock() { return FakeNow; }

// Zones are cleared so that none counts as used unless a test fills one. The fake clock is
// installed before Whale_Init, because the appearance test expects the first delay to count from
// time 1000. Teardown puts the system clock back and clears the scroll.
class WhaleTest : public AmbientTest {
protected:
    void SetUp() override
    {
        AmbientTest::SetUp();
        LoadMap({});
        for (WaterZone& z : WaterZones)
            z = {};
        FakeNow = 1000;
        WhaleClock = FakeClock;
        ViewState.scrollX = ViewState.scrollY = 0;
        Whale_Init();
    }
    void TearDown() override
    {
        Whale_Shutdown();
        WhaleClock = SysClock_Now;
        View_ClearScroll();
        AmbientTest::TearDown();
    }
    // A behaviour's animal, placed by its first step.
    i32 Spawned(i32 behaviour)
    {
        // The update after the spawn runs the animal's first step, which places it or ends it.
        i32 a = Whale_SpawnBehaviour(behaviour);
        EXPECT_GE(a, 0);
        Whale_UpdateAll();
        return a;
    }
    static bool Live(i32 a)
    {
        // Walks the used list from its head through the next links. The walk is bounded by the
        // record count, so a looping list cannot hang the test.
        for (i32 i = WhalePool.usedHead, n = 0; i >= 0 && n < WHALE_RECORDS; i = WhaleTable[i].next, ++n)
            if (i == a)
                return true;
        return false;
    }
    // Runs until the animal ends (or max ticks); the steps it went through.
    std::vector<i32> RunOut(i32 a, i32 max = 2000)
    {
        // A step is appended only when it differs from the last one kept, so the result lists the
        // step changes in order. Looping ends when the record leaves the used list or after max
        // ticks.
        std::vector<i32> steps;
        for (i32 t = 0; t < max && Live(a); ++t) {
            if (steps.empty() || steps.back() != WhaleTable[a].step)
                steps.push_back(WhaleTable[a].step);
            Whale_UpdateAll();
        }
        return steps;
    }
};

TEST_F(WhaleTest, WithoutAUsedZoneEverySpawnEndsAtOnce)
{
    // One animal per behaviour is spawned, and with no used zone every one of them must end.
    for (i32 b = 0; b < WHALE_BEHAVIOURS; ++b)
        Whale_SpawnBehaviour(b);
    // The walk visits as many animals as the count holds at each test: with
    // every other one removed, half wait for the next tick.
    Whale_UpdateAll();
    EXPECT_EQ(WhalePool.count, 5);
    // Four more updates must finish the animals left waiting by the first walk, and leave their
    // plane empty.
    for (i32 t = 0; t < 4; ++t)
        Whale_UpdateAll();
    EXPECT_EQ(WhalePool.count, 0);
    EXPECT_EQ(PlaneCount(WHALE_PLANE), 0);
}

// Zone 0 spans cells 2 to 12, so the animal lands between 64 and 384 pixels with limitX = 2 * 32.
// Zone 4 covers the whole map, but its first field is 0, so zone 3 is the last used zone.
TEST_F(WhaleTest, TheViewsPartOfAZoneOrElseTheLastUsedZone)
{
    WaterZones[0] = {1, 2, 12, 2, 12};
    WaterZones[3] = {1, 20, 28, 20, 28};
    WaterZones[4] = {0, 0, 31, 0, 31};
    ViewState.scrollX = ViewState.scrollY = 0;
    i32 a = Spawned(WHALE_LEFT);
    EXPECT_GE(WhaleTable[a].head.x, 64);
    EXPECT_LE(WhaleTable[a].head.x, 12 * 32);
    EXPECT_EQ(WhaleTable[a].limitX, 64);
    // A view far from zone 0 and clear of zone 3's top-left part... the
    // view of 640 pixels from cell 40 touches neither.
    ViewState.scrollX = ViewState.scrollY = 40;
    // Neither zone is in view, so the animal goes to zone 3, the last used zone, with limitY = 20
    // * 32 = 640.
    i32 b = Spawned(WHALE_UP);
    EXPECT_GE(WhaleTable[b].head.x, 20 * 32);
    EXPECT_LE(WhaleTable[b].head.y, 28 * 32);
    EXPECT_EQ(WhaleTable[b].limitY, 20 * 32);
}

// The delay is drawn in [25000, 35000) and counts from the fake time 1000. One tick before 1000 +
// delay nothing appears; at exactly that time one animal appears, and a fresh delay of at least
// 25000 is drawn.
TEST_F(WhaleTest, TheFirstAppearanceComesAfter25To35Seconds)
{
    WaterZones[0] = {1, 0, 31, 0, 31};
    EXPECT_GE(WhaleTimer.appearDelay, 25000u);
    EXPECT_LT(WhaleTimer.appearDelay, 35000u);
    FakeNow = 1000 + WhaleTimer.appearDelay - 1;
    Whale_UpdateAll();
    EXPECT_EQ(WhalePool.count, 0);
    FakeNow += 1;
    Whale_UpdateAll();
    EXPECT_EQ(WhalePool.count, 1);
    EXPECT_GE(WhaleTimer.appearDelay, 25000u);
}

TEST_F(WhaleTest, ABoatInTheLeapAreaEndsTheWhaleAfterItsDive)
{
    WaterZones[0] = {1, 14, 18, 14, 18};
    // The boat sits at pixel (512, 512), cell 16, inside the zone's cells 14 to 18, which is also
    // where the leap happens.
    i32 boat = NewBoat(16 * 32, 16 * 32);
    (void)boat;
    i32 a = Spawned(WHALE_LEAP_LEFT);
    std::vector<i32> steps = RunOut(a);
    EXPECT_EQ(steps.back(), 4) << "it ends at leap-if-free";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 5), 0);

    // Both the boat table and the occupancy map are cleared, so the area reads as free for the
    // second whale.
    Boattab_DeleteAll();
    Occupancy_Clear();
    i32 b = Spawned(WHALE_LEAP_LEFT);
    steps = RunOut(b);
    EXPECT_EQ(steps.back(), 5) << "a free area: the leap plays";
}

// WhaleSpoutOwner names the one animal allowed to use the spout. The loop checks that while it is
// held, the other animal is never at steps 7 or 8, and that the two animals never put more than
// three entries on the plane.
TEST_F(WhaleTest, BlowersShareOneSpoutAndABlockedOneSkipsIt)
{
    WaterZones[0] = {1, 14, 18, 14, 18};
    i32 a = Spawned(WHALE_BLOW_LEFT);
    i32 b = Spawned(WHALE_BLOW_RIGHT);
    bool bothBlowing = false, bSkipped = false;
    for (i32 t = 0; t < 3000 && (Live(a) || Live(b)); ++t) {
        Whale_UpdateAll();
        if (WhaleSpoutOwner != -1) {
            i32 other = WhaleSpoutOwner == a ? b : a;
            bothBlowing |= Live(other) && WhaleTable[other].step >= 7 && WhaleTable[other].step <= 8;
        }
        EXPECT_LE(PlaneCount(WHALE_PLANE), 3);
        bSkipped |= Live(b) && WhaleTable[b].step == 9 && WhaleSpoutOwner == a;
    }
    EXPECT_FALSE(bothBlowing) << "never two whales at their spout steps";
    EXPECT_EQ(PlaneCount(WHALE_PLANE), 0);

    // Occupied: straight to the fade-out.
    i32 c = Spawned(WHALE_BLOW_LEFT);
    NewBoat(16 * 32, 16 * 32);
    std::vector<i32> steps = RunOut(c);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 6), 0);
    EXPECT_EQ(steps.back(), 11);
}

// All twenty records are filled with dolphins, so any further spawn, by behaviour or at random,
// returns -1. Once every dolphin has ended, twenty more spawns must succeed, which shows each
// record went back to the free list.
TEST_F(WhaleTest, TwentyAnimalsAtMostAndRemovalsMidWalk)
{
    WaterZones[0] = {1, 0, 31, 0, 31};
    for (i32 i = 0; i < WHALE_RECORDS; ++i)
        EXPECT_GE(Whale_SpawnBehaviour(WHALE_DOLPHIN_LEFT), 0);
    EXPECT_EQ(Whale_SpawnBehaviour(WHALE_LEFT), -1);
    EXPECT_EQ(Whale_Spawn(), -1);
    // Dolphins near the left edge end at once (their area leaves the map):
    // every walk survives the removals.
    for (i32 t = 0; t < 400 && WhalePool.count > 0; ++t)
        Whale_UpdateAll();
    EXPECT_EQ(WhalePool.count, 0);
    EXPECT_EQ(PlaneCount(WHALE_PLANE), 0);
    for (i32 i = 0; i < WHALE_RECORDS; ++i)
        EXPECT_GE(Whale_SpawnBehaviour(WHALE_UP), 0) << "every record came back to the free list";
}

// Slot 2 of WhaleAnims is the animation the WHALE_UP behaviour needs. Without it, the animal ends
// on its first update and leaves no entry behind.
TEST_F(WhaleTest, AnAnimalWithoutItsAnimationEndsAtItsSpawn)
{
    WaterZones[0] = {1, 0, 31, 0, 31};
    Anm_Free(&WhaleAnims[2]);
    Spawned(WHALE_UP);
    EXPECT_EQ(WhalePool.count, 0);
    EXPECT_EQ(PlaneCount(WHALE_PLANE), 0);
}

// This test uses its own 4 by 4 grid in place of the map and restores the real map afterwards. The
// bounds are inclusive, so 0 to 3 is the whole grid, and -1 or 4 falls off it. Index 5 is row 1,
// column 1: it blocks the full range but not 2 to 3.
TEST(WhaleArea, CellsOffTheMapCountAsOccupied)
{
    u16 cells[4 * 4] = {};
    u16* saved = OccupancyMap;
    i32 w = MapWidth, h = MapHeight;
    OccupancyMap = cells;
    MapWidth = MapHeight = 4;
    EXPECT_EQ(Whale_AreaFree(0, 3, 0, 3), 1);
    EXPECT_EQ(Whale_AreaFree(-1, 3, 0, 3), 0);
    EXPECT_EQ(Whale_AreaFree(0, 4, 0, 3), 0);
    cells[5] = OCC_ONE_BOAT;
    EXPECT_EQ(Whale_AreaFree(0, 3, 0, 3), 0);
    EXPECT_EQ(Whale_AreaFree(2, 3, 2, 3), 1);
    OccupancyMap = saved;
    MapWidth = w;
    MapHeight = h;
}

}  // namespace

namespace {

// The mean column of a frame's drawn pixels, from the frame's middle.
double DrawnColumnFromMiddle(AnmFrame* frame)
{
    // The frame is drawn into a buffer of its own size. Every palette entry is the non-zero value
    // 0x7FFF, so any drawn pixel can be told from the zeroed background.
    std::vector<u16> pixels(static_cast<size_t>(frame->width) * frame->height, 0);
    std::vector<u16> palette(256, 0x7FFF);
    RunTarget target = {pixels.data(), static_cast<i32>(frame->width),
                        static_cast<i32>(frame->width), static_cast<i32>(frame->height), 1};
    PsListe_DrawFrameTo(frame, palette.data(), 0, 0, target);
    double sum = 0, count = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i]) {
            sum += static_cast<double>(i % frame->width);
            ++count;
        }
    // This is the mean drawn column minus the frame's centre. For width 16 the centre is 7.5, so
    // pixels all in column 3 give -4.5. A frame with no drawn pixels gives 0.
    return count > 0 ? sum / count - (frame->width - 1) / 2.0 : 0.0;
}

AnmFrame* LastFrame(AnmFrame* frame)
{
    // Follows next links for at most 1000 steps, and returns null for a null frame.
    for (i32 n = 0; frame && frame->next && n < 1000; ++n)
        frame = frame->next;
    return frame;
}

}  // namespace

// Each horizontal animal faces the way its behaviour takes it: a whale's
// tail trails behind its body, a leap travels along its heading.
TEST_F(WhaleTest, EveryAnimalFacesTheWayItSwims)
{
    struct Case {
        i32 slot;
        i32 heading;   // -1 left, 1 right
        bool leaps;
    };
    const Case cases[] = {
        {0, -1, false}, {1, 1, false},   // swimming
        {8, -1, false}, {9, 1, false},   // blowing
        {4, -1, true},  {5, 1, true},    // whale leaps
        {6, -1, true},  {7, 1, true},    // dolphins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        AnmFrame* first = WhaleAnims[c.slot];
        ASSERT_NE(first, nullptr);
        // A leap's facing is how far its drawn mass moves from the first frame to the last. A
        // swimmer's facing is the opposite of where its mass sits, since the tail trails. For
        // example, a heading of -1 with the mass 3 pixels right of centre gives facing -3, and -3
        // * -1 = 3 > 1 passes.
        double facing = c.leaps ? DrawnColumnFromMiddle(LastFrame(first)) - DrawnColumnFromMiddle(first)
                                : -DrawnColumnFromMiddle(first);   // the tail is behind
        EXPECT_GT(facing * c.heading, 1.0);
    }
}
