// Sound banks: a .HED index read whole and a .SND data file kept open.
#pragma once

#include "platform/systypes.h"

enum : u32 { SNDBANK_MAGIC = 0x44434241u, SNDBANK_HEADER_SIZE = 16 };
enum : u16 { SOUND_KIND_EXCLUSIVE = 256 };
enum : u8 { SOUND_FORMAT_PCM = 0, SOUND_FORMAT_IMA_ADPCM = 4 };

struct SoundIndexEntry {
    u32 sampleId;
    u16 kind;            // SOUND_KIND_EXCLUSIVE or an ordinary sample
    u16 variantCount;
    u32 variantOffset;   // within the blob; the variants are consecutive
};
static_assert(sizeof(SoundIndexEntry) == 12);

struct SoundVariant {
    u32 dataOffset;      // in the .SND file
    u32 dataSize;        // stored bytes
    u8 channels;         // 1 mono, otherwise stereo
    u8 bits;             // of the played sound
    u16 rate;
    u8 format;           // SOUND_FORMAT_PCM or SOUND_FORMAT_IMA_ADPCM
    u8 volume;           // 0 counts as 256
    u16 blockSize;       // ADPCM
};
static_assert(sizeof(SoundVariant) == 16);

struct SoundBank {
    i32 state;           // 1 open
    u16 entryCount;
    i32 dataFile;        // the open .SND file
    u8* blob;            // entry table, then variants
    u32 headerValue;     // the .HED header's third field
    u32 blobSize;
    u32 dataFileSize;
};

// In the order N, B, A.
extern SoundBank SoundBanks[3];
extern SoundBank* const SoundBankN;
extern SoundBank* const SoundBankB;
extern SoundBank* const SoundBankA;
extern u32 SndBankPickCounter;

int SndBank_Open(const char* name, SoundBank* bank);
int SndBank_Close(SoundBank* bank);
// First entry with the id whose variants lie in the blob; null when none.
const SoundIndexEntry* SndBank_FindEntry(u32 sampleId, const SoundBank* bank);
const SoundVariant* SndBank_PickVariant(const SoundIndexEntry* entry, const SoundBank* bank);
// 1 when the variant's stored data lies inside the bank's .SND file.
int SndBank_VariantInData(const SoundVariant* variant, const SoundBank* bank);
