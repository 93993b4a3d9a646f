#include <gtest/gtest.h>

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
