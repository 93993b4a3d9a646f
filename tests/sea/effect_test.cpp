// The effect pool's walk, the wreck and the smoke of damaged boats, and the
// wakes behind moving boats.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "sea/debris.h"
#include "sea/effect.h"
#include "sea/wake.h"
#include "tests/sea/ambientfixture.h"

namespace {

// Each test starts from a pool made by Effect_Init; Create places a plain effect on plane 3, and
// subclasses add the debris and wake animations on top of this pool.
class EffectTest : public AmbientTest {
protected:
    void SetUp() override
    {
        AmbientTest::SetUp();
        Effect_Init();
        ASSERT_NE(EffectPool, nullptr);
    }
    // Arguments reach Effect_Create as mask, delay and loops; loops 0 never ends, kills is counted
    // up when the effect ends, and out receives the handle and is set to -1 when the effect ends
    // or is refused.
    i32 Create(FrameChain& chain, i32 mask, i32 delay, i32 loops, i32* kills = nullptr, i32* out = nullptr,
               SpritePos* follow = nullptr, i32 x = 100, i32 y = 100)
    {
        return Effect_Create(Plane(3), 3, follow, out, x, y, chain.first(), colours, mask, delay, loops, kills, 1);
    }
    u16 colours[256] = {};
};

// Frames shown tick by tick: -1 while not on its plane.
std::vector<i32> Trace(FrameChain& chain, i32 effect, i32 ticks)
{
    // Effect_UpdateAll runs before each sample, so the first entry is the state after one tick; a
    // gone record and an effect not yet on its plane both read -1.
    std::vector<i32> shown;
    for (i32 t = 0; t < ticks; ++t) {
        Effect_UpdateAll();
        EffectRecord* e = Effect_Record(effect);
        shown.push_back(e && e->entry ? chain.IndexOf(e->entry->frame) : -1);
    }
    return shown;
}

TEST_F(EffectTest, WalkShowsAfterTheDelayStepsByTheMaskAndEndsAfterItsLoops)
{
    FrameChain chain(3);
    i32 kills = 0, handle = 77;
    // Delay 1 and one loop over three frames: the effect ends after showing frame 2.
    i32 once = Create(chain, 0, 1, 1, &kills, &handle);
    ASSERT_GE(once, 0);
    EXPECT_EQ(handle, once);
    // Delay 1: a tick of waiting, then shown and stepped at once.
    EXPECT_EQ(Trace(chain, once, 3), (std::vector<i32>{-1, 1, 2}));
    Effect_UpdateAll();
    EXPECT_EQ(Effect_Record(once), nullptr);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(handle, -1) << "the owner's handle is cleared when the effect ends";
    EXPECT_EQ(EffectLiveCount, 0);
    EXPECT_EQ(PlaneCount(3), 0);

    // With delay 0 the first tick both shows and steps, so the trace starts at frame 1 and wraps
    // 2, 0, 1 without ending.
    i32 forever = Create(chain, 0, 0, 0);
    EXPECT_EQ(Trace(chain, forever, 7), (std::vector<i32>{1, 2, 0, 1, 2, 0, 1}));

    FrameChain slow(4);
    // Mask 3 steps only when the counter's two low bits are clear, so a step falls on counters 4
    // and 8.
    i32 masked = Effect_Create(Plane(3), 3, nullptr, nullptr, 0, 0, slow.first(), colours, 3, 0, 0, nullptr, 1);
    // Counter 1, 2, 3 hold; 4 steps; 5..7 hold; 8 steps.
    EXPECT_EQ(Trace(slow, masked, 8), (std::vector<i32>{0, 0, 0, 1, 1, 1, 1, 2}));
}

TEST_F(EffectTest, DelaysOrderTheShowingAndAFollowerTakesItsOffsetAfterTheFirstPlacement)
{
    FrameChain chain(8);
    SpritePos boat = {200, 300, 0, 0, 0};
    // The late effect has delay 3 and no follow target; the early one has delay 1, follows boat
    // and carries the offset (0, -10).
    i32 late = Create(chain, 0, 3, 0);
    i32 early = Create(chain, 0, 1, 0, nullptr, nullptr, &boat, 0, -10);
    Effect_UpdateAll();
    EXPECT_EQ(Effect_Record(early)->entry, nullptr);
    Effect_UpdateAll();
    ASSERT_NE(Effect_Record(early)->entry, nullptr);
    EXPECT_EQ(Effect_Record(late)->entry, nullptr);
    // Shown on the second update at boat.y 300 plus offset -10, so head.y is 290.
    EXPECT_EQ(Effect_Record(early)->head.y, 290) << "the offset follows once it is shown";
    boat.x = 260;
    // The follower re-reads boat each update: x moves to 260 plus offset 0.
    Effect_UpdateAll();
    EXPECT_EQ(Effect_Record(early)->head.x, 260);
    // Delay 3 shows the late effect on the fourth update.
    Effect_UpdateAll();
    EXPECT_NE(Effect_Record(late)->entry, nullptr);
}

TEST_F(EffectTest, AFullPoolRefusesAndAFailedInsertReleases)
{
    FrameChain chain(2);
    // Delay 5 keeps all of these off their plane while the pool fills to EFFECT_POOL_SIZE.
    for (i32 i = 0; i < EFFECT_POOL_SIZE; ++i)
        ASSERT_GE(Create(chain, 0, 5, 1), 0);
    i32 handle = 5;
    // The refused create returns -1, writes -1 through the handle and leaves the live count
    // unchanged.
    EXPECT_EQ(Create(chain, 0, 5, 1, nullptr, &handle), -1);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(EffectLiveCount, EFFECT_POOL_SIZE);
    // Shutdown and Init give the second half an empty pool.
    Effect_Shutdown();
    Effect_Init();

    // Plane 1 has no room for more than its capacity: those effects end.
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    // Layer_GetArray hands back plane 1's display array and its capacity; three more effects than
    // fit are created.
    Layer_GetArray(1, &array, &capacity);
    i32 kills = 0;
    for (i32 i = 0; i < capacity + 3; ++i)
        Effect_Create(array, 1, nullptr, nullptr, 0, 0, chain.first(), colours, 0, 0, 0, &kills, 1);
    // The first update tries to put every effect on the plane; the three that find no room end,
    // each adding to kills.
    Effect_UpdateAll();
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(EffectLiveCount, capacity);
}

// A broadside's splash is thrown-up sea water: every pixel of every frame,
// in the effects' palette, has the sea picture's hue (blue strongest, red
// weakest), and its crest is lighter than the sea so that it shows.
TEST_F(EffectTest, TheSplashIsDrawnInTheSeasColours)
{
    AnmFrame* first = Anm_Load(Path_InData("Tir_Eau.ANM"));
    ASSERT_NE(first, nullptr);
    u8* palette = File_ReadAll(Path_InData("Expl1.555"));
    ASSERT_NE(palette, nullptr);
    const u16* colours = reinterpret_cast<const u16*>(palette);
    int lightest = 0, frames = 0;
    // The buffer starts at 0xFFFF so pixels the frame never writes are skipped below.
    const u16 empty = 0xFFFF;
    for (AnmFrame* f = first; f; f = f->next, ++frames) {
        std::vector<u16> pixels(f->width * f->height, empty);
        RunTarget target = {pixels.data(), static_cast<i32>(f->width), static_cast<i32>(f->width),
                            static_cast<i32>(f->height), 0};
        PsListe_DrawFrameTo(f, colours, 0, 0, target);
        for (u16 c : pixels) {
            if (c == empty)
                continue;
            // Colours are 5-5-5: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
            int r = c >> 10 & 31, g = c >> 5 & 31, b = c & 31;
            EXPECT_TRUE(b >= g && g > r) << std::hex << c << " in frame " << frames;
            lightest = std::max(lightest, r + g + b);
        }
    }
    EXPECT_EQ(frames, 8);
    // Lightest is the largest r + g + b of any drawn pixel, compared with 7 + 17 + 25 = 49.
    EXPECT_GT(lightest, 7 + 17 + 25) << "lighter than the sea's lightest blue";
    // The palette came from File_ReadAll and is released with OurMem_Free, the frames with
    // Anm_Free.
    OurMem_Free(&palette, ERR_MEM_FREE);
    Anm_Free(&first);
}

TEST_F(EffectTest, AKindWithoutItsAnimationMakesNothing)
{
    // Kind 5 uses EffectKindTable[4]; once that animation is freed the same call is refused and
    // the handle reads -1.
    EXPECT_GE(Effect_CreateKind(Plane(3), 3, nullptr, nullptr, 0, 0, 5, 1, 1, 1), 0);
    Anm_Free(&EffectKindTable[4]);
    i32 handle = 9;
    EXPECT_EQ(Effect_CreateKind(Plane(3), 3, nullptr, &handle, 0, 0, 5, 1, 1, 1), -1);
    EXPECT_EQ(handle, -1);
    // Kind 12 is refused as well.
    EXPECT_EQ(Effect_CreateKind(Plane(3), 3, nullptr, nullptr, 0, 0, 12, 1, 1, 1), -1);
    for (i32 k = 0; k < EFFECT_WORKER_ANIMS; ++k)
        EXPECT_NE(Effect_WorkerAnim(k), nullptr);
    // Index 4 gives no worker animation.
    EXPECT_EQ(Effect_WorkerAnim(4), nullptr);
}

// Debris animations are loaded on top of the effect pool and freed before the base teardown.
class DebrisTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        Debris_LoadAnims();
        ASSERT_NE(DebrisFloating, nullptr);
        ASSERT_NE(DebrisHull, nullptr);
    }
    void TearDown() override
    {
        Debris_FreeAnims();
        EffectTest::TearDown();
    }
    // The effects live now, by first frame.
    std::vector<const AnmFrame*> Shown(i32 plane)
    {
        std::vector<const AnmFrame*> frames;
        // Walks the used list from usedHead through link.next and keeps the first frame of each
        // effect that is on the given plane.
        for (i32 i = EffectPool->usedHead; i >= 0; i = Effect_Record(i)->link.next)
            if (Effect_Record(i)->entry && Effect_Record(i)->plane == plane)
                frames.push_back(Effect_Record(i)->firstFrame);
        return frames;
    }
};

