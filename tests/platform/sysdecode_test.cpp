/*
 * Exercises the platform's built-in AVI and WAV reader, with FFmpeg marked missing, on files that
 * MediaWriter builds. Helpers write bytes into the test directory, find four-byte chunk ids and
 * patch little-endian 32-bit fields. With them a test can build a whole file, cut or damage it,
 * and read it back through SysDecode. Cut and damaged files must never yield more frames or sound
 * than the whole file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sysdecode.h"
#include "platform/sysffmpeg.h"
#include "tests/support/testkit.h"
#include "tools/mediawriter.h"

namespace {

std::string Put(const std::string& dir, const std::string& name, const Bytes& bytes)
{
    std::string path = dir + "/" + name;
    TestKit_WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// Scans from `from` for the first four-byte match. The bound i + 4 <= size keeps memcmp inside the
// buffer, so a buffer shorter than four bytes gives npos at once.
size_t Find(const Bytes& bytes, const char* id, size_t from = 0)
{
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], id, 4) == 0)
            return i;
    return std::string::npos;
}

// Stores value little-endian, low byte first, so 0x7FFFFFF0 lands as F0 FF FF 7F. Nothing checks
// that at + 3 is inside the buffer.
void Set32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

AviClip TwoFrames()
{
    AviClip clip;
    clip.width = 4;
    clip.height = 2;
    clip.frameColours = {0x102030, 0x405060};
    clip.sound = MediaWriter_Tone(500.0, 22050, 2205, 1, 9000);
    return clip;
}

// Frames and sound of a file as the platform's own reader sees it.
struct Decoded {
    int frames = 0;
    size_t soundFrames = 0;
    bool opened = false;
};

// Video and audio are read separately by path, so a file whose video refuses to open can still
// report sound, as the damage table expects.
Decoded DecodeAll(const std::string& path)
{
    Decoded out;
    if (SysVideoFile* video = SysDecode_OpenVideo(path.c_str())) {
        out.opened = true;
        SysVideoFrame frame;
        while (SysDecode_NextFrame(video, 8, 4, &frame))
            ++out.frames;
        SysDecode_CloseVideo(video);
    }
    std::vector<i16> pcm;
    if (SysDecode_Audio(path.c_str(), &pcm))
        out.soundFrames = pcm.size() / 2;
    return out;
}

class RiffTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = TestKit_FreshTestDir("riff");
        SysFfmpeg_SetMissing(1);   // the platform's own reader alone
    }
    void TearDown() override { SysFfmpeg_SetMissing(0); }
    std::string dir;
};

}  // namespace

TEST_F(RiffTest, OwnAviGivesItsFramesTopRowFirstAndItsSoundAtTheMixRate)
{
    Bytes avi = MediaWriter_Avi(TwoFrames());
    // The writer's stream headers are whole: the sound's as long as the video's.
    size_t video = Find(avi, "strh"), sound = Find(avi, "strh", video + 4);
    ASSERT_NE(sound, std::string::npos);
    // Offset 4 past each "strh" id is the low byte of that chunk's size field.
    EXPECT_EQ(avi[video + 4], 56);
    EXPECT_EQ(avi[sound + 4], 56);
    // Offset 8 is the stream type, "auds", followed by a zero handler.
    EXPECT_EQ(std::memcmp(&avi[sound + 8], "auds\0\0\0\0", 8), 0);
    // Paint the first stored row (the bottom one) of frame one white.
    size_t picture = Find(avi, "00db") + 8;
    std::memset(&avi[picture], 0xFF, 12);
    std::string path = Put(dir, "own.avi", avi);

    SysVideoFile* file = SysDecode_OpenVideo(path.c_str());
    ASSERT_NE(file, nullptr);
    i32 width = 0, height = 0;
    u32 frameMs = 0;
    SysDecode_VideoInfo(file, &width, &height, &frameMs);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(frameMs, 100u);
    SysVideoFrame frame;
    ASSERT_EQ(SysDecode_NextFrame(file, 800, 600, &frame), 1);
    EXPECT_EQ(frame.width, 4);   // its own size: the screen copy scales it
    EXPECT_EQ(frame.height, 2);
    const std::vector<u8>& rgb = frame.rgb;
    // Row 0, the top, was not painted, so pixel 0 keeps frame one's colour as red 0x10, green
    // 0x20, blue 0x30.
    EXPECT_EQ(std::vector<u8>(rgb.begin(), rgb.begin() + 3), (std::vector<u8>{0x10, 0x20, 0x30}));
    // Offset 12 is 4 pixels x 3 bytes, the start of row 1; finding the painted bytes here shows
    // the bottom-up rows came out flipped.
    EXPECT_EQ(std::vector<u8>(rgb.begin() + 12, rgb.begin() + 15),
              (std::vector<u8>{0xFF, 0xFF, 0xFF}));
    ASSERT_EQ(SysDecode_NextFrame(file, 800, 600, &frame), 1);
    EXPECT_EQ(frame.rgb[0], 0x40);
    EXPECT_EQ(SysDecode_NextFrame(file, 800, 600, &frame), 0);
    SysDecode_CloseVideo(file);

    std::vector<i16> pcm;
    ASSERT_EQ(SysDecode_Audio(path.c_str(), &pcm), 1);
    EXPECT_EQ(pcm.size(), 4410u * 2);   // 2205 frames at 22050 Hz, doubled
    EXPECT_EQ(pcm[2], pcm[3]);          // mono: the same on both sides
}

// Damaged files never read outside themselves (the sanitizer build checks):
// each cut or bad field gives no more than the whole file does.
TEST_F(RiffTest, CutAndDamagedFilesDeclineOrGiveLess)
{
    Bytes avi = MediaWriter_Avi(TwoFrames());
    Bytes wav = MediaWriter_Wav(MediaWriter_Tone(440.0, 11025, 1000, 2), 2, 11025);
    Decoded whole = DecodeAll(Put(dir, "whole.avi", avi));
    ASSERT_EQ(whole.frames, 2);
    ASSERT_EQ(whole.soundFrames, 4410u);
    for (const Bytes* file : {&avi, &wav}) {
        // Cuts go in steps of 37 from 0, so the empty file is tried and the cuts fall at many
        // points inside chunk headers and fields.
        for (size_t cut = 0; cut < file->size(); cut += 37) {
            Bytes part(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(cut));
            Decoded got = DecodeAll(Put(dir, "cut.bin", part));
            EXPECT_LE(got.frames, 2) << cut;
            EXPECT_LE(got.soundFrames, 4410u) << cut;
        }
    }
    struct Damage {
        const char* what;
        const char* chunk;
        size_t offset;
        uint32_t value;
        bool videoOpens, soundDecodes;
    };
    const Damage damages[] = {
        {"huge format chunk", "strf", 4, 0xFFFFFFF0u, false, true},
        {"compressed frames", "strf", 8 + 16, 0x47504A4Du, false, true},
        {"no width", "strf", 8 + 4, 0, false, true},
        {"huge frame chunk", "00db", 4, 0x7FFFFFF0u, true, false},   // the walk ends there
    };
    for (const Damage& d : damages) {
        Bytes damaged = avi;
        // Only the first occurrence of the id is patched; offset 4 is the chunk's size field and
        // larger offsets lie in its data.
        Set32(damaged, Find(damaged, d.chunk) + d.offset, d.value);
        Decoded got = DecodeAll(Put(dir, "damaged.avi", damaged));
        EXPECT_EQ(got.opened, d.videoOpens) << d.what;
        EXPECT_EQ(got.soundFrames > 0, d.soundDecodes) << d.what;
        EXPECT_LE(got.frames, 2) << d.what;
    }
}
