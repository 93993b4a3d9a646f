/*
 * Plays sound-bank samples through system sound buffers in two stages. Voice_Play and
 * Voice_SetVolume only record or change requests in VoiceChannels. Voice_Update, run each pass,
 * reaps finished voices, applies pending volume changes, and turns pending requests into playing
 * voices. Each distinct playing sample owns one source buffer in SourceSlots, and further
 * simultaneous plays of it get duplicate buffers in DuplicateSlots. Both pools and the request
 * area stay packed by moving the last element into a freed place and re-pointing its back-link:
 * the slot's owner, or the owner's handle.
 */
#include "sound/voice.h"

#include <cstring>

#include "engine/ourmem.h"
#include "sound/adpcm.h"
#include "sound/dsbuff.h"
#include "sound/dsinit.h"
#include "sound/dsuse.h"
#include "sound/hfile.h"
#include "sound/sndbank.h"

SoundChannel VoiceChannels[VOICE_CHANNELS];
BufferSlot SourceSlots[VOICE_SOURCE_SLOTS];
BufferSlot DuplicateSlots[VOICE_DUPLICATE_SLOTS];
i32 SourceSlotLast = -1;
i32 DuplicateSlotLast = -1;
// Starting at VOICE_NO_REQUEST, which is 29, lets NewRequest's first increment land on index 30.
i32 VoiceLastRequest = VOICE_NO_REQUEST;
SoundChannel ExclusiveChannel;
// While this is null, exclusive requests stay pending in StartRequests and Reap ignores the
// exclusive channel.
BufferSlot* ExclusiveSlot = nullptr;
i32 ExclusiveActive = 0;
i32 MasterVolume = VOICE_VOLUME_MAX;
i32 MasterVolumeChanged = 0;
i32 VoiceVolumeChanged = 0;
u8* AdpcmScratch = nullptr;
u32 AdpcmScratchSize = 0;

// Indexed 0 .. 16 by Voice_DsVolume; the last entry is reached only at full channel, master and
// own volume.
const i32 VoiceVolumeTable[17] = {-10000, -4000, -3500, -3000, -2500, -2000, -1750, -1500, -1250,
                                  -1000,  -750,  -500,  -250,  -180,  -125,  -62,   0};

static u32 ClampVolume(i32 volume)
{
    return static_cast<u32>(volume < 0 ? 0 : volume > VOICE_VOLUME_MAX ? VOICE_VOLUME_MAX : volume);
}

i32 Voice_DsVolume(const SoundChannel* channel)
{
    // A variant volume of 0, or no variant, counts as 256.
    u32 own = channel->variant && channel->variant->volume ? channel->variant->volume : 256;
    u64 scale = static_cast<u64>(ClampVolume(static_cast<i32>(channel->volume))) *
                ClampVolume(MasterVolume) * own;
    // Each factor is at most 256, so the product is at most 2^24 and the shift gives 0 .. 16.
    // Example: channel 128, master 256, own 256 gives 2^23 >> 20 = 8, so the result is -1000. All
    // three at 256 give 16, so the result is 0.
    u64 index = scale >> 20;
    return VoiceVolumeTable[index > 16 ? 16 : index];
}

i32 Voice_LastRequest()
{
    return VoiceLastRequest;
}

// ---- Buffers for a variant ----

static int GrowScratch(u32 size)
{
    // The scratch buffer only grows. The new block is allocated before the old one is freed, so a
    // failed allocation keeps the old scratch usable.
    if (size <= AdpcmScratchSize && AdpcmScratch)
        return 1;
    u8* bigger = static_cast<u8*>(OurMem_Alloc(size, ERR_MEM_ALLOC));
    if (!bigger)
        return 0;
    if (AdpcmScratch)
        OurMem_Free(&AdpcmScratch, ERR_MEM_FREE);
    AdpcmScratch = bigger;
    AdpcmScratchSize = size;
    return 1;
}

static bool ReadStored(const SoundVariant* variant, SoundBank* bank, u8* into)
{
    // The seek succeeds only when the returned position equals the requested offset.
    if (HFile_Seek(bank->dataFile, variant->dataOffset, 0) != variant->dataOffset)
        return false;
    return HFile_Read(bank->dataFile, into, variant->dataSize) == variant->dataSize;
}