TEST_F(DebrisTest, AWreckExplodesThenFloatsThenSinks)
{
    i32 slot = NewBoat(300, 300);
    // Category 2 is set on the boat's type before the smoke is attached, since the smoke kind
    // follows the category.
    BoatTypes[BoatTable[slot].type].category = 2;
    Debris_AttachSmoke(slot, 1);
    i32 smoke = BoatTable[slot].damageEffect;
    ASSERT_GE(smoke, 0);
    Debris_SpawnWreck(slot);
    // Spawning the wreck drops the boat's handle to the smoke.
    EXPECT_EQ(BoatTable[slot].damageEffect, -1);
    // The smoke's record may already hold the explosion.
    EXPECT_TRUE(!Effect_Record(smoke) || Effect_Record(smoke)->firstFrame != EffectKindTable[0]);
    auto has = [](const std::vector<const AnmFrame*>& v, const AnmFrame* f) {
        return std::find(v.begin(), v.end(), f) != v.end();
    };
    // Expl2 after its delay of 1, the floating debris after 6, the hull after 326.
    Effect_UpdateAll();
    EXPECT_TRUE(Shown(6).empty());
    Effect_UpdateAll();
    EXPECT_EQ(Shown(6), (std::vector<const AnmFrame*>{EffectKindTable[5]}));
    // The loop counter starts at 3 so that tick equals the number of updates made so far.
    for (i32 tick = 3; tick <= 327; ++tick) {
        Effect_UpdateAll();
        if (tick <= 7) {
            EXPECT_EQ(has(Shown(2), DebrisFloating), tick == 7) << tick;
        }
        EXPECT_EQ(has(Shown(2), DebrisHull), tick == 327) << tick;
    }
}

