/*
 * Encodes sound banks: an IMA ADPCM encoder that packs 16-bit samples into blocks, a PCM path for
 * other formats, and SoundWriter_Bank, which builds the .HED index and the .SND data together.
 * Each entry gets a 12-byte table row and each variant a 16-byte record. Variant data is appended
 * to .SND in record order, so each record's offset is the .SND size just before its data.
 * SoundWriter_Write writes .HED and then .SND.
 */
#include "tools/soundwriter.h"

namespace {

// Only the low three bits select the change: codes 0 to 3 lower the step index by one, and 4 to 7
// raise it by 2, 4, 6 or 8. The sign bit 8 has no effect, since both halves of the table match.
const int IndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
// 89 step sizes; Encode clamps the index to 0..88 to stay inside this table.
const int StepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

struct Encoder {
    int predictor = 0;
    int index = 0;

    // The code whose decoding comes closest, and the decoder's own update.
    uint8_t Encode(int sample)
    {
        // Greedy quantising against step, step/2 and step/4, then rebuilding the delta as a
        // decoder would, keeps predictor equal to the decoder's. Example at index 0 (step 7),
        // predictor 0, sample 10: 10 ≥ 7 sets bit 4 and leaves 3, 3 ≥ 3 sets bit 2 and leaves 0,
        // and 0 < 1 stops. The delta is 0 + 7 + 3 = 10, so predictor becomes 10 and index rises by
        // 6.
        int step = StepTable[index];
        int diff = sample - predictor;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        if (diff >= step) { code |= 4; diff -= step; }
        if (diff >= step >> 1) { code |= 2; diff -= step >> 1; }
        if (diff >= step >> 2) code |= 1;
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        predictor += (code & 8) ? -delta : delta;
        // Both predictor and index are clamped after every code, so neither can run out of range
        // on loud or long input.
        predictor = predictor < -32768 ? -32768 : predictor > 32767 ? 32767 : predictor;
        index += IndexTable[code];
        index = index < 0 ? 0 : index > 88 ? 88 : index;
        return code;
    }
};

int16_t SampleAt(const std::vector<int16_t>& samples, size_t frame, int channels, int channel)
{
    // Past the end the last frame repeats, so a pair or group that runs off a short final block is
    // padded with it. An empty buffer gives 0.
    size_t frames = samples.size() / channels;
    if (frames == 0)
        return 0;
    if (frame >= frames)
        frame = frames - 1;
    return samples[frame * channels + channel];
}

void PutHeader(Bytes& out, Encoder& encoder, int16_t first)
{
    // Each block restarts from its first sample, stored verbatim. The step index carries over from
    // the previous block and is written out so decoding can resume there; the trailing byte is 0.
    encoder.predictor = first;
    Bytes_Put16(out, static_cast<uint16_t>(first));
    Bytes_Put8(out, encoder.index);
    Bytes_Put8(out, 0);
}

}  // namespace

