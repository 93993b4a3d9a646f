#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <set>

#include "engine/config.h"
#include "engine/util.h"
#include "platform/sysffmpeg.h"
#include "platform/sysclock.h"
#include "platform/sysmedia.h"
#include "platform/sysrand.h"
#include "platform/sysrun.h"
#include "sound/cdaudio.h"
#include "sound/cdmusic.h"
#include "sound/mixer.h"
#include "tests/sound/soundfixture.h"

namespace {

std::string WavOf(double hertz, int ms)
{
    Bytes wav = MediaWriter_Wav(MediaWriter_Tone(hertz, 44100, 44100 * ms / 1000, 2), 2, 44100);
    return std::string(wav.begin(), wav.end());
}

// A FLAC file of the tone, made with the codec library.
bool WriteFlac(const std::string& path, double hertz, int ms, int channels = 2)
{
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "flac", path.c_str()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLAC);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = 44100;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO, mono = AV_CHANNEL_LAYOUT_MONO;
    const AVChannelLayout* layout = channels == 1 ? &mono : &stereo;
    av_channel_layout_copy(&context->ch_layout, layout);
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0 &&
              avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(output, nullptr) >= 0;
    std::vector<int16_t> tone = MediaWriter_Tone(hertz, 44100, 44100 * ms / 1000, channels);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int frameSize = context->frame_size > 0 ? context->frame_size : 4096;
    size_t frames = tone.size() / channels;
    auto drain = [&]() {
        while (avcodec_receive_packet(context, packet) >= 0) {
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output, packet);
        }
    };
    for (size_t start = 0; ok && start < frames; start += frameSize) {
        frame->nb_samples = static_cast<int>(std::min<size_t>(frameSize, frames - start));
        frame->format = AV_SAMPLE_FMT_S16;
        av_channel_layout_copy(&frame->ch_layout, layout);
        frame->sample_rate = 44100;
        frame->pts = static_cast<int64_t>(start);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        std::memcpy(frame->data[0], tone.data() + start * channels,
                    frame->nb_samples * 2 * channels);
        ok = avcodec_send_frame(context, frame) >= 0;
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(context, nullptr);
    drain();
    if (ok)
        ok = av_write_trailer(output) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avio_closep(&output->pb);
    avformat_free_context(output);
    return ok;
}

class MusicTest : public SoundTest {
protected:
    void StartWithTracks(int last, int ms)
    {
        for (int track = 2; track <= last; ++track) {
            char name[32];
            std::snprintf(name, sizeof name, "/MUSIC/Track%02d.wav", track);
            TestKit_WriteFile(root + name, WavOf(100.0 * track, ms));
        }
        Start();
        DiscDriveLetter = 'Z';
        OffsetTrack = 1;
        ASSERT_EQ(CdAudio_Open(), 1);
    }

    void TearDown() override
    {
        CdAudio_Close();
        CdAudio = CdAudioState();
        DiscDriveLetter = 0;
        OffsetTrack = 0;
        MusicMode = MUSIC_MENU;
        Mixer_Close();
        SoundTest::TearDown();
    }
};

}  // namespace

TEST_F(MusicTest, TheDirectorAddsTheOffsetToEveryTrack)
{
    StartWithTracks(7, 300);
    EXPECT_EQ(CdAudio.trackCount, 7);
    std::set<int> menu, afterSea[3];
    const int seaStarts[3] = {2, 3, 5};   // the sea themes, and a track of another mode
    for (u32 seed = 1; seed <= 12; ++seed) {
        SysRand_Seed(seed);
        CdMusic_PlayMenuTheme();
        menu.insert(CdAudio.track);
        EXPECT_EQ(SysCd_PlayingTrack(), CdAudio.track);
        for (int k = 0; k < 3; ++k) {
            CdMusic_Play(seaStarts[k], MUSIC_SEA);
            EXPECT_EQ(CdAudio.track, seaStarts[k] + 1);
            SysRun_AdvanceClock(320);
            CdMusic_Update();
            afterSea[k].insert(CdAudio.track);
            EXPECT_EQ(CdAudio.playing, 1);
            CdMusic_Stop();
        }
    }
    EXPECT_EQ(menu, (std::set<int>{6, 7}));
    // 3 after 2, 2 after any other (or, one time in five, the same again).
    EXPECT_EQ(afterSea[0], (std::set<int>{3, 4}));
    EXPECT_EQ(afterSea[1], (std::set<int>{3, 4}));
    EXPECT_EQ(afterSea[2], (std::set<int>{3, 6}));
}

