/*
 * Builds sound and video files in memory. MediaWriter_Tone makes a sine wave of 16-bit samples,
 * and MediaWriter_Wav wraps samples in a PCM WAV file. MediaWriter_Avi writes an uncompressed AVI
 * in which every frame is one solid colour, with optional mono 16-bit sound. It nests RIFF chunks
 * from PutChunk and List: a header list with one stream list per stream, a movi list of frame and
 * sound chunks, and an idx1 index built alongside it.
 */
#include "tools/mediawriter.h"

#include <cmath>

std::vector<int16_t> MediaWriter_Tone(double hertz, int rate, int frames, int channels, int amplitude)
{
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double phase = 2.0 * 3.14159265358979323846 * hertz * i / rate;
        int16_t value = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
        // The same sample is pushed once per channel, so the output holds interleaved frames whose
        // channels are identical.
        for (int c = 0; c < channels; ++c)
            out.push_back(value);
    }
    return out;
}

Bytes MediaWriter_Wav(const std::vector<int16_t>& samples, int channels, int rate)
{
    Bytes out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes_PutText(out, "RIFF");
    // The RIFF size counts everything after its own eight bytes: the 36 header bytes that follow,
    // plus the data.
    Bytes_Put32(out, 36 + dataBytes);
    Bytes_PutText(out, "WAVEfmt ");
    Bytes_Put32(out, 16);
    Bytes_Put16(out, 1);
    Bytes_Put16(out, channels);
    Bytes_Put32(out, rate);
    // Byte rate and block align for 16-bit samples: 22050 Hz stereo gives 88200 bytes a second and
    // 4-byte blocks.
    Bytes_Put32(out, rate * channels * 2);
    Bytes_Put16(out, channels * 2);
    Bytes_Put16(out, 16);
    Bytes_PutText(out, "data");
    Bytes_Put32(out, dataBytes);
    for (int16_t sample : samples)
        Bytes_Put16(out, static_cast<uint16_t>(sample));
    return out;
}

