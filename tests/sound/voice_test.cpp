/*
 * Tests the sound voices through Sfx_Play and Sfx_Update: each play queues a request, and a pass
 * starts waiting requests on free voices, creating one source buffer per sample and duplicates for
 * further plays of it. The fixture writes three banks, starts the headless platform, initialises
 * the sound and clears the device log, so every test sees only its own device calls. Tests drive
 * time only through Pass, then inspect VoiceChannels, the source and duplicate slot pools, the
 * exclusive channel, the request queue and the logged device calls.
 */
#include <gtest/gtest.h>

#include "platform/sysrun.h"
#include "sound/dsinit.h"
#include "sound/sndbank.h"
#include "tests/sound/soundfixture.h"

namespace {

enum : u32 { SHORT = 1, LONG = 2, ANNOUNCE = 3, ANNOUNCE_2 = 4, REFUSED = 5 };

class VoiceTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The clock advances in the tests are set past these numbers: SHORT's 100 is passed by 60
        // + 60 or by 150, and the 300 of ids 100 to 111 by 100 + 320.
        std::vector<BankEntry> effects = {ToneEntry(SHORT, 100), ToneEntry(LONG, 400),
                                          ToneEntry(REFUSED, 50, 0, 12)};
        for (u32 id = 100; id < 112; ++id)
            effects.push_back(ToneEntry(id, 300));
        WriteBank('B', effects);
        WriteBank('A', {ToneEntry(SHORT, 100)});
        WriteBank('N', {ToneEntry(ANNOUNCE, 200, 256), ToneEntry(ANNOUNCE_2, 200, 256)});
        Start();
        ASSERT_EQ(Sfx_Init(), 1);
        // Cleared after Sfx_Init, so CountCalls and Calls in a test never include the init's own
        // device calls.
        SysMedia_ClearLog();
    }

    static void Pass(u32 ms = 0)
    {
        // The clock moves before the update, so a sound whose time has run out is seen as ended in
        // this same update.
        if (ms)
            SysRun_AdvanceClock(ms);
        Sfx_Update();
    }

    static int Playing()
    {
        int count = 0;
        // Only the VOICE_COUNT ordinary voices are counted; the exclusive channel is not among
        // them.
        for (int i = 0; i < VOICE_COUNT; ++i)
            count += VoiceChannels[i].state == CHANNEL_PLAYING ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(VoiceTest, PlaysOfOneSampleShareTheSourceThroughDuplicates)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sfx_Play('B', SHORT, nullptr, 0, 256), 1);
    // Three queued requests are numbered 30, 31 and 32; the last of them is reported.
    EXPECT_EQ(Voice_LastRequest(), 32);
    EXPECT_EQ(Playing(), 0);   // nothing sounds before the pass
    Pass();
    // The first play of the sample creates its buffer in a source slot; the other two only
    // duplicate it.
    EXPECT_EQ(CountCalls("sound", "create"), 1);
    EXPECT_EQ(CountCalls("sound", "duplicate"), 2);
    EXPECT_EQ(Playing(), 3);
    EXPECT_EQ(SourceSlotLast, 0);
    EXPECT_EQ(DuplicateSlotLast, 1);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
    Pass(150);
    Pass();
    EXPECT_EQ(Playing(), 0);
    // Both pools are empty again once every voice has ended, and no buffer stays alive.
    EXPECT_EQ(SourceSlotLast, -1);
    EXPECT_EQ(DuplicateSlotLast, -1);
    EXPECT_EQ(SysSound_LiveBuffers(), 0);
}