static bool FillBuffer(SysSoundBuffer buffer, const SoundVariant* variant, SoundBank* bank)
{
    u8* data = nullptr;
    u32 bytes = 0;
    // Once the lock succeeds, every path below reaches the unlock, including a failed read.
    if (SysSound_Lock(buffer, &data, &bytes) != SYS_DS_OK)
        return false;
    bool ok;
    if (variant->format == SOUND_FORMAT_PCM) {
        ok = ReadStored(variant, bank, data);
    } else {
        // ADPCM data is read whole into the scratch buffer, then decoded into the locked buffer,
        // which was sized at four times the stored bytes.
        ok = GrowScratch(variant->dataSize) && ReadStored(variant, bank, AdpcmScratch);
        // The undecoded tail of the buffer stays zero: silence.
        if (ok && variant->channels == 1)
            Adpcm_DecodeMono(AdpcmScratch, variant->dataSize, data, bytes, variant->blockSize);
        else if (ok)
            Adpcm_DecodeStereo(AdpcmScratch, variant->dataSize, data, bytes, variant->blockSize);
    }
    SysSound_Unlock(buffer);
    return ok;
}

SysSoundBuffer Voice_CreateBufferForSample(const SoundVariant* variant, SoundBank* bank)
{
    if (!variant || !bank || bank->state != 1)
        return 0;
    if (variant->format != SOUND_FORMAT_PCM && variant->format != SOUND_FORMAT_IMA_ADPCM)
        return 0;
    if (!SndBank_VariantInData(variant, bank))
        return 0;
    // Any channel value other than 1 is made stereo.
    i32 channels = variant->channels == 1 ? 1 : 2;
    // Computed in 64 bits, so an ADPCM dataSize above 0x3FFFFFFF is refused below instead of
    // wrapping. Example: 1000 stored ADPCM bytes reserve 4000.
    u64 bytes = variant->format == SOUND_FORMAT_PCM ? variant->dataSize : 4ull * variant->dataSize;
    if (bytes > 0xFFFFFFFFull)
        return 0;
    SysSoundBuffer buffer = DsBuff_Create(channels, variant->rate, variant->bits, static_cast<u32>(bytes));
    if (!buffer)
        return 0;
    // A buffer that cannot be filled is released, so the caller gets 0 and holds nothing.
    if (!FillBuffer(buffer, variant, bank)) {
        SysSound_Release(buffer);
        return 0;
    }
    return buffer;
}

// ---- Pools and records ----

static void RemoveSlot(BufferSlot* pool, i32* last, BufferSlot* slot)
{
    // The index comes from pointer arithmetic; a slot outside 0 .. *last is ignored. Example: with
    // last 4, removing slot 1 copies slot 4 into 1, re-points its owner, clears slot 4 and sets
    // last to 3.
    i32 index = static_cast<i32>(slot - pool);
    if (index < 0 || index > *last)
        return;
    if (index != *last) {
        pool[index] = pool[*last];
        if (pool[index].owner)
            pool[index].owner->slot = &pool[index];
    }
    pool[*last] = BufferSlot();
    --*last;
}

static void ClearRecord(SoundChannel* channel)
{
    // Zeroing makes the record CHANNEL_FREE with null slot, handle, entry and variant.
    std::memset(channel, 0, sizeof *channel);
}

static void SetOwnerHandle(SoundChannel* channel, i32 value)
{
    if (channel->handle)
        *channel->handle = value;
}

// The last request moves into k; its owner follows it.
static void RemoveRequest(i32 k)
{
    // Only indices 30 .. VoiceLastRequest are accepted. Clearing the old last record and
    // decrementing keeps the requests packed.
    if (k < VOICE_FIRST_REQUEST || k > VoiceLastRequest)
        return;
    if (k != VoiceLastRequest) {
        VoiceChannels[k] = VoiceChannels[VoiceLastRequest];
        SetOwnerHandle(&VoiceChannels[k], k);
    }
    ClearRecord(&VoiceChannels[VoiceLastRequest]);
    --VoiceLastRequest;
}

static i32 NewRequest()
{
    // Requests use records 30 .. 79, so at most 50 can be pending; a further one gets -1.
    if (VoiceLastRequest + 1 >= VOICE_CHANNELS)
        return -1;
    ++VoiceLastRequest;
    ClearRecord(&VoiceChannels[VoiceLastRequest]);
    return VoiceLastRequest;
}

static bool SameSample(const SoundChannel* a, const SoundChannel* b)
{
    return a->sampleId == b->sampleId && a->bank == b->bank;
}