Bytes SoundWriter_EncodeAdpcm(const std::vector<int16_t>& samples, int channels, int blockSize)
{
    Bytes out;
    size_t frames = samples.size() / channels;
    // A mono block holds a 4-byte header whose sample counts, plus two samples per byte: 256 bytes
    // give 1 + 2 × 252 = 505. A stereo block splits its bytes after the 8-byte header between the
    // channels: 512 bytes give 1 + 504 = 505 frames.
    size_t perBlock = channels == 1 ? 1 + 2 * (blockSize - 4) : 1 + (blockSize - 8);
    // Two encoders cover stereo; mono uses only the first.
    Encoder encoders[2];
    for (size_t start = 0; start < frames; start += perBlock) {
        // Only the final block can be short: 1000 mono frames at 505 per block give blocks of 505
        // and 495.
        size_t count = frames - start < perBlock ? frames - start : perBlock;
        for (int c = 0; c < channels; ++c)
            PutHeader(out, encoders[c], SampleAt(samples, start, channels, c));
        size_t rest = count - 1;
        if (channels == 1) {
            // Two codes per byte, the earlier sample in the low nibble.
            for (size_t i = 0; i < rest; i += 2) {
                uint8_t low = encoders[0].Encode(SampleAt(samples, start + 1 + i, 1, 0));
                uint8_t high = encoders[0].Encode(SampleAt(samples, start + 2 + i, 1, 0));
                Bytes_Put8(out, low | (high << 4));
            }
        } else {
            // Each group of 8 frames writes four bytes for channel 0 and then four for channel 1;
            // each byte holds two consecutive frames of one channel, the earlier in the low
            // nibble.
            for (size_t group = 0; group < rest; group += 8) {
                for (int c = 0; c < 2; ++c) {
                    for (int i = 0; i < 8; i += 2) {
                        size_t frame = start + 1 + group + i;
                        uint8_t low = encoders[c].Encode(SampleAt(samples, frame, 2, c));
                        uint8_t high = encoders[c].Encode(SampleAt(samples, frame + 1, 2, c));
                        Bytes_Put8(out, low | (high << 4));
                    }
                }
            }
        }
    }
    return out;
}

static Bytes StoredData(const BankVariant& variant)
{
    // Format 4 is ADPCM; any other format is stored as plain samples of the given bit depth.
    if (variant.format == 4)
        return SoundWriter_EncodeAdpcm(variant.samples, variant.channels, variant.blockSize);
    Bytes out;
    for (int16_t sample : variant.samples) {
        if (variant.bits == 8)
            Bytes_Put8(out, static_cast<uint8_t>((sample >> 8) + 128));
        else
            Bytes_Put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

BankFiles SoundWriter_Bank(const std::vector<BankEntry>& entries, uint32_t headerValue)
{
    BankFiles files;
    Bytes table, variants;
    // Offsets into the records count from the start of the table, which is followed directly by
    // the records: the first record sits at 12 × the entry count.
    uint32_t variantBase = static_cast<uint32_t>(entries.size() * 12);
    for (const BankEntry& entry : entries) {
        Bytes_Put32(table, entry.id);
        Bytes_Put16(table, entry.kind);
        Bytes_Put16(table, static_cast<uint32_t>(entry.variants.size()));
        Bytes_Put32(table, variantBase + static_cast<uint32_t>(variants.size()));
        for (const BankVariant& variant : entry.variants) {
            Bytes data = StoredData(variant);
            // The offset is the .SND size before this data is appended.
            Bytes_Put32(variants, static_cast<uint32_t>(files.snd.size()));
            Bytes_Put32(variants, static_cast<uint32_t>(data.size()));
            Bytes_Put8(variants, variant.channels);
            Bytes_Put8(variants, variant.bits);
            Bytes_Put16(variants, variant.rate);
            Bytes_Put8(variants, variant.format);
            Bytes_Put8(variants, variant.volume);
            Bytes_Put16(variants, variant.blockSize);
            files.snd.insert(files.snd.end(), data.begin(), data.end());
        }
    }
    // The 16-byte header holds the tag, the byte size of the table and records, headerValue, the
    // entry count and a zero.
    Bytes_PutText(files.hed, "ABCD");
    Bytes_Put32(files.hed, static_cast<uint32_t>(table.size() + variants.size()));
    Bytes_Put32(files.hed, headerValue);
    Bytes_Put16(files.hed, static_cast<uint32_t>(entries.size()));
    Bytes_Put16(files.hed, 0);
    files.hed.insert(files.hed.end(), table.begin(), table.end());
    files.hed.insert(files.hed.end(), variants.begin(), variants.end());
    return files;
}

bool SoundWriter_Write(const std::string& root, const std::string& name,
                       const std::vector<BankEntry>& entries)
{
    BankFiles files = SoundWriter_Bank(entries);
    // && stops early, so .SND is not written when .HED fails.
    return DataSet_WriteFile(root, name + ".HED", files.hed) &&
           DataSet_WriteFile(root, name + ".SND", files.snd);
}
