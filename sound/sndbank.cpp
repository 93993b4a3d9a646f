/*
 * Opens a sound bank from two files: the .HED index is read whole into one allocated blob (entry
 * table first, then variant records), and the .SND data file stays open for later reads.
 * SndBank_FindEntry searches the entry table and checks the entry's variant range against the blob
 * size. SndBank_PickVariant then chooses one variant with a counter shared by every bank.
 * SndBank_VariantInData checks the variant's stored bytes against the .SND size. A bank must be
 * opened before any lookup, and closing it frees the blob, closes the file and resets the record.
 */
#include "sound/sndbank.h"

#include <cstdio>
#include <cstring>

#include "engine/ourmem.h"
#include "engine/reader.h"
#include "sound/hfile.h"

SoundBank SoundBanks[3];
// These are fixed pointers into SoundBanks, so code using a pointer and code indexing the array
// see the same record.
SoundBank* const SoundBankN = &SoundBanks[0];
SoundBank* const SoundBankB = &SoundBanks[1];
SoundBank* const SoundBankA = &SoundBanks[2];
// Shared by every bank and entry and incremented before each pick, so the first pick after
// start-up uses 1.
u32 SndBankPickCounter = 0;

static i64 FileSize(i32 handle)
{
    // Seeks to the end to learn the size, then rewinds so the header read that follows starts at
    // byte 0.
    i64 size = HFile_Seek(handle, 0, 2);
    HFile_Seek(handle, 0, 0);
    return size;
}

// The index: header checked, blob size within the file before allocating,
// entry table within the blob.
static u8* ReadIndex(const char* path, u16* entryCount, u32* headerValue, u32* blobSize)
{
    i32 file = HFile_Open(path, HFILE_READ);
    if (file < 0)
        return nullptr;
    i64 size = FileSize(file);
    u8 header[SNDBANK_HEADER_SIZE];
    u8* blob = nullptr;
    // On a short header read no out-parameter is written, so the caller's zeros stay and null is
    // returned.
    if (HFile_Read(file, header, sizeof header) == sizeof header) {
        ByteReader reader;
        Reader_Init(&reader, header, sizeof header);
        u32 magic = Reader_U32(&reader);
        u32 length = Reader_U32(&reader);
        *headerValue = Reader_U32(&reader);
        *entryCount = Reader_U16(&reader);
        // The i64 subtraction goes negative for a file shorter than the header, which rejects it
        // instead of wrapping. Example: a 1016-byte file allows length up to 1000, and 80 entries
        // need 960 of them. The u64 product cannot overflow.
        bool fits = magic == SNDBANK_MAGIC && length > 0 &&
                    static_cast<i64>(length) <= size - static_cast<i64>(SNDBANK_HEADER_SIZE) &&
                    static_cast<u64>(*entryCount) * sizeof(SoundIndexEntry) <= length;
        if (fits)
            blob = static_cast<u8*>(OurMem_Alloc(length, ERR_MEM_ALLOC));
        // A short read discards the blob, so a partial index is never returned.
        if (blob && HFile_Read(file, blob, length) != length)
            OurMem_Free(&blob, ERR_MEM_FREE);
        *blobSize = blob ? length : 0;
    }
    HFile_Close(file);
    return blob;
}