// A released source hands its slot to a playing duplicate of the same sample.
static void ReleaseBuffer(SoundChannel* channel)
{
    BufferSlot* slot = channel->slot;
    if (!slot)
        return;
    DsUse_Stop(slot->buffer);
    DsBuff_Release(slot);
    // A duplicate's slot is simply removed; the source it was made from stays in place.
    if (channel->duplicate) {
        RemoveSlot(DuplicateSlots, &DuplicateSlotLast, slot);
    } else {
        SoundChannel* heir = nullptr;
        for (i32 i = 0; i < VOICE_COUNT && !heir; ++i) {
            SoundChannel* other = &VoiceChannels[i];
            if (other != channel && other->state == CHANNEL_PLAYING && other->duplicate &&
                other->slot && SameSample(other, channel))
                heir = other;
        }
        if (heir) {
            BufferSlot* old = heir->slot;
            slot->buffer = old->buffer;
            slot->owner = heir;
            heir->slot = slot;
            heir->duplicate = 0;
            old->buffer = 0;
            RemoveSlot(DuplicateSlots, &DuplicateSlotLast, old);
        } else {
            RemoveSlot(SourceSlots, &SourceSlotLast, slot);
        }
    }
    channel->slot = nullptr;
}

// The handle is set to -1 before RemoveRequest because RemoveRequest may move another request into
// k and write k into that request's owner handle.
static void StopChannel(i32 k)
{
    SoundChannel* channel = &VoiceChannels[k];
    if (channel->state == CHANNEL_PLAYING)
        ReleaseBuffer(channel);
    SetOwnerHandle(channel, -1);
    if (channel->state == CHANNEL_PENDING)
        RemoveRequest(k);
    else
        ClearRecord(channel);
}

static i32 HandleIndex(const i32* handle)
{
    // Handle values outside 0 .. 79, including -1, mean no channel.
    if (!handle || *handle < 0 || *handle >= VOICE_CHANNELS)
        return -1;
    return *handle;
}

// An unknown sample frees the request record and sets the handle to -1. Otherwise the variant is
// picked now, at request time, and only a loop value of exactly 1 makes the sound loop.
static int FillRequest(i32 k, u32 sampleId, SoundBank* bank, i32* handle, i32 loop, i32 volume)
{
    const SoundIndexEntry* entry = SndBank_FindEntry(sampleId, bank);
    if (!entry) {
        SetOwnerHandle(&VoiceChannels[k], -1);
        RemoveRequest(k);
        return 0;
    }
    SoundChannel* channel = &VoiceChannels[k];
    ClearRecord(channel);
    channel->sampleId = sampleId;
    channel->bank = bank;
    channel->entry = entry;
    channel->variant = SndBank_PickVariant(entry, bank);
    channel->loop = loop == 1 ? 1 : 0;
    channel->volume = ClampVolume(volume);
    channel->handle = handle;
    channel->state = CHANNEL_PENDING;
    if (handle)
        *handle = k;
    return 1;
}

// When the handle names an active channel: volume 0 stops it, the same sample only changes volume,
// and a different sample on a playing voice stops it and opens a new request. A pending request is
// refilled in place. Example: handle 5 playing sample 7, asked for sample 9, becomes a request at,
// say, 31 until the next Voice_Update moves it into a free voice.
int Voice_Play(u32 sampleId, SoundBank* bank, i32* handle, i32 loop, i32 volume)
{
    i32 k = HandleIndex(handle);
    if (k >= 0 && VoiceChannels[k].state != CHANNEL_FREE) {
        SoundChannel* channel = &VoiceChannels[k];
        if (volume == 0) {
            StopChannel(k);
            return 1;
        }
        if (channel->sampleId == sampleId && channel->bank == bank)
            return Voice_SetVolume(handle, volume);
        if (channel->state == CHANNEL_PLAYING) {
            StopChannel(k);
            k = NewRequest();
            if (k < 0)
                return 0;
        }
        return FillRequest(k, sampleId, bank, handle, loop, volume);
    }
    // With no active channel, volume 0 records nothing and still reports success.
    if (volume == 0)
        return 1;
    k = NewRequest();
    if (k < 0)
        return 0;
    return FillRequest(k, sampleId, bank, handle, loop, volume);
}

int Voice_SetVolume(i32* handle, i32 volume)
{
    i32 k = HandleIndex(handle);
    if (k < 0)
        return 0;
    SoundChannel* channel = &VoiceChannels[k];
    // A free channel is left alone, but the call still returns 1.
    if (channel->state == CHANNEL_FREE)
        return 1;
    // For a pending request the stored volume is used when it starts; for a playing voice the
    // change is applied by the next Voice_Update.
    channel->volume = ClampVolume(volume);
    if (volume == 0) {
        StopChannel(k);
    } else if (channel->state == CHANNEL_PLAYING) {
        channel->volumeChanged = 1;
        VoiceVolumeChanged = 1;
    }
    return 1;
}

