/*
 * Runs the headless game to 1500 ms on a fresh copy of the game data, recording its sound as a WAV
 * and its media calls as a tab-separated log. The log, filtered by device, shows whether both
 * videos open and play in order and whether the sound device opens first and closes last. The
 * WAV's left channel is checked against each video's tone by counting zero crossings. A second run
 * must then give the same WAV byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/soundset.h"

namespace {

std::string CopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// The left channel of a 44100 Hz stereo 16-bit WAV written by the harness.
std::vector<int> LeftChannel(const std::string& wav)
{
    std::vector<int> left;
    // Skips the 44-byte WAV header. Each 4-byte frame holds a little-endian 16-bit left sample,
    // then the right one, and a trailing part under 4 bytes is dropped.
    for (size_t at = 44; at + 4 <= wav.size(); at += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[at]) |
                                            (static_cast<uint8_t>(wav[at + 1]) << 8)));
    return left;
}

double Hertz(const std::vector<int>& samples, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    // Two sign changes make one cycle. For example, 88 crossings over 8820 samples give 44 cycles
    // in 0.2 s, which is 220 Hz.
    return crossings / 2.0 * 44100.0 / static_cast<double>(to - from);
}

std::vector<std::string> CallsOf(const std::string& log, const std::string& device)
{
    std::vector<std::string> calls;
    for (const std::string& line : TestKit_ReadLines(log)) {
        // The device is the text between the first and second tab. The call kept is the field
        // after the second tab, up to the next tab or the line's end.
        size_t first = line.find('\t');
        size_t second = line.find('\t', first + 1);
        if (line.compare(first + 1, second - first - 1, device) == 0)
            calls.push_back(line.substr(second + 1, line.find('\t', second + 1) - second - 1));
    }
    return calls;
}

}  // namespace

TEST(EndToEndSound, StartUpPlaysBothVideosWithTheirSoundTheSameEveryRun)
{
    std::string dir = CopyOfGameData("e2e_sound");
    std::string boxes = dir + "/boxes.txt";
    std::string log = dir + "/media.txt";
    auto run = [&](const std::string& wav) {
        return TestKit_RunGame("--headless --root " + dir + " --until 1500 --boxes " + boxes +
                               " --sound-out " + wav + " --media-log " + log);
    };
    ASSERT_EQ(run(dir + "/one.wav"), 0);
    EXPECT_EQ(TestKit_ReadFile(boxes), "");
    std::vector<std::string> plays;
    // Keeps only open and play calls and tags each open by the video name it holds, so one
    // comparison checks both videos and their order.
    for (const std::string& call : CallsOf(log, "avivideo"))
        if (call.compare(0, 4, "open") == 0 || call.compare(0, 4, "play") == 0)
            plays.push_back(call.substr(0, 4) + (call.find("QUARLEND") != std::string::npos ? " Q"
                                                 : call.find("ZIZEZEDO") != std::string::npos ? " Z"
                                                                                              : ""));
    EXPECT_EQ(plays, (std::vector<std::string>{"open Q", "play", "open Z", "play"}));
    std::vector<std::string> sound = CallsOf(log, "sound");
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.front(), "open");
    EXPECT_EQ(sound.back(), "close");
    EXPECT_EQ(CallsOf(log, "cdaudio").front(), "open Z: type cdaudio alias cdrud wait");

    std::string wav = TestKit_ReadFile(dir + "/one.wav");
    std::vector<int> left = LeftChannel(wav);
    // 1500 ms at 44100 Hz is 66150 samples, and 441 samples of tolerance is 10 ms.
    EXPECT_NEAR(left.size(), 1500u * 44100 / 1000, 441u);
    // Each video's tone in its third of a second.
    EXPECT_NEAR(Hertz(left, 2205, 11025), SoundSetVideos[0].toneHz, 20.0);
    EXPECT_NEAR(Hertz(left, 15435, 24255), SoundSetVideos[1].toneHz, 20.0);

    ASSERT_EQ(run(dir + "/two.wav"), 0);
    // An identical WAV shows the mixed sound is the same from run to run.
    EXPECT_TRUE(TestKit_ReadFile(dir + "/two.wav") == wav);
}
