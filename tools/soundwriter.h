// Sound banks: the .HED index ("ABCD", blob of entries then variants) and
// the .SND data, with an IMA ADPCM encoder, the inverse of the game's decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset.h"

struct BankVariant {
    int channels = 1;             // 1 or 2
    int bits = 16;                // 8 or 16 (ADPCM: 16)
    int rate = 22050;
    int format = 0;               // 0 PCM, 4 IMA ADPCM, others written as given
    int volume = 0;               // 0 = 256
    int blockSize = 0;            // ADPCM block bytes
    std::vector<int16_t> samples; // interleaved; 8-bit PCM keeps the top byte
};

struct BankEntry {
    uint32_t id = 0;
    uint16_t kind = 0;
    std::vector<BankVariant> variants;
};

struct BankFiles {
    Bytes hed;
    Bytes snd;
};

BankFiles SoundWriter_Bank(const std::vector<BankEntry>& entries, uint32_t headerValue = 0);
bool SoundWriter_Write(const std::string& root, const std::string& name,
                       const std::vector<BankEntry>& entries);

// IMA ADPCM blocks of blockSize bytes (the last one shorter) for 16-bit
// samples, mono or stereo (interleaved).
Bytes SoundWriter_EncodeAdpcm(const std::vector<int16_t>& samples, int channels, int blockSize);
