// IMA ADPCM decoding in the block layout of the common IMA ADPCM wave format.
#pragma once

#include "platform/systypes.h"

extern const i32 AdpcmIndexTable[16];
extern const i32 AdpcmStepTable[89];

struct AdpcmChannelState {
    i32 predictor;
    i32 stepIndex;
};

// One nibble through the channel's predictor and step index.
i16 Adpcm_DecodeNibble(AdpcmChannelState* state, u32 nibble);

// Decode size bytes of blocks of blockSize bytes (the last one may be
// shorter) into 16-bit samples at dst, which holds dstBytes bytes. Returns
// the bytes written; 0 when a block header is bad or the block size is
// smaller than its header.
u32 Adpcm_DecodeMono(const u8* src, u32 size, u8* dst, u32 dstBytes, u32 blockSize);
u32 Adpcm_DecodeStereo(const u8* src, u32 size, u8* dst, u32 dstBytes, u32 blockSize);
