/*
 * Tests the mono and stereo ADPCM decoders on hand-built blocks and on data from the test encoder.
 * It checks the output size each block yields, the refusal of bad headers and block sizes, the
 * sample order, the destination bound and how closely a round trip follows a tone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sound/adpcm.h"
#include "tools/mediawriter.h"
#include "tools/soundwriter.h"

namespace {

// Each channel's 4-byte header holds the first sample 16 (low byte first) and the given step
// index, and the remaining bytes are 0x35 nibbles. Headers that would not fit are skipped.
std::vector<u8> Block(u32 size, u8 stepIndex, int channels)
{
    std::vector<u8> block(size, 0x35);
    for (int c = 0; c < channels && static_cast<u32>(c * 4 + 4) <= size; ++c) {
        block[c * 4] = 0x10;
        block[c * 4 + 1] = 0;
        block[c * 4 + 2] = stepIndex;
        block[c * 4 + 3] = 0;
    }
    return block;
}

u32 Decode(const std::vector<u8>& src, int channels, u32 blockSize, std::vector<u8>* out = nullptr)
{
    // The scratch is four times the input plus 16 and filled with 0xEE; only the written bytes are
    // copied out.
    std::vector<u8> scratch(src.size() * 4 + 16, 0xEE);
    u32 written = channels == 1
                      ? Adpcm_DecodeMono(src.data(), static_cast<u32>(src.size()), scratch.data(),
                                         static_cast<u32>(scratch.size()), blockSize)
                      : Adpcm_DecodeStereo(src.data(), static_cast<u32>(src.size()), scratch.data(),
                                           static_cast<u32>(scratch.size()), blockSize);
    if (out)
        out->assign(scratch.begin(), scratch.begin() + written);
    return written;
}

}  // namespace

TEST(Adpcm, BlockSizesGiveTheirSampleCounts)
{
    // A 256-byte mono block yields the header sample plus two per data byte: 1 + 2 * 252 = 505
    // samples, or 1010 bytes.
    EXPECT_EQ(Decode(Block(256, 0, 1), 1, 256), 505u * 2);
    EXPECT_EQ(Decode(Block(512, 0, 2), 2, 512), 505u * 4);
    // Two blocks, the last one shorter: n bytes give 4n - 14 bytes mono.
    std::vector<u8> two = Block(256, 0, 1);
    std::vector<u8> tail = Block(100, 3, 1);
    two.insert(two.end(), tail.begin(), tail.end());
    // 4n - 14 follows from (1 + 2 * (n - 4)) * 2, giving 1010 for 256 bytes and 386 for the
    // 100-byte tail.
    EXPECT_EQ(Decode(two, 1, 256), (4u * 256 - 14) + (4u * 100 - 14));
}

TEST(Adpcm, BadHeadersAndBlockSizesDecodeNothing)
{
    // Step index 89 in a header makes the block decode to nothing, in mono and in stereo.
    EXPECT_EQ(Decode(Block(256, 89, 1), 1, 256), 0u);
    EXPECT_EQ(Decode(Block(512, 89, 2), 2, 512), 0u);
    for (u32 blockSize : {0u, 3u})
        EXPECT_EQ(Decode(Block(256, 0, 1), 1, blockSize), 0u) << blockSize;
}

TEST(Adpcm, HeaderSampleFirstThenLowNibble)
{
    std::vector<u8> block = {0, 0, 0, 0, 0x07};
    std::vector<u8> out;
    ASSERT_EQ(Decode(block, 1, 256, &out), 6u);
    const i16* samples = reinterpret_cast<const i16*>(out.data());
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[1], 11);
    EXPECT_EQ(samples[2], 13);
}

TEST(Adpcm, NeverWritesPastTheDestination)
{
    std::vector<u8> src = Block(256, 0, 1);
    std::vector<u8> dst(100, 0xEE);
    // The capacity argument of 64 caps the output even though the buffer holds 100 bytes.
    EXPECT_EQ(Adpcm_DecodeMono(src.data(), 256, dst.data(), 64, 256), 64u);
    EXPECT_EQ(dst[64], 0xEE);
}

TEST(Adpcm, EncoderRoundTripFollowsTheTone)
{
    struct Case {
        int channels;
        int blockSize;
    };
    for (Case c : {Case{1, 256}, Case{1, 1024}, Case{2, 512}}) {
        std::vector<int16_t> tone = MediaWriter_Tone(440.0, 22050, 3000, c.channels, 12000);
        Bytes stored = SoundWriter_EncodeAdpcm(tone, c.channels, c.blockSize);
        std::vector<u8> out;
        Decode(stored, c.channels, static_cast<u32>(c.blockSize), &out);
        ASSERT_GE(out.size(), tone.size() * 2) << c.channels << " " << c.blockSize;
        const i16* decoded = reinterpret_cast<const i16*>(out.data());
        // The step size needs a few samples to grow from its first value.
        int worst = 0;
        for (size_t i = 64 * c.channels; i < tone.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - tone[i]));
        EXPECT_LT(worst, 1200) << c.channels << " " << c.blockSize;
        // Each block starts exactly on its header sample.
        size_t perBlock = c.channels == 1 ? 1 + 2 * (c.blockSize - 4) : 1 + (c.blockSize - 8);
        EXPECT_EQ(decoded[perBlock * c.channels], tone[perBlock * c.channels]);
    }
}
