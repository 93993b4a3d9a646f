/*
 * Tests video playback through the MCIVideo calls on the headless platform with a 16-bit 800x600
 * display. A missing or failing file costs one message box while the sequence still reaches its
 * close. A forward play lasts its length, leaves its last frame and sounds, Escape cuts a play
 * short, and a backward play is silent. Files the program does not read itself need FFmpeg's
 * libraries, the run's stop request ends a video, and cut or broken files are reported once.
 * WriteVideo builds an AVI of coloured frames with a tone, StartDisplay brings up the primary
 * surface, and Packed, Hertz and Loudest turn screen pixels and recorded samples into the values
 * the checks compare.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "platform/sysdisplay.h"
#include "platform/sysffmpeg.h"
#include "platform/sysmedia.h"
#include "platform/sysrun.h"
#include "sound/mcivideo.h"
#include "tests/sound/soundfixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// A video only FFmpeg reads: flat frames of one colour as raw RGB in a NUT
// file, made with the codec library.
bool WriteNut(const std::string& path, u32 colour, int frames)
{
    // Frames are tiny. Both time bases are 1/10, so frame f has pts f and the frames fall 100 ms
    // apart.
    const int width = 32, height = 24;
    AVFormatContext* output = nullptr;
    // Only this step returns early. Later failures set ok to false and fall through to the shared
    // cleanup.
    if (avformat_alloc_output_context2(&output, nullptr, "nut", path.c_str()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_RGB24;
    context->time_base = AVRational{1, 10};
    stream->time_base = AVRational{1, 10};
    // The chain stops at the first failing step. Then the frame loop never runs, but the frame and
    // packet are still allocated and freed below.
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0 &&
              avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(output, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Pulls every packet the encoder has ready, rescales it from the codec's time base to the
    // stream's, and writes it. It runs after each frame and again after the flush.
    auto drain = [&]() {
        while (avcodec_receive_packet(context, packet) >= 0) {
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output, packet);
        }
    };
    for (int f = 0; ok && f < frames; ++f) {
        frame->width = width;
        frame->height = height;
        frame->format = AV_PIX_FMT_RGB24;
        frame->pts = f;
        // Each frame gets a fresh buffer, which av_frame_unref releases once the frame is sent.
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int y = 0; ok && y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // RGB24 has three bytes per pixel. Rows may be padded, so linesize is used rather
                // than width * 3.
                u8* pixel = frame->data[0] + y * frame->linesize[0] + x * 3;
                // The colour is 0xRRGGBB: FirstColour 0xF08040 gives the bytes F0, 80, 40.
                pixel[0] = static_cast<u8>(colour >> 16);
                pixel[1] = static_cast<u8>(colour >> 8);
                pixel[2] = static_cast<u8>(colour);
            }
        ok = ok && avcodec_send_frame(context, frame) >= 0;
        av_frame_unref(frame);
        drain();
    }
    // A null frame flushes the encoder, so its last packets are written before the trailer.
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

// The first frame's colour differs from the rest, so the screen shows whether a play ended on the
// first frame or the last.
const u32 FirstColour = 0xF08040;
const u32 LaterColour = 0x2050E0;

class VideoTest : public SoundTest {
protected:
    std::string WriteVideo(const std::string& relative, int frames = 5)
    {
        AviClip clip;
        clip.frameColours.assign(frames, LaterColour);
        clip.frameColours[0] = FirstColour;
        // The tone lasts frames / 10 seconds: 5 frames give 11025 samples at 22050 Hz, half a
        // second, matching the 500 ms a forward play of 5 frames is expected to take.
        clip.sound = MediaWriter_Tone(1000.0, 22050, 22050 * frames / 10, 1, 10000);
        Bytes avi = MediaWriter_Avi(clip);
        std::string path = root + "/" + relative;
        TestKit_WriteFile(path, std::string(avi.begin(), avi.end()));
        return path;
    }

    void StartDisplay(int pixelFormat = 555)
    {
        // The pixel format (555 or 565) is fixed when the headless run starts, so a new format
        // needs a new run.
        TestKit_StartHeadless(root, "", pixelFormat);
        SysSound_SetRecording(1);
        MainWindow = 1;
        ASSERT_EQ(SysDisplay_Create(), SYS_DD_OK);
        ASSERT_EQ(SysDisplay_SetExclusive(1), SYS_DD_OK);
        ASSERT_EQ(SysDisplay_SetMode(800, 600, 16), SYS_DD_OK);
        ASSERT_EQ(SysDisplay_CreatePrimary(), SYS_DD_OK);
    }

    void TearDown() override
    {
        SysDisplay_Release();
        SoundTest::TearDown();
    }

    // The backend's elapsed time, the clock the play durations are measured in.
    static u64 Now() { return SysBackend_Current().elapsed(); }

    static u16 Packed(u32 rgb, int pixelFormat)
    {
        // Worked example for 0xF08040 in 555: r 240 >> 3 = 30, g 128 >> 3 = 16, b 64 >> 3 = 8,
        // giving (30 << 10) | (16 << 5) | 8 = 31240. In 565, green keeps 6 bits (128 >> 2 = 32),
        // giving 61440 + 1024 + 8 = 62472.
        u32 r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        if (pixelFormat == 565)
            return static_cast<u16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        return static_cast<u16>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }

    // Zero crossings of the left channel between two recorded frames, as hertz.
    static double Hertz(size_t from, size_t to)
    {
        const std::vector<i16>& mix = SysSound_Recorded();
        int crossings = 0;
        // The recording is interleaved stereo, so frame f's left sample is at index 2f, and each
        // iteration compares it with the previous frame's left sample.
        for (size_t f = from + 1; f < to; ++f)
            crossings += (mix[f * 2 - 2] < 0) != (mix[f * 2] < 0) ? 1 : 0;
        // Each cycle crosses zero twice. A 1000 Hz tone over 22050 frames crosses 1000 times: 1000
        // / 2 * 44100 / 22050 = 1000.
        return crossings / 2.0 * 44100.0 / static_cast<double>(to - from);
    }

    static int Loudest(size_t from, size_t to)
    {
        const std::vector<i16>& mix = SysSound_Recorded();
        int loudest = 0;
        // Unlike Hertz, this stops at the end of the recording, so a range past it is allowed.
        for (size_t i = from * 2; i < to * 2 && i < mix.size(); ++i)
            loudest = std::max(loudest, std::abs(mix[i]));
        return loudest;
    }
};

}  // namespace

TEST_F(VideoTest, AMissingFileCostsOneBoxAndTheCallerGoesOn)
{
    StartDisplay();
    MCIVideoPlayFile((root + "/INTRO/NONE.AVI").c_str(), 0, 0, 800, 600, 1, 1);
    ASSERT_EQ(TestKit_Boxes(),
              std::vector<std::string>{"MCIVideoOpen :Open|The specified file cannot be found."});
    // Gives the open an error code with no text, so the box shows the fallback text instead.
    SysVideo_InjectFault(SYS_VIDEO_OP_OPEN, 4242);   // a code without a text
    MCIVideoPlayFile((root + "/INTRO/NONE.AVI").c_str(), 0, 0, 800, 600, 1, 1);
    EXPECT_EQ(TestKit_Boxes().back(),
              "MCIVideoOpen :Open|N 'arrive pas a prendre la chaine d'erreur");
    // Other failures box and the sequence goes on to the close.
    std::string path = WriteVideo("V.AVI");
    // Fails only the output rectangle step. The box's 27-character prefix names that step, and the
    // log still ends with the close.
    SysVideo_InjectFault(SYS_VIDEO_OP_PUT, SYS_MCIERR_OUTOFRANGE);
    SysMedia_ClearLog();
    MCIVideoPlayFile(path.c_str(), 0, 0, 800, 600, 1, 1);
    EXPECT_EQ(TestKit_Boxes().back().substr(0, 27), "MCIVideoSetOutPutRect :put|");
    EXPECT_EQ(Calls("avivideo").back(), "close vid\t0\t");
}

TEST_F(VideoTest, AForwardPlayLastsItsLengthLeavesItsLastFrameAndSounds)
{
    // The video is written and a fresh headless run started for each format, because the format is
    // set at start.
    for (int format : {555, 565}) {
        std::string path = WriteVideo("INTRO/FULL.AVI");
        StartDisplay(format);
        u64 start = Now();
        // Halving the sample count gives stereo frames, the unit that Hertz and Loudest take.
        size_t mark = SysSound_Recorded().size() / 2;
        MCIVideoPlayFile(path.c_str(), 0, 0, 800, 600, 1, 1);
        u64 took = Now() - start;
        // Five frames at 100 ms each take 500 ms, with up to 30 ms allowed over.
        EXPECT_GE(took, 500u) << format;
        EXPECT_LE(took, 530u) << format;
        // Opposite corners both show the later colour, so the last frame fills the whole 800x600
        // rectangle once play ends.
        EXPECT_EQ(TestKit_ScreenPixel(10, 10), Packed(LaterColour, format)) << format;
        EXPECT_EQ(TestKit_ScreenPixel(799, 599), Packed(LaterColour, format)) << format;
        SysSound_CatchUp();
        size_t end = SysSound_Recorded().size() / 2;
        // Skipping 2205 frames (50 ms) at each end keeps the tone's start and end out of the
        // count.
        EXPECT_NEAR(Hertz(mark + 2205, end - 2205), 1000.0, 30.0) << format;
        EXPECT_EQ(SysWin_BoxCount(), 0);
        SysDisplay_Release();
        SysRun_StopHeadless();
    }
}

TEST_F(VideoTest, EscapeEndsTheVideoAndItsKeyStaysQueued)
{
    std::string path = WriteVideo("INTRO/LONG.AVI", 20);
    StartDisplay();
    u64 start = Now();
    // The script presses Escape 100 ms in, long before the 2 s of a 20-frame video, and the play
    // must end within 30 ms of that.
    SysRun_AddScript((std::to_string(start + 100) + " key ESCAPE down").c_str());
    MCIVideoPlayFile(path.c_str(), 0, 0, 800, 600, 1, 1);
    u64 took = Now() - start;
    EXPECT_GE(took, 100u);
    EXPECT_LT(took, 130u);
    SysMsg message;
    // The video does not consume the key, so the caller still finds Escape first in the queue.
    ASSERT_EQ(SysWin_PeekMessage(&message), 1);
    EXPECT_EQ(message.message, u32{SYS_MSG_KEYDOWN});
    EXPECT_EQ(message.first, u32{SYS_VK_ESCAPE});
}

TEST_F(VideoTest, ABackwardPlayIsSilentAndEndsOnTheFirstFrame)
{
    std::string path = WriteVideo("MENU1/DESK.AVI");
    StartDisplay();
    size_t mark = SysSound_Recorded().size() / 2;
    ASSERT_EQ(MCIVideoOpen(path.c_str()), 1);
    MCIVideoSetSens(0);
    // Read as x, y, width, height: pixel (299, 199) is inside and (300, 200) is not.
    MCIVideoSetOutPutRect(100, 50, 200, 150);
    MCIVideoPlay(0);
    MCIVideoClose();
    SysSound_CatchUp();
    // Nothing above silence was mixed while the backward play ran.
    EXPECT_EQ(Loudest(mark, SysSound_Recorded().size() / 2), 0);
    EXPECT_EQ(TestKit_ScreenPixel(150, 100), Packed(FirstColour, 555));
    EXPECT_EQ(TestKit_ScreenPixel(299, 199), Packed(FirstColour, 555));
    EXPECT_NE(TestKit_ScreenPixel(300, 200), Packed(FirstColour, 555));
    EXPECT_EQ(CountCalls("avivideo", "set vid audio all off"), 1);
    EXPECT_EQ(CountCalls("avivideo", "play vid reverse wait"), 1);
}

TEST_F(VideoTest, APathLongerThanTheOldCommandBufferPlays)
{
    std::string path = WriteVideo("a-folder-with-a-rather-long-name/and-another-one-below-it/"
                                  "and-a-third/VIDEO.AVI");
    // Makes sure the path plus about 40 characters of command text passes 79 characters.
    ASSERT_GT(path.size() + 40, 79u);
    StartDisplay();
    MCIVideoPlayFile(path.c_str(), 0, 0, 800, 600, 1, 1);
    EXPECT_EQ(SysWin_BoxCount(), 0);
    EXPECT_EQ(TestKit_ScreenPixel(400, 300), Packed(LaterColour, 555));
}

// A video the program does not read itself plays through FFmpeg's
// libraries. Without them the program's own AVIs still play with their
// sound, and the other costs its one box, as a missing file does.
TEST_F(VideoTest, OwnVideosNeedNoLibrariesAndOthersThenCountAsMissing)
{
    std::string own = WriteVideo("INTRO/OWN.AVI");
    std::string other = root + "/INTRO/OTHER.NUT";
    // Three NUT frames, all FirstColour, so the screen shows whether this file played at all.
    ASSERT_TRUE(WriteNut(other, FirstColour, 3));
    StartDisplay();
    MCIVideoPlayFile(other.c_str(), 0, 0, 800, 600, 1, 1);
    EXPECT_EQ(TestKit_ScreenPixel(400, 300), Packed(FirstColour, 555));
    EXPECT_EQ(TestKit_ScreenPixel(799, 599), Packed(FirstColour, 555));
    EXPECT_EQ(SysWin_BoxCount(), 0);
    SysDisplay_Release();
    SysRun_StopHeadless();

    // The platform now acts as if FFmpeg's libraries are absent; this is reset at the end so later
    // tests have them again.
    SysFfmpeg_SetMissing(1);
    StartDisplay();
    size_t mark = SysSound_Recorded().size() / 2;
    MCIVideoPlayFile(own.c_str(), 0, 0, 800, 600, 1, 1);
    SysSound_CatchUp();
    EXPECT_EQ(TestKit_ScreenPixel(400, 300), Packed(LaterColour, 555));
    // The program's own AVI still sounds its 1000 Hz tone without the libraries.
    EXPECT_NEAR(Hertz(mark + 2205, SysSound_Recorded().size() / 2 - 2205), 1000.0, 30.0);
    EXPECT_EQ(SysWin_BoxCount(), 0);
    MCIVideoPlayFile(other.c_str(), 0, 0, 800, 600, 1, 1);
    // Without the libraries the NUT file costs exactly one box, with the format message.
    EXPECT_EQ(TestKit_Boxes(), std::vector<std::string>{
                                   "MCIVideoOpen :Open|The file cannot be played: its format is "
                                   "not understood."});
    SysFfmpeg_SetMissing(0);
}

// The run's stop request ends a video, and the screenshot taken at that
// moment shows the frame on the screen.
TEST_F(VideoTest, TheStopRequestEndsAVideoAfterTheScreenshotCaughtItsFrame)
{
    std::string path = WriteVideo("INTRO/LONG.AVI", 20);
    std::string png = root + "/moment.png";
    SysRunOptions options;
    options.root = root;
    // The run stops at 150 ms and saves a screenshot at that moment.
    options.untilMs = 150;
    options.screenshotPath = png;
    ASSERT_EQ(SysRun_StartHeadless(options), 1);
    MainWindow = 1;
    ASSERT_EQ(SysDisplay_Create(), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_SetExclusive(1), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_SetMode(800, 600, 16), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_CreatePrimary(), SYS_DD_OK);
    MCIVideoPlayFile(path.c_str(), 0, 0, 800, 600, 1, 1);
    // The 2 s video ended well before its length, at the run's stop.
    EXPECT_LT(Now(), 200u);
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    // The screenshot is 800 pixels wide with three bytes each, so this is pixel (400, 300).
    const unsigned char* pixel = &image.rgb[(300 * 800 + 400) * 3];
    // Only the top five bits are compared, because the 16-bit 555 screen drops the low three bits
    // of each channel.
    EXPECT_EQ(pixel[2] >> 3, int(LaterColour & 0xFF) >> 3);
    EXPECT_EQ(pixel[0] >> 3, int(LaterColour >> 16) >> 3);
}

// A player's video cut short (its data ends after two of its twenty frames)
// still plays what it holds, and says so once on standard error; one that
// is no video at all is named with the reason besides its box.
TEST_F(VideoTest, AVideoCutShortOrBrokenIsNamedOnce)
{
    std::string cut = WriteVideo("INTRO/CUT.AVI", 20);
    // Keeps a seventh of the file while its header still gives 20 frames.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 7);
    std::string junk = root + "/INTRO/JUNK.AVI";
    // 2000 bytes of one repeated value, which is no video at all.
    TestKit_WriteFile(junk, std::string(2000, '\x33'));
    StartDisplay();
    testing::internal::CaptureStderr();
    // Each file plays twice, so the checks below can show that its line is written only the first
    // time.
    for (int play = 0; play < 2; ++play) {
        MCIVideoPlayFile(cut.c_str(), 0, 0, 800, 600, 1, 1);
        MCIVideoPlayFile(junk.c_str(), 0, 0, 800, 600, 1, 1);
    }
    std::string said = testing::internal::GetCapturedStderr();
    const std::string shortened = "zizezedo: video " + cut + ": its data ends after ";
    const std::string broken = "zizezedo: video " + junk + ": cannot be played: ";
    for (const std::string& line : {shortened, broken}) {
        size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << said;
        // A second search starting past the first match must find nothing, so each line appears
        // exactly once.
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << said;
    }
    EXPECT_NE(said.find(" of the 20 frames its header gives"), std::string::npos) << said;
    // The cut video costs no box, so both boxes come from the junk file's open, one per play.
    EXPECT_EQ(TestKit_Boxes().size(), 2u);   // the broken one's open, twice
}