TEST_F(VoiceTest, ADuplicateOutlivingItsSourceBecomesTheSource)
{
    i32 first = -1, second = -1;
    Sfx_Play('B', SHORT, &first, 0, 256);
    Pass();
    Pass(60);
    Sfx_Play('B', SHORT, &second, 0, 256);
    Pass();
    ASSERT_EQ(second, 1);
    // The second play took voice 1 as a duplicate of the source held by voice 0.
    EXPECT_EQ(VoiceChannels[1].duplicate, 1u);
    SysSoundBuffer duplicateBuffer = VoiceChannels[1].slot->buffer;
    Pass(60);   // the source has ended, the duplicate plays on
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(SourceSlotLast, 0);
    EXPECT_EQ(DuplicateSlotLast, -1);
    // When the source voice ends, the duplicate voice is promoted into source slot 0 with its own
    // buffer and stops being a duplicate.
    EXPECT_EQ(SourceSlots[0].owner, &VoiceChannels[1]);
    EXPECT_EQ(SourceSlots[0].buffer, duplicateBuffer);
    EXPECT_EQ(VoiceChannels[1].duplicate, 0u);
    SysMedia_ClearLog();
    Sfx_Play('B', SHORT, nullptr, 0, 256);
    Pass();
    // The next play duplicates from the promoted buffer, so further plays no longer depend on the
    // voice that ended.
    EXPECT_EQ(Calls("sound").at(0), "duplicate " + std::to_string(duplicateBuffer) + "\t0\t" +
                                         std::to_string(VoiceChannels[0].slot->buffer));
}

TEST_F(VoiceTest, FullVoicesAndPoolsMakeRequestsWait)
{
    // Ten samples three times: ten sources, twenty duplicates, thirty voices.
    for (u32 id = 100; id < 110; ++id)
        for (int i = 0; i < 3; ++i)
            Sfx_Play('B', id, nullptr, 0, 256);
    Pass();
    // Thirty voices are filled: ten source slots (0 to 9) and twenty duplicate slots (0 to 19).
    EXPECT_EQ(Playing(), 30);
    EXPECT_EQ(SourceSlotLast, 9);
    EXPECT_EQ(DuplicateSlotLast, 19);
    Sfx_Play('B', 110, nullptr, 0, 256);
    Pass(100);
    // With every voice busy, the eleventh sample stays queued as request 30.
    EXPECT_EQ(Voice_LastRequest(), 30);
    Pass(320);   // all end; the first of the two passes reaps them
    EXPECT_EQ(Playing(), 1);
    // The reaped voices free voice 0 first, and the waiting request starts on it.
    EXPECT_EQ(VoiceChannels[0].sampleId, 110u);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
}

TEST_F(VoiceTest, FiftyRequestsWaitAndTheFiftyFirstIsRefused)
{
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Sfx_Play('B', SHORT, nullptr, 0, 256), 1) << i;
    EXPECT_EQ(Sfx_Play('B', SHORT, nullptr, 0, 256), 0);
    // Fifty waiting requests take the numbers 30 to 79; the fifty-first is refused with 0 and
    // leaves the queue as it is.
    EXPECT_EQ(Voice_LastRequest(), 79);
    EXPECT_EQ(Sfx_Play('B', 999, nullptr, 0, 256), 0);   // not in the bank
}

TEST_F(VoiceTest, VolumeZeroStopsAHandleAndIsIgnoredWithout)
{
    i32 handle = -1;
    Sfx_Play('B', LONG, &handle, 1, 256);
    Pass();
    ASSERT_EQ(handle, 0);
    // A zero volume with no handle returns 1 but queues nothing.
    EXPECT_EQ(Sfx_Play('B', LONG, nullptr, 0, 0), 1);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
    // A zero volume with a live handle stops that voice, frees its buffer and resets the handle to
    // -1.
    EXPECT_EQ(Sfx_Play('B', LONG, &handle, 1, 0), 1);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(SysSound_LiveBuffers(), 0);
    // Out-of-range handles count as none.
    i32 stray = 1234;
    EXPECT_EQ(Voice_SetVolume(&stray, 100), 0);
    EXPECT_EQ(Sfx_Play('B', SHORT, &stray, 0, 256), 1);
    // The handle is overwritten with 30, the number a lone waiting request gets in the tests
    // above.
    EXPECT_EQ(stray, 30);
}