namespace {

void PutChunk(Bytes& out, const char* id, const Bytes& body)
{
    Bytes_PutText(out, id);
    Bytes_Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // Chunks start on even offsets, so an odd-sized body gets one pad byte that its size field
    // does not count.
    if (body.size() & 1)
        Bytes_Put8(out, 0);
}

// A LIST body: the list's type code followed by its chunks.
Bytes List(const char* type, const Bytes& body)
{
    Bytes out;
    Bytes_PutText(out, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Exactly four bytes, zeros included (a code of zeros is no text at all).
void PutFourCc(Bytes& out, const char (&code)[5])
{
    for (int i = 0; i < 4; ++i)
        Bytes_Put8(out, static_cast<uint8_t>(code[i]));
}

// Written in stream-header order. The rate divided by scale gives units per second, the quality is
// -1, and the frame rectangle is 0, 0, width, height.
Bytes StreamHeader(const char (&type)[5], const char (&handler)[5], uint32_t scale,
                   uint32_t rate, uint32_t length, uint32_t bufferSize, uint32_t sampleSize,
                   int width, int height)
{
    Bytes out;
    PutFourCc(out, type);
    PutFourCc(out, handler);
    Bytes_Put32(out, 0);
    Bytes_Put16(out, 0);
    Bytes_Put16(out, 0);
    Bytes_Put32(out, 0);
    Bytes_Put32(out, scale);
    Bytes_Put32(out, rate);
    Bytes_Put32(out, 0);
    Bytes_Put32(out, length);
    Bytes_Put32(out, bufferSize);
    Bytes_Put32(out, 0xFFFFFFFFu);
    Bytes_Put32(out, sampleSize);
    Bytes_Put16(out, 0);
    Bytes_Put16(out, 0);
    Bytes_Put16(out, width);
    Bytes_Put16(out, height);
    return out;
}

}  // namespace

Bytes MediaWriter_Avi(const AviClip& clip)
{
    int frames = static_cast<int>(clip.frameColours.size());
    // Rows of 3-byte pixels are padded to four bytes: a width of 10 gives 30 bytes, rounded up to
    // 32.
    int rowBytes = (clip.width * 3 + 3) & ~3;
    uint32_t frameBytes = static_cast<uint32_t>(rowBytes * clip.height);
    bool sound = !clip.sound.empty();
    // Samples per frame are rounded up so every sample lands in some frame: 22050 samples over 15
    // frames gives 1470.
    size_t soundPerFrame = sound ? (clip.sound.size() + frames - 1) / frames : 0;

    Bytes avih;
    // Microseconds per frame (66666 at 15 frames a second), then the maximum bytes per second.
    Bytes_Put32(avih, 1000000 / clip.framesPerSecond);
    Bytes_Put32(avih, frameBytes * clip.framesPerSecond);
    Bytes_Put32(avih, 0);
    Bytes_Put32(avih, 0x10);   // has an index
    Bytes_Put32(avih, frames);
    Bytes_Put32(avih, 0);
    Bytes_Put32(avih, sound ? 2 : 1);
    Bytes_Put32(avih, frameBytes);
    Bytes_Put32(avih, clip.width);
    Bytes_Put32(avih, clip.height);
    for (int i = 0; i < 4; ++i)
        Bytes_Put32(avih, 0);

    Bytes videoFormat;
    Bytes_Put32(videoFormat, 40);
    Bytes_Put32(videoFormat, clip.width);
    Bytes_Put32(videoFormat, clip.height);   // positive: bottom-up rows
    Bytes_Put16(videoFormat, 1);
    Bytes_Put16(videoFormat, 24);
    Bytes_Put32(videoFormat, 0);
    Bytes_Put32(videoFormat, frameBytes);
    for (int i = 0; i < 4; ++i)
        Bytes_Put32(videoFormat, 0);
    Bytes videoList;
    PutChunk(videoList, "strh", StreamHeader("vids", "DIB ", 1, clip.framesPerSecond, frames,
                                             frameBytes, 0, clip.width, clip.height));
    PutChunk(videoList, "strf", videoFormat);

    Bytes header;
    PutChunk(header, "avih", avih);
    PutChunk(header, "LIST", List("strl", videoList));
    if (sound) {
        Bytes audioFormat;
        Bytes_Put16(audioFormat, 1);
        Bytes_Put16(audioFormat, 1);
        Bytes_Put32(audioFormat, clip.soundRate);
        Bytes_Put32(audioFormat, clip.soundRate * 2);
        Bytes_Put16(audioFormat, 2);
        Bytes_Put16(audioFormat, 16);
        Bytes audioList;
        PutChunk(audioList, "strh", StreamHeader("auds", "\0\0\0\0", 1, clip.soundRate,
                                                 static_cast<uint32_t>(clip.sound.size()),
                                                 static_cast<uint32_t>(soundPerFrame * 2), 2, 0, 0));
        PutChunk(audioList, "strf", audioFormat);
        PutChunk(header, "LIST", List("strl", audioList));
    }

    Bytes movi, index;
    Bytes_PutText(movi, "movi");
    // Each index entry holds the chunk id, flag 0x10, and the chunk's offset from the movi type
    // code, read before the chunk is appended so the first offset is 4. Last comes the body size
    // without padding.
    auto addChunk = [&](const char* id, const Bytes& body) {
        Bytes_PutText(index, id);
        Bytes_Put32(index, 0x10);
        Bytes_Put32(index, static_cast<uint32_t>(movi.size()));
        Bytes_Put32(index, static_cast<uint32_t>(body.size()));
        PutChunk(movi, id, body);
    };
    for (int f = 0; f < frames; ++f) {
        uint32_t colour = clip.frameColours[f];
        Bytes picture(frameBytes, 0);
        for (int y = 0; y < clip.height; ++y)
            for (int x = 0; x < clip.width; ++x) {
                size_t at = static_cast<size_t>(y) * rowBytes + x * 3;
                // Bytes go blue, green, red, starting with the colour's low byte.
                picture[at] = colour & 0xFF;
                picture[at + 1] = (colour >> 8) & 0xFF;
                picture[at + 2] = (colour >> 16) & 0xFF;
            }
        addChunk("00db", picture);
        if (sound) {
            Bytes part;
            // Slice f of the sound. The last slice may be shorter, and an empty slice adds no
            // chunk.
            for (size_t i = f * soundPerFrame; i < (f + 1) * soundPerFrame && i < clip.sound.size(); ++i)
                Bytes_Put16(part, static_cast<uint16_t>(clip.sound[i]));
            if (!part.empty())
                addChunk("01wb", part);
        }
    }

    Bytes body;
    Bytes_PutText(body, "AVI ");
    PutChunk(body, "LIST", List("hdrl", header));
    // movi already begins with its type code, so it needs no List.
    PutChunk(body, "LIST", movi);
    PutChunk(body, "idx1", index);
    Bytes out;
    PutChunk(out, "RIFF", body);
    return out;
}
