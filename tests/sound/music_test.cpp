#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <set>

#include "engine/config.h"
#include "engine/util.h"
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
bool WriteFlac(const std::string& path, double hertz, int ms)
{
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "flac", path.c_str()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLAC);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = 44100;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&context->ch_layout, &stereo);
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0 &&
              avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(output, nullptr) >= 0;
    std::vector<int16_t> tone = MediaWriter_Tone(hertz, 44100, 44100 * ms / 1000, 2);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int frameSize = context->frame_size > 0 ? context->frame_size : 4096;
    size_t frames = tone.size() / 2;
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
        av_channel_layout_copy(&frame->ch_layout, &stereo);
        frame->sample_rate = 44100;
        frame->pts = static_cast<int64_t>(start);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        std::memcpy(frame->data[0], tone.data() + start * 2, frame->nb_samples * 4);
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
