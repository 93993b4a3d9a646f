// Music track files (PCM WAV) and videos (uncompressed AVI: bottom-up
// 24-bit frames and a PCM sound track).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset.h"

// 16-bit PCM, interleaved.
Bytes MediaWriter_Wav(const std::vector<int16_t>& samples, int channels, int rate);

struct AviClip {
    int width = 80, height = 60;
    int framesPerSecond = 10;
    std::vector<uint32_t> frameColours;   // one flat 0xRRGGBB colour a frame
    std::vector<int16_t> sound;           // mono 16-bit at soundRate; may be empty
    int soundRate = 22050;
};
Bytes MediaWriter_Avi(const AviClip& clip);

// A sine tone, 16-bit, channels interleaved (each channel the same).
std::vector<int16_t> MediaWriter_Tone(double hertz, int rate, int frames, int channels,
                                      int amplitude = 8000);
