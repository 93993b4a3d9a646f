/*
 * Decodes IMA ADPCM blocks into little-endian 16-bit PCM. Each block starts with a header per
 * channel giving the first sample and a step index. Every following 4-bit code goes through
 * Adpcm_DecodeNibble, which moves that channel's predictor and step index. The mono decoder takes
 * the low nibble of each byte first; the stereo one reads groups of four bytes per channel and
 * writes left/right pairs. All output passes through a SampleSink that stops at dstBytes, so
 * samples beyond it are dropped.
 */
#include "sound/adpcm.h"

const i32 AdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const i32 AdpcmStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

i16 Adpcm_DecodeNibble(AdpcmChannelState* state, u32 nibble)
{
    nibble &= 0xF;
    i32 step = AdpcmStepTable[state->stepIndex];
    // The difference is step/8, plus step, step/2 and step/4 for bits 2, 1 and 0; e.g. step 16
    // with code 0x5 gives 2 + 16 + 4 = 22, and code 0xD gives -22.
    i32 diff = step >> 3;
    if (nibble & 4)
        diff += step;
    if (nibble & 2)
        diff += step >> 1;
    if (nibble & 1)
        diff += step >> 2;
    if (nibble & 8)
        diff = -diff;
    i32 p = state->predictor + diff;
    // Clamped to the 16-bit range so the cast on return cannot wrap.
    state->predictor = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
    // Codes 0-3 lower the index by one and 4-7 raise it by 2 to 8, whatever the sign bit, since
    // the table repeats; the result is clamped to the step table's 0-88.
    i32 index = state->stepIndex + AdpcmIndexTable[nibble];
    state->stepIndex = index < 0 ? 0 : index > 88 ? 88 : index;
    return static_cast<i16>(state->predictor);
}

namespace {

// The output side: never past the destination.
struct SampleSink {
    u8* dst;
    u32 capacity;
    u32 written;

    void Put(i16 sample)
    {
        // A sample that would not fit whole is dropped, and so is every later one once the
        // capacity is reached.
        if (written + 2 > capacity)
            return;
        dst[written] = static_cast<u8>(sample & 0xFF);
        dst[written + 1] = static_cast<u8>((sample >> 8) & 0xFF);
        written += 2;
    }
};

// A channel header: i16 first sample, u8 step index, u8 unused.
bool ReadHeader(const u8* header, AdpcmChannelState* state)
{
    state->predictor = static_cast<i16>(header[0] | (header[1] << 8));
    state->stepIndex = header[2];
    // An index past 88 would read beyond AdpcmStepTable, so the block is refused.
    return state->stepIndex <= 88;
}

}  // namespace

u32 Adpcm_DecodeMono(const u8* src, u32 size, u8* dst, u32 dstBytes, u32 blockSize)
{
    if (!src || !dst || blockSize < 4)
        return 0;
    SampleSink sink = {dst, dstBytes, 0};
    u32 offset = 0;
    // A tail shorter than a header is ignored; each block advances offset by at most what is left,
    // so size - offset never wraps.
    while (size - offset >= 4) {
        u32 length = size - offset < blockSize ? size - offset : blockSize;
        const u8* block = src + offset;
        AdpcmChannelState state;
        if (!ReadHeader(block, &state))
            return 0;
        // The header's sample is the block's first output sample and each later byte yields two,
        // so a 36-byte block gives 1 + 32 x 2 = 65 samples.
        sink.Put(static_cast<i16>(state.predictor));
        for (u32 i = 4; i < length; ++i) {
            sink.Put(Adpcm_DecodeNibble(&state, block[i] & 0xF));
            sink.Put(Adpcm_DecodeNibble(&state, block[i] >> 4));
        }
        offset += length;
    }
    return sink.written;
}

u32 Adpcm_DecodeStereo(const u8* src, u32 size, u8* dst, u32 dstBytes, u32 blockSize)
{
    if (!src || !dst || blockSize < 8)
        return 0;
    SampleSink sink = {dst, dstBytes, 0};
    u32 offset = 0;
    while (size - offset >= 8) {
        u32 length = size - offset < blockSize ? size - offset : blockSize;
        const u8* block = src + offset;
        AdpcmChannelState left, right;
        if (!ReadHeader(block, &left) || !ReadHeader(block + 4, &right))
            return 0;
        sink.Put(static_cast<i16>(left.predictor));
        sink.Put(static_cast<i16>(right.predictor));
        // Groups of 4 bytes of left codes then 4 of right: 8 frames each.
        for (u32 group = 8; group + 8 <= length; group += 8) {
            i16 leftSamples[8], rightSamples[8];
            for (u32 i = 0; i < 4; ++i) {
                leftSamples[i * 2] = Adpcm_DecodeNibble(&left, block[group + i] & 0xF);
                leftSamples[i * 2 + 1] = Adpcm_DecodeNibble(&left, block[group + i] >> 4);
                rightSamples[i * 2] = Adpcm_DecodeNibble(&right, block[group + 4 + i] & 0xF);
                rightSamples[i * 2 + 1] = Adpcm_DecodeNibble(&right, block[group + 4 + i] >> 4);
            }
            for (u32 i = 0; i < 8; ++i) {
                sink.Put(leftSamples[i]);
                sink.Put(rightSamples[i]);
            }
        }
        offset += length;
    }
    return sink.written;
}