TEST_F(DebrisTest, SmokeKindsFollowTheCategoryAndTheDamageState)
{
    struct Row {
        i32 category, state, kind, plane;
    };
    // Each row is category, damage state, expected kind and plane; kind counts from 1 into
    // EffectKindTable and 0 means no smoke, as for category 4.
    const Row rows[] = {{1, 1, 1, 6}, {2, 1, 1, 6}, {3, 1, 2, 6}, {1, 2, 3, 3}, {3, 2, 4, 3}, {4, 1, 0, 0}};
    for (const Row& r : rows) {
        i32 slot = NewBoat(200, 200);
        BoatTypes[BoatTable[slot].type].category = static_cast<u8>(r.category);
        BoatTable[slot].damageEffect = -1;
        Debris_AttachSmoke(slot, r.state);
        EffectRecord* e = Effect_Record(BoatTable[slot].damageEffect);
        if (r.kind == 0) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr) << r.category << " " << r.state;
            EXPECT_EQ(e->firstFrame, EffectKindTable[r.kind - 1]);
            EXPECT_EQ(e->plane, r.plane);
            EXPECT_EQ(e->offsetY, -10);
            EXPECT_EQ(e->follow, &BoatTable[slot].head);
            EXPECT_EQ(e->head.pick, BoatTable[slot].head.pick & 0xFFFFFF) << "clicking the smoke picks the boat";
            // Killing through the boat's handle clears that handle, since the smoke was created
            // with it as its out pointer.
            Effect_Kill(BoatTable[slot].damageEffect);
            EXPECT_EQ(BoatTable[slot].damageEffect, -1);
        }
        Boattab_Delete(slot);
    }
}

class WakeTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // 16 * 8 frames: eight per heading for sixteen headings.
        Wake_UseAnimation(Anm_AllocFrames(16 * 8));
        WakeConfig = {999, 1};
    }
    void TearDown() override
    {
        Wake_Free();
        EffectTest::TearDown();
    }
    i32 Sailing(i32 serial)
    {
        // Fade 30, sailVariant 1 and motionState 2 are each needed for a wake, as the rows of
        // OnlyADrawnSailingMovingBoatLeavesAWake show.
        i32 slot = NewBoat(400, 400);
        BoatRecord& b = BoatTable[slot];
        b.head.owner = static_cast<u32>(serial);
        b.head.fade = 30;
        b.sailVariant = 1;
        b.motionState = 2;
        return slot;
    }
    // The ticks of 0..n-1 on which the boat left a wake.
    std::vector<i32> EmitTicks(i32 n)
    {
        // A tick counts as a wake when EffectLiveCount grew across Wake_EmitAll.
        std::vector<i32> ticks;
        for (i32 f = 0; f < n; ++f) {
            FrameCounter = f;
            i32 before = EffectLiveCount;
            Wake_EmitAll();
            if (EffectLiveCount > before)
                ticks.push_back(f);
        }
        return ticks;
    }
};

TEST_F(WakeTest, FrequencyAndSerialChooseTheTicks)
{
    i32 a = Sailing(10);
    // A wake falls where FrameCounter plus the serial is a multiple of the frequency: 989 + 10 =
    // 999 and 1988 + 10 = 1998.
    EXPECT_EQ(EmitTicks(1998), (std::vector<i32>{989, 1988}));
    BoatTable[a].head.owner = 11;
    // With serial 11 the tick becomes 988, since 988 + 11 = 999.
    EXPECT_EQ(EmitTicks(999), (std::vector<i32>{988}));
    WakeConfig.frequency = 0;
    EXPECT_TRUE(EmitTicks(50).empty()) << "a frequency of 0 gives no wakes, not a division by zero";
    WakeConfig.frequency = -3;
    EXPECT_TRUE(EmitTicks(50).empty());
}

