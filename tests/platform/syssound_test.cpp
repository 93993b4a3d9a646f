/*
 * Tests the headless sound mixer by listening to what it records. Each MixTest starts a headless
 * run with the media log kept, turns recording on, creates the sound device and opens the mixer. A
 * test fills buffers through lock and unlock, plays them, then moves the clock forward and lets
 * the sound catch up. It reads back interleaved left and right 16-bit samples from the recording,
 * starting after a mark taken before playing. The last two tests swap in a back-end whose audio
 * output refuses to open, and check that device calls reach the media log only when a log is asked
 * for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "platform/syssound.h"
#include "platform/sysrun.h"

namespace {

class MixTest : public testing::Test {
protected:
    void SetUp() override
    {
        // keepMediaLog keeps media log lines in this run; SysRun_StartHeadless must succeed before
        // the device and mixer calls below.
        SysRunOptions options;
        options.keepMediaLog = true;
        ASSERT_TRUE(SysRun_StartHeadless(options));
        SysSound_SetRecording(1);
        ASSERT_EQ(SysSound_CreateDevice(1), SYS_DS_OK);
        ASSERT_EQ(SysMixer_Open(), 0u);
    }

    void TearDown() override { SysRun_StopHeadless(); }

    // A buffer of frames frames, every sample given by value(frame, channel).
    template <typename F>
    SysSoundBuffer Make(int channels, int rate, int bits, u32 frames, F value)
    {
        SysSoundBuffer buffer = 0;
        // The byte size is frames times channels times bytes per sample, e.g. 22050 mono 16-bit
        // frames give 44100 bytes.
        u32 bytes = frames * channels * bits / 8;
        EXPECT_EQ(SysSound_CreateBuffer(channels, rate, bits, bytes, &buffer), SYS_DS_OK);
        u8* data = nullptr;
        u32 size = 0;
        SysSound_Lock(buffer, &data, &size);
        for (u32 f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) {
                // An 8-bit sample stores v as an unsigned byte, where 128 is the middle; a 16-bit
                // one copies two bytes of v into the sample at its interleaved place.
                int v = value(f, c);
                if (bits == 8)
                    data[f * channels + c] = static_cast<u8>(v);
                else
                    std::memcpy(data + (f * channels + c) * 2, &v, 2);
            }
        SysSound_Unlock(buffer);
        return buffer;
    }

    // Plays from the start of a fresh recording and renders ms.
    static void Render(u32 ms)
    {
        // The clock moves first so that the catch-up has the elapsed span to render into the
        // recording.
        SysRun_AdvanceClock(ms);
        SysSound_CatchUp();
    }

    // The recording holds two samples per frame, so frame n's left is at 2n and its right at 2n+1.
    static size_t Mark() { return SysSound_Recorded().size() / 2; }
    static i16 Left(size_t frame) { return SysSound_Recorded()[frame * 2]; }
    static i16 Right(size_t frame) { return SysSound_Recorded()[frame * 2 + 1]; }
};

}  // namespace

TEST_F(MixTest, MonoAtFullVolumeIsHeardOnBothChannels)
{
    SysSoundBuffer buffer = Make(1, 22050, 16, 22050, [](u32, int) { return 12345; });
    size_t start = Mark();
    SysSound_Play(buffer, 0);
    Render(100);
    EXPECT_EQ(Left(start + 10), 12345);
    EXPECT_EQ(Right(start + 10), 12345);
}

TEST_F(MixTest, AttenuationAndTheWaveLineGiveTheExactValue)
{
    SysSoundBuffer buffer = Make(2, 22050, 16, 22050, [](u32, int c) { return c ? -20000 : 20000; });
    SysSound_SetVolume(buffer, -1250);
    SysMixer_SetValue(SYS_LINE_WAVE, 32768);
    size_t start = Mark();
    SysSound_Play(buffer, 0);
    Render(50);
    // Worked numbers: 10^(-0.625) is about 0.2371, so gain is 15541; 20000 times 15541 shifted
    // down 16 gives 4742; the wave line at 32768 of 65535 halves that to 2371.
    i64 gain = std::lround(65536.0 * std::pow(10.0, -1250 / 2000.0));
    i64 attenuated = (20000 * gain) >> 16;
    i64 expected = attenuated * (65535ll * 32768) / (65535ll * 65535);
    EXPECT_EQ(Left(start + 100), expected);
    EXPECT_EQ(Right(start + 100), -expected);
    // Silence at -10000.
    SysSound_SetVolume(buffer, -10000);
    size_t later = Mark();
    Render(10);
    EXPECT_EQ(Left(later + 5), 0);
}

TEST_F(MixTest, EightBitAtElevenKilohertzIsInterpolatedAndHeld)
{
    // Samples 128 + 64 and 128 - 64 alternate: +16384 and -16384.
    SysSoundBuffer buffer = Make(1, 11025, 8, 1000, [](u32 f, int) { return f % 2 ? 64 : 192; });
    size_t start = Mark();
    SysSound_Play(buffer, 0);
    Render(20);
    // Each 22050 Hz tick is held for two output frames; every second tick
    // falls half-way between two samples.
    std::vector<i16> heard;
    // The first eight output frames cover four 11025 Hz ticks, each doubled.
    for (size_t f = 0; f < 8; ++f)
        heard.push_back(Left(start + f));
    EXPECT_EQ(heard, (std::vector<i16>{16384, 16384, 0, 0, -16384, -16384, 0, 0}));
}

TEST_F(MixTest, ALoopPlaysUntilStoppedAndAOneShotEnds)
{
    // 441 frames last 20 ms at 22050 Hz, so after 500 ms the one-shot has ended and only the
    // loop's 1000 is heard.
    SysSoundBuffer loop = Make(1, 22050, 16, 441, [](u32, int) { return 1000; });
    SysSoundBuffer once = Make(1, 22050, 16, 441, [](u32, int) { return 2000; });
    SysSound_Play(loop, 1);
    SysSound_Play(once, 0);
    Render(500);
    u32 status = 0;
    SysSound_Status(loop, &status);
    EXPECT_EQ(status, u32{SYS_DSSTATUS_PLAYING | SYS_DSSTATUS_LOOPING});
    SysSound_Status(once, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Left(Mark() - 1), 1000);
    SysSound_Stop(loop);
    Render(10);
    EXPECT_EQ(Left(Mark() - 1), 0);
}

TEST_F(MixTest, CreationRefusesBadFormatsAndReleaseFreesDuplicatesApart)
{
    struct Case {
        int channels, rate, bits;
        u32 bytes;
        u32 code;
    };
    // 12 bits is a bad format; rates 99 and 100001 and a zero size are refused; two 8-bit channels
    // at 100 Hz in two bytes, one frame, are accepted.
    const Case cases[] = {
        {1, 22050, 12, 100, SYS_DSERR_BADFORMAT}, {1, 99, 16, 100, SYS_DSERR_INVALIDPARAM},
        {1, 100001, 16, 100, SYS_DSERR_INVALIDPARAM}, {1, 22050, 16, 0, SYS_DSERR_INVALIDPARAM},
        {2, 100, 8, 2, SYS_DS_OK},
    };
    for (const Case& c : cases) {
        SysSoundBuffer buffer = 0;
        EXPECT_EQ(SysSound_CreateBuffer(c.channels, c.rate, c.bits, c.bytes, &buffer), c.code)
            << c.bits << " " << c.rate << " " << c.bytes;
    }
    SysSoundBuffer source = Make(1, 22050, 16, 100, [](u32, int) { return 7; });
    SysSoundBuffer copy = 0;
    ASSERT_EQ(SysSound_Duplicate(source, &copy), SYS_DS_OK);
    EXPECT_EQ(SysSound_Release(source), SYS_DS_OK);
    SysSound_Play(copy, 1);
    Render(10);
    EXPECT_EQ(Left(Mark() - 1), 7);   // the shared data outlives the source
    // The injected fault fails only the next play; the one after succeeds.
    SysSound_InjectFault(SYS_SOUND_OP_PLAY, SYS_DSERR_GENERIC);
    EXPECT_EQ(SysSound_Play(copy, 0), SYS_DSERR_GENERIC);
    EXPECT_EQ(SysSound_Play(copy, 0), SYS_DS_OK);
    // A second device is refused while the fixture's device still exists.
    EXPECT_EQ(SysSound_CreateDevice(1), SYS_DSERR_ALLOCATED);
}

TEST_F(MixTest, MixerLinesStartFullAndOpenCanBeRefused)
{
    u32 value = 0;
    for (i32 line = 0; line < SYS_MIXER_LINES; ++line) {
        ASSERT_EQ(SysMixer_GetValue(line, &value), 0u);
        EXPECT_EQ(value, 65535u);
    }
    i32 cd = -1;
    // A known line id maps to the CD line; an unknown id gives a nonzero result.
    EXPECT_EQ(SysMixer_FindLine(0x1005, &cd), 0u);
    EXPECT_EQ(cd, SYS_LINE_CD);
    EXPECT_NE(SysMixer_FindLine(0x9999, &cd), 0u);
    SysMixer_Close();
    // The open fault, like the play fault, affects only the next open.
    SysMixer_InjectOpenFault(SYS_MIXERR_BADDEVICE);
    EXPECT_EQ(SysMixer_Open(), u32{SYS_MIXERR_BADDEVICE});
    EXPECT_EQ(SysMixer_Open(), 0u);
}

namespace {

int OutputOpens = 0;
// Counts the output opens; returning 0 makes the open a refusal.
int RefusingAudioOpen()
{
    ++OutputOpens;
    return 0;
}

}  // namespace

// Without a sound device the output is asked for once, the media log keeps
// the refusal, and the mix goes on in time, silent, so one-shot sounds
// still end and free their voices.
TEST_F(MixTest, AnOutputThatCannotOpenIsAskedOnceAndTheMixGoesOn)
{
    // The fixture's device goes first, so the new one opens through the refusing back-end.
    SysSound_ReleaseDevice();
    SysRunOptions options;
    options.keepMediaLog = true;
    ASSERT_TRUE(SysRun_StartHeadless(options));
    // A copy of the headless back-end with only the audio open replaced.
    SysBackend refusing = SysBackendHeadless;
    refusing.audioOpen = RefusingAudioOpen;
    SysBackend_Select(&refusing);
    OutputOpens = 0;
    ASSERT_EQ(SysSound_CreateDevice(1), SYS_DS_OK);
    SysSoundBuffer once = Make(1, 22050, 16, 441, [](u32, int) { return 2000; });
    SysSound_Play(once, 0);
    SysSound_Play(Make(1, 22050, 16, 441, [](u32, int) { return 10; }), 0);
    SysHeadless_Advance(100);   // the headless clock under the refusing back-end
    // Starting from PLAYING, a 0 afterwards shows that the status call wrote it.
    u32 status = SYS_DSSTATUS_PLAYING;
    SysSound_Status(once, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(OutputOpens, 1);
    int refusals = 0;
    for (const std::string& line : SysMedia_LogLines())
        refusals += line.find("sound\toutput open\t0x88780078") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    // The plain headless back-end comes back so later tests are unaffected.
    SysBackend_Select(&SysBackendHeadless);
}

// A run without a media log keeps no lines of its device calls; one with
// the log's file named keeps them.
TEST(MediaLogTest, LinesAreKeptOnlyWhenTheLogIsAsked)
{
    SysRunOptions options;
    ASSERT_TRUE(SysRun_StartHeadless(options));
    ASSERT_EQ(SysSound_CreateDevice(1), SYS_DS_OK);
    SysMixer_Open();
    EXPECT_TRUE(SysMedia_LogLines().empty());
    SysRun_StopHeadless();

    // Naming a log file, even /dev/null, is enough for lines to be kept.
    options.mediaLogPath = "/dev/null";
    ASSERT_TRUE(SysRun_StartHeadless(options));
    ASSERT_EQ(SysSound_CreateDevice(1), SYS_DS_OK);
    EXPECT_FALSE(SysMedia_LogLines().empty());
    SysRun_StopHeadless();
}