void Voice_StopExclusive()
{
    if (!ExclusiveSlot)
        return;
    DsUse_Stop(ExclusiveSlot->buffer);
    DsBuff_Release(ExclusiveSlot);
    SetOwnerHandle(&ExclusiveChannel, -1);
    ClearRecord(&ExclusiveChannel);
    ExclusiveActive = 0;
}

void Voice_StopAll()
{
    // Stops voices 0 .. 29. The second loop clears every pending request and sets its owner's
    // handle to -1; the exclusive channel is left playing.
    for (i32 k = 0; k < VOICE_COUNT; ++k)
        if (VoiceChannels[k].state != CHANNEL_FREE)
            StopChannel(k);
    for (i32 k = VOICE_FIRST_REQUEST; k <= VoiceLastRequest; ++k) {
        SetOwnerHandle(&VoiceChannels[k], -1);
        ClearRecord(&VoiceChannels[k]);
    }
    VoiceLastRequest = VOICE_NO_REQUEST;
}

void Voice_ClearAll()
{
    // Only resets records; no buffer is stopped or released.
    for (SoundChannel& channel : VoiceChannels)
        ClearRecord(&channel);
    for (BufferSlot& slot : SourceSlots)
        slot = BufferSlot();
    for (BufferSlot& slot : DuplicateSlots)
        slot = BufferSlot();
    SourceSlotLast = DuplicateSlotLast = -1;
    VoiceLastRequest = VOICE_NO_REQUEST;
    ClearRecord(&ExclusiveChannel);
    ExclusiveActive = 0;
    VoiceVolumeChanged = MasterVolumeChanged = 0;
}

// ---- The pass ----

static i32 VoiceIndexOf(const SoundChannel* channel)
{
    // ExclusiveChannel lies outside the array and gives -1, so ReapPool never passes it to
    // StopChannel.
    i32 index = static_cast<i32>(channel - VoiceChannels);
    return index >= 0 && index < VOICE_CHANNELS ? index : -1;
}

static void ReapPool(BufferSlot* pool, i32* last)
{
    // The walk runs downward because a removal moves the last slot into the freed place, and that
    // slot was already checked. The guard skips indices left beyond a pool end that a removal
    // shrank, such as a duplicate slot removed when its voice inherited a source.
    for (i32 i = *last; i >= 0; --i) {
        if (i > *last)
            continue;
        BufferSlot* slot = &pool[i];
        SoundChannel* owner = slot->owner;
        if (!slot->buffer || !owner || owner->state != CHANNEL_PLAYING)
            continue;
        if (!DsUse_IsPlaying(slot->buffer)) {
            i32 index = VoiceIndexOf(owner);
            if (index >= 0)
                StopChannel(index);
        }
    }
}

static void Reap()
{
    // Finished duplicates go first, so a finished source does not hand its slot to a duplicate
    // that has itself stopped.
    ReapPool(DuplicateSlots, &DuplicateSlotLast);
    ReapPool(SourceSlots, &SourceSlotLast);
    if (ExclusiveActive && ExclusiveSlot && !DsUse_IsPlaying(ExclusiveSlot->buffer))
        Voice_StopExclusive();
}

static void ApplyVolumes()
{
    // Both global flags are cleared at the end; a channel's own flag is cleared only when its
    // volume is applied.
    if (!VoiceVolumeChanged && !MasterVolumeChanged)
        return;
    for (i32 k = 0; k < VOICE_COUNT; ++k) {
        SoundChannel* channel = &VoiceChannels[k];
        // A voice whose owner handle is null or -1 is skipped, so its volume is not updated here.
        if (channel->state == CHANNEL_FREE || !channel->handle || *channel->handle == -1 ||
            !channel->slot || !channel->slot->buffer)
            continue;
        if (channel->volumeChanged || MasterVolumeChanged) {
            SysSound_SetVolume(channel->slot->buffer, Voice_DsVolume(channel));
            channel->volumeChanged = 0;
        }
    }
    if (MasterVolumeChanged && ExclusiveActive && ExclusiveSlot && ExclusiveSlot->buffer)
        SysSound_SetVolume(ExclusiveSlot->buffer, Voice_DsVolume(&ExclusiveChannel));
    VoiceVolumeChanged = MasterVolumeChanged = 0;
}

// A request whose buffer cannot be made (the creation reported it) is
// dropped, so a refused format is reported once and not every pass.
static void DropRequest(i32 k)
{
    SetOwnerHandle(&VoiceChannels[k], -1);
    RemoveRequest(k);
}