int SndBank_Open(const char* name, SoundBank* bank)
{
    // State 1 means already open; reopening is refused so the open blob and file are not lost.
    if (!name || !bank || bank->state == 1)
        return 0;
    char path[1024];
    std::snprintf(path, sizeof path, "%s.HED", name);
    u16 entryCount = 0;
    u32 headerValue = 0, blobSize = 0;
    // The .SND file is opened only after a valid index, and its failure frees the blob, leaving
    // the bank record untouched.
    u8* blob = ReadIndex(path, &entryCount, &headerValue, &blobSize);
    if (!blob)
        return 0;
    std::snprintf(path, sizeof path, "%s.SND", name);
    i32 data = HFile_Open(path, HFILE_READ);
    if (data < 0) {
        OurMem_Free(&blob, ERR_MEM_FREE);
        return 0;
    }
    i64 dataSize = FileSize(data);
    // Fields are set only after both files opened, so a failed open leaves the bank closed.
    bank->state = 1;
    bank->entryCount = entryCount;
    bank->dataFile = data;
    bank->blob = blob;
    bank->headerValue = headerValue;
    bank->blobSize = blobSize;
    // The size is clamped into u32: zero or a negative size gives 0, which makes every
    // SndBank_VariantInData check fail, and anything above 4 GiB gives 0xFFFFFFFF.
    bank->dataFileSize = dataSize > 0 ? static_cast<u32>(dataSize > 0xFFFFFFFF ? 0xFFFFFFFF : dataSize) : 0;
    return 1;
}

int SndBank_Close(SoundBank* bank)
{
    if (!bank || bank->state != 1)
        return 0;
    OurMem_Free(&bank->blob, ERR_MEM_FREE);
    HFile_Close(bank->dataFile);
    *bank = SoundBank();
    bank->dataFile = -1;
    return 1;
}

static const SoundIndexEntry* EntryAt(const SoundBank* bank, u32 index)
{
    // There is no bound check here. Callers keep index below entryCount, whose table SndBank_Open
    // checked to fit inside the blob.
    return reinterpret_cast<const SoundIndexEntry*>(bank->blob + index * sizeof(SoundIndexEntry));
}

// The entry's variants (one at least, also for a count of 0) inside the blob.
static bool VariantsInBlob(const SoundIndexEntry* entry, const SoundBank* bank)
{
    // A count of 0 is checked as 1 because SndBank_PickVariant still returns variant 0 for it.
    u64 count = entry->variantCount ? entry->variantCount : 1;
    u64 end = static_cast<u64>(entry->variantOffset) + count * sizeof(SoundVariant);
    // The alignment test keeps the reinterpret_cast in SndBank_PickVariant aligned. Example:
    // offset 960 with 3 variants ends at 1008, which must not exceed blobSize.
    return entry->variantOffset % alignof(SoundVariant) == 0 && end <= bank->blobSize;
}

const SoundIndexEntry* SndBank_FindEntry(u32 sampleId, const SoundBank* bank)
{
    if (!bank || bank->state != 1 || !bank->blob)
        return nullptr;
    // A linear scan where the first valid match wins; an entry with a bad variant range is
    // skipped, so a later entry with the same id can still be found.
    for (u32 i = 0; i < bank->entryCount; ++i) {
        const SoundIndexEntry* entry = EntryAt(bank, i);
        if (entry->sampleId == sampleId && VariantsInBlob(entry, bank))
            return entry;
    }
    return nullptr;
}

// The counter moves first; with 3 variants the AND never picks variant 1.
const SoundVariant* SndBank_PickVariant(const SoundIndexEntry* entry, const SoundBank* bank)
{
    if (!entry || !bank || !bank->blob)
        return nullptr;
    ++SndBankPickCounter;
    // With a power-of-two count the mask cycles through every variant: for a count of 4,
    // successive counters 1, 2, 3, 4 pick 1, 2, 3, 0.
    u32 number = entry->variantCount <= 1 ? 0 : SndBankPickCounter & (entry->variantCount - 1u);
    return reinterpret_cast<const SoundVariant*>(bank->blob + entry->variantOffset +
                                                 number * sizeof(SoundVariant));
}

int SndBank_VariantInData(const SoundVariant* variant, const SoundBank* bank)
{
    if (!variant || !bank)
        return 0;
    // The sum is taken in 64 bits so offset 0xFFFFFFF0 plus size 0x20 cannot wrap to a small end.
    u64 end = static_cast<u64>(variant->dataOffset) + variant->dataSize;
    return variant->dataSize > 0 && end <= bank->dataFileSize ? 1 : 0;
}
