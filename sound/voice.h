// The voice manager: requests recorded at once, started on the next pass.
// Channels 0 .. 29 are voices, 30 .. 79 the pending requests (packed from
// 30 up to the last request). One source buffer per distinct playing
// sample, duplicates for simultaneous plays; samples of kind 256 play one at
// a time in the exclusive channel.
#pragma once

#include "platform/syssound.h"

struct SoundBank;
struct SoundIndexEntry;
struct SoundVariant;
struct SoundChannel;

struct BufferSlot {
    SysSoundBuffer buffer;
    SoundChannel* owner;
};

enum : u8 { CHANNEL_FREE = 0, CHANNEL_PLAYING = 1, CHANNEL_PENDING = 2 };
enum : i32 {
    VOICE_CHANNELS = 80, VOICE_COUNT = 30, VOICE_FIRST_REQUEST = 30, VOICE_NO_REQUEST = 29,
    VOICE_SOURCE_SLOTS = 10, VOICE_DUPLICATE_SLOTS = 20, VOICE_VOLUME_MAX = 256,
};
enum : u32 { ADPCM_SCRATCH_SIZE = 80000 };

struct SoundChannel {
    u32 sampleId;
    SoundBank* bank;
    u8 state;                      // CHANNEL_*
    u32 loop;                      // 1 = loop
    u32 volume;                    // 0 .. 256
    u32 volumeChanged;
    const SoundIndexEntry* entry;
    const SoundVariant* variant;
    BufferSlot* slot;
    u32 duplicate;                 // 1 when its buffer is a duplicate
    i32* handle;                   // the owner's, receives the channel index; may be null
};

extern SoundChannel VoiceChannels[VOICE_CHANNELS];
extern BufferSlot SourceSlots[VOICE_SOURCE_SLOTS];
extern BufferSlot DuplicateSlots[VOICE_DUPLICATE_SLOTS];
extern i32 SourceSlotLast;       // -1 when empty
extern i32 DuplicateSlotLast;
extern i32 VoiceLastRequest;     // VOICE_NO_REQUEST when none is pending
extern SoundChannel ExclusiveChannel;
extern BufferSlot* ExclusiveSlot;
extern i32 ExclusiveActive;
extern i32 MasterVolume;         // 0 .. 256
extern i32 MasterVolumeChanged;
extern i32 VoiceVolumeChanged;
extern const i32 VoiceVolumeTable[17];
// The ADPCM decoding scratch (allocated by Sfx_Init, grown on need).
extern u8* AdpcmScratch;
extern u32 AdpcmScratchSize;

int Voice_Play(u32 sampleId, SoundBank* bank, i32* handle, i32 loop, i32 volume);
int Voice_SetVolume(i32* handle, i32 volume);
void Voice_StopAll();
int Voice_Update();
i32 Voice_LastRequest();
i32 Voice_DsVolume(const SoundChannel* channel);
// A new buffer holding the variant's sound, or 0.
SysSoundBuffer Voice_CreateBufferForSample(const SoundVariant* variant, SoundBank* bank);
// Every record free, both pools empty, nothing pending.
void Voice_ClearAll();
// The exclusive channel stopped and its buffer released.
void Voice_StopExclusive();