static int StartExclusive(i32 k)
{
    SoundChannel* request = &VoiceChannels[k];
    SysSoundBuffer buffer = Voice_CreateBufferForSample(request->variant, request->bank);
    if (!buffer) {
        // When the sound device is not open, the request stays pending for a later pass instead of
        // being dropped.
        if (DsObjectOpen)
            DropRequest(k);
        return 0;
    }
    // The exclusive channel answers to no handle.
    SetOwnerHandle(request, -1);
    // The request is copied before RemoveRequest, which overwrites record k.
    ExclusiveChannel = *request;
    ExclusiveChannel.handle = nullptr;
    ExclusiveChannel.state = CHANNEL_PLAYING;
    ExclusiveSlot->buffer = buffer;
    ExclusiveSlot->owner = &ExclusiveChannel;
    ExclusiveChannel.slot = ExclusiveSlot;
    request->handle = nullptr;
    RemoveRequest(k);
    ExclusiveActive = 1;
    return DsUse_Start(&ExclusiveChannel);
}

static i32 FreeVoice()
{
    for (i32 i = 0; i < VOICE_COUNT; ++i)
        if (VoiceChannels[i].state == CHANNEL_FREE)
            return i;
    return -1;
}

static BufferSlot* SourceOf(const SoundChannel* request)
{
    for (i32 i = 0; i <= SourceSlotLast; ++i)
        if (SourceSlots[i].owner && SameSample(SourceSlots[i].owner, request))
            return &SourceSlots[i];
    return nullptr;
}

enum StartResult { START_DONE, START_FAILED, START_WAIT, START_STOP_SCAN };

// Returns START_WAIT while no voice or pool slot is free, or the device is not open, which leaves
// the request pending. It returns START_STOP_SCAN when both pools are full, which ends the scan
// for this pass. A failed creation with the device open drops the request.
static StartResult StartOrdinary(i32 k)
{
    SoundChannel* request = &VoiceChannels[k];
    i32 voice = FreeVoice();
    if (voice < 0)
        return START_WAIT;
    BufferSlot* source = SourceOf(request);
    BufferSlot* slot;
    SysSoundBuffer buffer;
    u32 duplicate;
    if (source) {
        if (DuplicateSlotLast == VOICE_DUPLICATE_SLOTS - 1)
            return SourceSlotLast == VOICE_SOURCE_SLOTS - 1 ? START_STOP_SCAN : START_WAIT;
        buffer = DsUse_Duplicate(source->buffer);
        // A pool index is reserved only when a buffer exists, so a failure leaves the pool end
        // unchanged.
        slot = buffer ? &DuplicateSlots[++DuplicateSlotLast] : nullptr;
        duplicate = 1;
    } else {
        if (SourceSlotLast == VOICE_SOURCE_SLOTS - 1)
            return START_WAIT;
        buffer = Voice_CreateBufferForSample(request->variant, request->bank);
        slot = buffer ? &SourceSlots[++SourceSlotLast] : nullptr;
        duplicate = 0;
    }
    if (!buffer) {
        if (!DsObjectOpen)
            return START_WAIT;
        DropRequest(k);
        return START_FAILED;
    }
    slot->buffer = buffer;
    request->slot = slot;
    request->duplicate = duplicate;
    // The voice is recorded as playing whether or not the start succeeded.
    int started = DsUse_Start(request);
    SoundChannel* target = &VoiceChannels[voice];
    *target = *request;
    target->state = CHANNEL_PLAYING;
    SetOwnerHandle(target, voice);
    slot->owner = target;
    request->handle = nullptr;
    RemoveRequest(k);
    return started ? START_DONE : START_FAILED;
}

static int StartRequests()
{
    int ok = 1;
    // Newest requests are tried first. RemoveRequest moves only the last request, already visited,
    // into k, so no request is handled twice in a pass.
    for (i32 k = VoiceLastRequest; k >= VOICE_FIRST_REQUEST; --k) {
        if (k > VoiceLastRequest)
            continue;
        SoundChannel* request = &VoiceChannels[k];
        if (request->entry && request->entry->kind == SOUND_KIND_EXCLUSIVE) {
            // An exclusive request waits while another exclusive sound plays or while
            // ExclusiveSlot is null.
            if (!ExclusiveActive && ExclusiveSlot && !StartExclusive(k))
                ok = 0;
            continue;
        }
        StartResult result = StartOrdinary(k);
        if (result == START_FAILED)
            ok = 0;
        if (result == START_STOP_SCAN)
            break;
    }
    return ok;
}

int Voice_Update()
{
    // Reaping first frees voices and pool slots that the starts can use in the same pass; 0 is
    // returned when any start failed.
    Reap();
    ApplyVolumes();
    return StartRequests();
}