TEST_F(WakeTest, OnlyADrawnSailingMovingBoatLeavesAWake)
{
    WakeConfig.frequency = 1;
    i32 slot = Sailing(0);
    BoatRecord& b = BoatTable[slot];
    struct Row {
        u32 fade;
        i32 sail;
        u8 motion;
        bool wake;
    };
    const Row rows[] = {{30, 1, 2, true}, {0, 1, 2, false}, {30, 0, 2, false}, {30, 1, 0, false}};
    for (const Row& r : rows) {
        b.head.fade = r.fade;
        b.sailVariant = r.sail;
        b.motionState = r.motion;
        EXPECT_EQ(EmitTicks(1).size(), r.wake ? 1u : 0u);
    }
    DisplaySwitches.ambient = 0;
    b = BoatTable[slot];
    b.head.fade = 30;
    b.sailVariant = 1;
    b.motionState = 2;
    EXPECT_TRUE(EmitTicks(3).empty()) << "the detail key takes wakes away";
}

TEST_F(WakeTest, SlowBoatsLeaveTheFirstFrameFastOnesTheThird)
{
    WakeConfig.frequency = 1;
    i32 slot = Sailing(0);
    // Sail level 2 is what Wind_SpeedFactor is asked for below.
    BoatTable[slot].sailLevel = 2;
    // Round the wind the factor passes 7: both kinds of trail appear.
    std::vector<i32> factors;
    for (i32 heading = 0; heading < 16; ++heading) {
        BoatTable[slot].heading = static_cast<u8>(heading);
        FrameCounter = 0;
        Wake_EmitAll();
        // The newest effect is read from the head of the used list.
        EffectRecord* e = Effect_Record(EffectPool->usedHead);
        ASSERT_NE(e, nullptr);
        i32 factor = Wind_SpeedFactor(BoatTable[slot].type, heading, 2);
        factors.push_back(factor);
        // A factor below 7 picks sequence frame 0, otherwise frame 2.
        EXPECT_EQ(e->firstFrame, Wake_SequenceFrame(heading, factor < 7 ? 0 : 2)) << "heading " << heading;
        EXPECT_EQ(e->plane, 1);
        EXPECT_EQ(e->frameMask, 1);
    }
    EXPECT_TRUE(std::count_if(factors.begin(), factors.end(), [](i32 f) { return f < 7; }) > 0);
    EXPECT_TRUE(std::count_if(factors.begin(), factors.end(), [](i32 f) { return f >= 7; }) > 0);
}

TEST(WakeSequence, ShortAnimationsStopAtTheirLastFrameOrGiveNoWakes)
{
    Wake_UseAnimation(nullptr);
    EXPECT_EQ(Wake_SequenceFrame(0, 0), nullptr);
    AnmFrame* thirtyTwo = Anm_AllocFrames(32);
    Wake_UseAnimation(thirtyTwo);
    // 32 frames give two per heading, so heading 3 starts at frame 3 * 2 = 6; index 2 stops at the
    // last frame, 7, and a negative index stays on the first.
    EXPECT_EQ(Wake_SequenceFrame(3, 0), &thirtyTwo[6]);
    EXPECT_EQ(Wake_SequenceFrame(3, 2), &thirtyTwo[7]) << "a two-frame sequence stays on its last";
    EXPECT_EQ(Wake_SequenceFrame(3, -4), &thirtyTwo[6]);
    // Heading 16 is past the sixteen headings and gives no frame.
    EXPECT_EQ(Wake_SequenceFrame(16, 0), nullptr);
    Wake_Free();
    Wake_UseAnimation(Anm_AllocFrames(15));
    EXPECT_EQ(Wake_SequenceFrame(0, 0), nullptr) << "fewer than 16 frames: no wakes";
    Wake_Free();
}

}  // namespace