TEST_F(VoiceTest, MasterVolumeScalesTheAttenuation)
{
    Sfx_SetMasterVolume(128);
    i32 handle = -1;
    Sfx_Play('B', LONG, &handle, 0, 256);
    Pass();
    // At master volume 128 a full voice volume gives -1250, and that value is sent to the device
    // once.
    EXPECT_EQ(Voice_DsVolume(&VoiceChannels[0]), -1250);
    EXPECT_EQ(CountCalls("sound", "volume -1250"), 1);
    // Above 256 is clamped where stored, never past the table.
    Voice_SetVolume(&handle, 5000);
    EXPECT_EQ(VoiceChannels[0].volume, 256u);
    Sfx_SetMasterVolume(256);
    Pass();
    // Restoring the master volume resends the voice's volume as 0 on the next pass.
    EXPECT_EQ(CountCalls("sound", "volume 0"), 1);
}

TEST_F(VoiceTest, ExclusiveSamplesPlayOneAtATime)
{
    // Requests start from the last one down.
    i32 handle = -1;
    Sfx_Play('N', ANNOUNCE_2, nullptr, 0, 256);
    Sfx_Play('N', ANNOUNCE, &handle, 0, 256);
    Pass();
    // Only one exclusive sample plays at a time; the other waits in the queue as request 30.
    EXPECT_EQ(ExclusiveActive, 1);
    EXPECT_EQ(ExclusiveChannel.sampleId, u32{ANNOUNCE});
    EXPECT_EQ(handle, -1);   // the exclusive channel answers to no handle
    EXPECT_EQ(Voice_LastRequest(), 30);
    Pass(100);
    EXPECT_EQ(ExclusiveChannel.sampleId, u32{ANNOUNCE});
    Pass(120);   // the first ends; the second starts on the next pass
    Pass();
    EXPECT_EQ(ExclusiveChannel.sampleId, u32{ANNOUNCE_2});
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
}

TEST_F(VoiceTest, ARefusedFormatIsReportedOnceAndDropped)
{
    i32 handle = -1;
    Sfx_Play('B', REFUSED, &handle, 0, 256);
    Pass();
    Pass();
    Pass();
    // Three passes still give a single box: the refused request is dropped, not retried.
    ASSERT_EQ(SysWin_BoxCount(), 1);
    std::string text = TestKit_BoxText(0);
    EXPECT_NE(text.find("MS-DIRECTSOUND"), std::string::npos) << text;
    // The box text names the sound library and the source position of the failed buffer call.
    EXPECT_NE(text.find(" LINE:58 FILE:DSBUFF."), std::string::npos) << text;
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
}

TEST_F(VoiceTest, WithoutTheSoundObjectRequestsWaitSilently)
{
    Sfx_Shutdown();
    ASSERT_EQ(Sfx_Init(), 1);
    DsInit_Close();
    Sfx_Play('B', SHORT, nullptr, 0, 256);
    Pass();
    Pass();
    // With the sound object closed, the request stays queued and no error box is raised.
    EXPECT_EQ(Voice_LastRequest(), 30);
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(VoiceTest, ShutdownStopsEverythingBeforeTheObjectGoes)
{
    Sfx_Play('B', LONG, nullptr, 1, 256);
    Sfx_Play('N', ANNOUNCE, nullptr, 0, 256);
    Pass();
    // One buffer belongs to the ordinary voice and one to the exclusive channel.
    EXPECT_EQ(SysSound_LiveBuffers(), 2);
    SysMedia_ClearLog();
    Sfx_Shutdown();
    std::vector<std::string> calls = Calls("sound");
    ASSERT_FALSE(calls.empty());
    // Both buffers are released before the final close of the sound object.
    EXPECT_EQ(calls.back(), "close\t0\t");
    EXPECT_EQ(CountCalls("sound", "release"), 2);
    EXPECT_EQ(SysSound_LiveBuffers(), 0);
    ASSERT_EQ(Sfx_Init(), 1);
    // After a fresh init the pools and voices start empty.
    EXPECT_EQ(SourceSlotLast, -1);
    EXPECT_EQ(Playing(), 0);
}