TEST_F(MusicTest, ModesAndTheTrackAlreadyPlaying)
{
    StartWithTracks(7, 300);
    CdMusic_Play(3, MUSIC_REPEAT);
    int plays = CountCalls("cdaudio", "play cdrud");
    CdMusic_Play(3, MUSIC_SEA);   // already playing: no restart, no new mode
    EXPECT_EQ(CountCalls("cdaudio", "play cdrud"), plays);
    EXPECT_EQ(MusicMode, MUSIC_REPEAT);
    SysRun_AdvanceClock(320);
    CdMusic_Update();   // repeat: the same track again
    EXPECT_EQ(CdAudio.track, 4);
    EXPECT_EQ(CountCalls("cdaudio", "play cdrud from 4"), 2);

    CdMusic_PlayMenuTheme();
    i32 menuTrack = CdAudio.track;
    CdMusic_ResumeSeaTheme();   // only after the boarding theme
    EXPECT_EQ(CdAudio.track, menuTrack);
    CdMusic_PlayBoardingTheme();
    EXPECT_EQ(CdAudio.track, 5);
    CdMusic_ResumeSeaTheme();
    EXPECT_TRUE(CdAudio.track == 3 || CdAudio.track == 4) << CdAudio.track;
    EXPECT_EQ(MusicMode, MUSIC_SEA);

    CdMusic_Stop();
    EXPECT_EQ(CdAudio_Poll(), -1);
    EXPECT_EQ(CdAudio_Close(), 1);   // closes with no music playing
    EXPECT_EQ(Calls("cdaudio").back(), "close cdrud wait\t0\t");
    Mixer_Open();
    Mixer_SetLineVolume(3, -5);
    EXPECT_EQ(Mixer_GetLineVolume(3), 0);
}

TEST_F(MusicTest, TrackFilesAreFoundByTheirUsualNames)
{
    TestKit_WriteFile(root + "/MUSIC/Track 02.wav", WavOf(200, 500));
    TestKit_WriteFile(root + "/music/../MUSIC/track03.cdda.wav", WavOf(300, 500));
    TestKit_WriteFile(root + "/MUSIC/04.wav", WavOf(400, 500));
    TestKit_WriteFile(root + "/MUSIC/05 - Sea.wav", WavOf(500, 500));
    ASSERT_TRUE(WriteFlac(root + "/MUSIC/TRACK06.FLAC", 600, 700));
    TestKit_WriteFile(root + "/MUSIC/123.wav", WavOf(900, 500));   // not track 12
    TestKit_WriteFile(root + "/MUSIC/08.txt", "not sound");
    Start();
    u32 count = 0;
    ASSERT_EQ(SysCd_Open('Z'), 0u);
    ASSERT_EQ(SysCd_TrackCount(&count), 0u);
    EXPECT_EQ(count, 8u);
    u32 length = 0;
    ASSERT_EQ(SysCd_TrackLength(6, &length), 0u);   // the FLAC
    EXPECT_NEAR(length, 700, 2);
    ASSERT_EQ(SysCd_TrackLength(3, &length), 0u);
    EXPECT_EQ(length, 500u);
    EXPECT_NE(SysCd_TrackLength(8, &length), 0u);   // no sound in it
    EXPECT_NE(SysCd_PlayFrom(9), 0u);
    // Playing from 5 runs on into 6.
    ASSERT_EQ(SysCd_PlayFrom(5), 0u);
    SysRun_AdvanceClock(600);
    EXPECT_EQ(SysCd_PlayingTrack(), 6);
    size_t before = SysSound_Recorded().size();
    SysRun_AdvanceClock(300);
    SysSound_CatchUp();
    int loudest = 0;
    for (size_t i = before; i < SysSound_Recorded().size(); ++i)
        loudest = std::max(loudest, std::abs(SysSound_Recorded()[i]));
    EXPECT_GT(loudest, 3000);   // heard through the lines at full volume
    SysCd_Close();
}

TEST(MusicDevice, NoTracksNoDevice)
{
    std::string dir = TestKit_FreshDir("music_none");
    TestKit_StartHeadless(dir);
    EXPECT_EQ(SysCd_Open('E'), u32{SYS_MCIERR_DEVICE_NOT_READY});
    char text[128];
    EXPECT_EQ(SysMci_ErrorText(SYS_MCIERR_DEVICE_NOT_READY, text, sizeof text), 1);
    EXPECT_EQ(SysMci_ErrorText(12345, text, sizeof text), 0);
    SysRun_StopHeadless();
}

namespace {

std::string MonoWavOf(double hertz, int rate, int ms, int amplitude)
{
    Bytes wav = MediaWriter_Wav(MediaWriter_Tone(hertz, rate, rate * ms / 1000, 1, amplitude), 1,
                                rate);
    return std::string(wav.begin(), wav.end());
}

void WriteTrack(const std::string& root, int track, const std::string& content,
                const char* extension = ".wav")
{
    char name[32];
    std::snprintf(name, sizeof name, "/MUSIC/Track%02d%s", track, extension);
    TestKit_WriteFile(root + name, content);
}

int LoudestOnEachSide(size_t from, int* right)
{
    const std::vector<i16>& mix = SysSound_Recorded();
    int left = 0;
    *right = 0;
    for (size_t i = from; i + 1 < mix.size(); i += 2) {
        left = std::max(left, std::abs(mix[i]));
        *right = std::max(*right, std::abs(mix[i + 1]));
    }
    return left;
}

}  // namespace

