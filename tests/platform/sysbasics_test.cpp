#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/sysclock.h"
#include "platform/sysrand.h"
#include "platform/sysrun.h"
#include "platform/systext.h"
#include "platform/syswin.h"

TEST(TextTest, CodePageConvertsBothWaysIncludingTheHighControlRange)
{
    const char game[] = "\x80\x9F\xE9\x81 A";
    const char utf8[] = "\xE2\x82\xAC\xC5\xB8\xC3\xA9\xC2\x81 A";
    EXPECT_EQ(SysText_ToUtf8(game), utf8);
    EXPECT_EQ(SysText_FromUtf8(utf8), game);
    EXPECT_EQ(SysText_CodePointTo8Bit(0x2122), 0x99);
    EXPECT_EQ(SysText_CodePointTo8Bit(0x3A9), 0);
    EXPECT_EQ(SysText_FromUtf8("\xE2\x98\x83|\xC3"), "?|?");
}

TEST(RandTest, IsTheClassicGeneratorAndStartResetsItsSeed)
{
    SysRand_Seed(77);
    SysRand_Next();
    ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
    EXPECT_EQ(SysRand_Next(), 41);
    EXPECT_EQ(SysRand_Next(), 18467);
    EXPECT_EQ(SysRand_Next(), 6334);
    SysRand_Seed(1);
    EXPECT_EQ(SysRand_Next(), 41);
    SysRun_StopHeadless();
}

TEST(ClockTest, VirtualTimeMovesOnReadsAndEmptyPeeksAndDeliversScriptOnTime)
{
    ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
    EXPECT_EQ(SysClock_Now(), 1u);
    EXPECT_EQ(SysClock_Now(), 2u);
    ASSERT_TRUE(SysRun_AddScript("50 char x"));
    SysMsg msg = {};
    int peeks = 0;
    while (!SysWin_PeekMessage(&msg))
        ++peeks;
    EXPECT_EQ(msg.message, SYS_MSG_CHAR);
    EXPECT_EQ(msg.time, 50u);
    EXPECT_EQ(peeks, 48);
    SysRun_AdvanceClock(60000 - 50);
    SysLocalTime local = {};
    SysClock_LocalTime(&local);
    EXPECT_EQ(local.year, 2000);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.dayOfWeek, 6);
    EXPECT_EQ(local.minute, 1);
    EXPECT_EQ(local.second, 0);
    SysRun_StopHeadless();
}

// A paced wait sleeps through its period, reads the clock over the last
// milliseconds only and returns the time it woke: the deadline when called
// early, the time of the call when late (no sleep then), also where the
// 32-bit clock wraps.
TEST(ClockTest, AWaitForAPeriodSleepsToItsDeadlineAndReturnsWhenItWoke)
{
    struct Case {
        u32 clockAt;   // the virtual clock moved on this far before the call
        i32 sinceBack; // since, this far before the call's time
        u32 period;
        u32 woke;      // returned, as an offset from the call's time
        u64 slept;
    };
    const Case cases[] = {
        {1000, 0, 60, 60, 58},              // from the start of a period
        {1000, 30, 60, 30, 28},             // half way through it
        {1000, 59, 60, 1, 0},               // inside the last milliseconds: read only
        {1000, 100, 60, 1, 0},              // late: at once, the time then
        {0xFFFFFFFFu - 9, 0, 33, 33, 31}, // the clock wraps on the way
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        SysRun_AdvanceClock(c.clockAt);
        const u32 at = static_cast<u32>(SysBackend_Current().elapsed());
        const u32 since = at - static_cast<u32>(c.sinceBack);
        EXPECT_EQ(SysClock_WaitPeriod(since, c.period), at + c.woke) << c.sinceBack;
        EXPECT_EQ(SysHeadless_SleptMs(), c.slept) << c.sinceBack;
        SysRun_StopHeadless();
    }
}

// On a busy machine a sleep wakes late: by less than a period, the wait
// still ends on its deadline, so the next period does not grow by the
// delay; by a whole period or more, the pace starts again from the wake.
static u64 OversleepMs = 0;
static void SleepsPastTheDeadline(u64 deadline)
{
    SysHeadless_Advance(deadline + OversleepMs - SysBackend_Current().elapsed());
}

TEST(ClockTest, AWaitWokenLateByTheMachineStillEndsOnItsDeadline)
{
    struct Case {
        u64 oversleep;
        u32 woke;   // returned, as an offset from the call's time
    };
    const Case cases[] = {{5, 60}, {58, 60}, {60, 121}, {200, 261}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        SysBackend late = SysBackend_Current();
        late.sleepUntil = SleepsPastTheDeadline;
        SysBackend_Select(&late);
        OversleepMs = c.oversleep;
        const u32 at = static_cast<u32>(late.elapsed());
        EXPECT_EQ(SysClock_WaitPeriod(at, 60), at + c.woke) << c.oversleep;
        SysBackend_Select(nullptr);
        SysRun_StopHeadless();
    }
}