// Track 5 gone and track 4 no sound at all (the count is still 6): both act
// as a disc's data tracks. Their length and a play from them fail, the
// director asks once per decision, a track that plays runs on past them,
// and what was found is not looked for again.
TEST_F(MusicTest, ATrackWithoutSoundIsADataTrackThatNothingRetries)
{
    for (int track : {2, 3, 6})
        WriteTrack(root, track, WavOf(100.0 * track, 200));
    WriteTrack(root, 4, "not sound");
    Start();
    DiscDriveLetter = 'Z';
    ASSERT_EQ(CdAudio_Open(), 1);
    ASSERT_EQ(CdAudio.trackCount, 6);
    u32 length = 0;
    for (int track : {1, 4, 5}) {
        EXPECT_EQ(SysCd_TrackLength(track, &length), u32{SYS_MCIERR_INVALID_FILE}) << track;
        EXPECT_EQ(SysCd_PlayFrom(track), u32{SYS_MCIERR_INVALID_FILE}) << track;
    }
    SysMedia_ClearLog();
    CdMusic_Play(5, MUSIC_MENU);
    EXPECT_EQ(CdAudio.playing, 0);
    for (int pass = 0; pass < 200; ++pass) {
        SysRun_AdvanceClock(10);
        CdMusic_Update();
    }
    EXPECT_EQ(CountCalls("cdaudio", "play cdrud from 5"), 1);

    ASSERT_EQ(SysCd_PlayFrom(3), 0u);
    SysRun_AdvanceClock(300);
    EXPECT_EQ(SysCd_PlayingTrack(), 6);   // past the two data tracks

    WriteTrack(root, 4, WavOf(400, 200));
    EXPECT_EQ(SysCd_TrackLength(4, &length), u32{SYS_MCIERR_INVALID_FILE});
}

// A long track is decoded as it is heard, never whole at its start; whole
// tracks are kept, and the least recently used one leaves first, so the
// two sea themes stay once both menu themes have played.
TEST_F(MusicTest, TracksDecodeAsTheyPlayAndTheLeastRecentlyUsedLeavesTheCache)
{
    for (int track : {2, 3, 5, 6})
        WriteTrack(root, track, WavOf(100.0 * track, 200));
    WriteTrack(root, 7, WavOf(700, 20000));
    Start();
    ASSERT_EQ(SysCd_Open('Z'), 0u);
    ASSERT_EQ(SysCd_PlayFrom(7), 0u);
    SysRun_AdvanceClock(1000);
    EXPECT_GT(SysCd_DecodedFrames(), 44100u * 9 / 10);
    EXPECT_LT(SysCd_DecodedFrames(), 44100u * 12 / 10);
    SysCd_Stop();

    for (int track : {5, 6, 2, 3}) {
        ASSERT_EQ(SysCd_PlayFrom(track), 0u);
        SysRun_AdvanceClock(250);
        SysSound_CatchUp();
        SysCd_Stop();
    }
    std::filesystem::remove(root + "/MUSIC/Track02.wav");
    std::filesystem::remove(root + "/MUSIC/Track03.wav");
    for (int track : {2, 3, 2}) {
        EXPECT_EQ(SysCd_PlayFrom(track), 0u) << track;
        EXPECT_EQ(SysCd_DecodedFrames(), 44100u / 5) << track;
    }
    SysCd_Close();
}

// Mono music is heard at full level on both sides, whichever decoder reads
// it; without FFmpeg's libraries a FLAC track is a data track and the
// program's own WAV tracks still play.
TEST_F(MusicTest, MonoPlaysAtFullLevelAndWavNeedsNoLibraries)
{
    WriteTrack(root, 2, MonoWavOf(500, 22050, 400, 10000));
    ASSERT_TRUE(WriteFlac(root + "/MUSIC/Track03.flac", 500, 400, 1));
    Start();
    ASSERT_EQ(SysCd_Open('Z'), 0u);
    struct Case {
        int track, amplitude;
    };
    for (Case c : {Case{2, 10000}, Case{3, 8000}}) {   // the FLAC at the tone's default
        int track = c.track;
        SysSound_CatchUp();
        size_t mark = SysSound_Recorded().size();
        ASSERT_EQ(SysCd_PlayFrom(track), 0u) << track;
        SysRun_AdvanceClock(300);
        SysSound_CatchUp();
        int right = 0;
        int left = LoudestOnEachSide(mark, &right);
        EXPECT_NEAR(left, c.amplitude, 150) << track;
        EXPECT_NEAR(right, c.amplitude, 150) << track;
        SysCd_Stop();
    }
    SysCd_Close();
    Config_Free();

    SysFfmpeg_SetMissing(1);
    Start();
    ASSERT_EQ(SysCd_Open('Z'), 0u);
    u32 length = 0;
    EXPECT_EQ(SysCd_TrackLength(3, &length), u32{SYS_MCIERR_INVALID_FILE});
    EXPECT_EQ(SysCd_TrackLength(2, &length), 0u);
    EXPECT_EQ(length, 400u);
    EXPECT_EQ(SysCd_PlayFrom(2), 0u);
    SysCd_Close();
    SysFfmpeg_SetMissing(0);
}

// An edited OFFSETTRACK is kept within the 99 tracks of a disc, so the
// director's sums cannot overflow (the sanitizer build checks them).
TEST_F(MusicTest, AnAbsurdTrackOffsetIsClampedWhenRead)
{
    struct Case {
        const char* value;
        i32 kept;
    };
    const Case cases[] = {{"2147483647", 99}, {"-2147483648", -99}, {"99999999999", 99},
                          {"-99", -99},       {"1", 1},             {"0", 0}};
    for (int track = 2; track <= 6; ++track)
        WriteTrack(root, track, WavOf(100.0 * track, 200));
    for (const Case& c : cases) {
        TestKit_WriteFile(root + "/ZIZEZEDO.INI",
                          std::string("[AUDIOTRACK]\r\nOFFSETTRACK=") + c.value + "\r\n");
        Start();
        EXPECT_EQ(OffsetTrack, c.kept) << c.value;
        DiscDriveLetter = 'Z';
        CdAudio_Open();
        CdMusic_PlayMenuTheme();
        SysRun_AdvanceClock(300);
        CdMusic_Update();
        CdMusic_CurrentTrack();
        CdAudio_Close();
        CdAudio = CdAudioState();
        Config_Free();
    }
}

// A player's own broken tracks are named once on standard error, each with
// what is wrong: a 100-byte "ripped" track that nothing decodes, and a FLAC
// cut short, whose header promises 6 s but whose data holds about 2: it
// ends where its data ends (the director hears it end then), and from then
// on its length is what its data holds.
TEST_F(MusicTest, ABrokenTrackIsNamedOnceAndAShortOneEndsWhereItsDataEnds)
{
    WriteTrack(root, 2, std::string(100, '\x5A'), ".ogg");
    const std::string flac = root + "/MUSIC/Track03.flac";
    ASSERT_TRUE(WriteFlac(flac, 500, 6000));
    std::filesystem::resize_file(flac, std::filesystem::file_size(flac) / 3);
    Start();
    DiscDriveLetter = 'Z';
    ASSERT_EQ(CdAudio_Open(), 1);
    testing::internal::CaptureStderr();
    u32 length = 0;
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(SysCd_TrackLength(2, &length), u32{SYS_MCIERR_INVALID_FILE});
        EXPECT_EQ(SysCd_PlayFrom(2), u32{SYS_MCIERR_INVALID_FILE});
    }
    ASSERT_EQ(CdAudio_Play(3, 0), 1);
    u32 started = SysClock_Now();
    u32 endedAfter = 0;
    for (int pass = 0; pass < 700 && !endedAfter; ++pass) {
        SysRun_AdvanceClock(10);
        if (CdAudio_Poll() == 0)
            endedAfter = SysClock_Now() - started;
    }
    ASSERT_EQ(SysCd_SetTimeFormat(SYS_TIME_MS), 0u);
    ASSERT_EQ(SysCd_TrackLength(3, &length), 0u);
    ASSERT_EQ(CdAudio_Play(3, 0), 1);   // played again: no second line
    SysRun_AdvanceClock(100);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(endedAfter, 1000u);
    EXPECT_LT(endedAfter, 3000u);
    EXPECT_NEAR(static_cast<int>(length), static_cast<int>(endedAfter), 200);
    const std::string broken = "zizezedo: music track 2 " + root + "/MUSIC/Track02.ogg: cannot be played: ";
    const std::string shortened = "zizezedo: music track 3 " + flac + ": its data ends at ";
    EXPECT_EQ(said.find(broken), 0u) << said;
    EXPECT_EQ(said.find(broken, 1), std::string::npos) << said;
    EXPECT_NE(said.find(shortened), std::string::npos) << said;
    EXPECT_EQ(said.find(shortened, said.find(shortened) + 1), std::string::npos) << said;
    EXPECT_NE(said.find("not at the 6.0 s its header gives"), std::string::npos) << said;
}
