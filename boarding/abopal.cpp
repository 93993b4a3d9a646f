/*
 * Keeps a fixed table of up to ABO_PAL_ENTRIES palette files keyed by name. AboPal_Get finds or
 * adds an entry and reads the file only when it adds it. AboPal_Size and AboPal_GetBright look up
 * entries already added and never read a file. A name whose file fails to load still takes an
 * entry with null data, so later requests return null without another read. Brightened copies are
 * built lazily and kept beside the data; AboPal_FreeAll, which AboPal_Init calls, frees both
 * buffers of every entry and empties the table.
 */
#include "boarding/abopal.h"

#include <cstdio>
#include <cstring>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"

namespace {

struct PalEntry {
    char name[ABO_PAL_NAME];
    u16* data;
    u32 size;
    u16* bright;
};

PalEntry Entries[ABO_PAL_ENTRIES];
i32 EntryCount = 0;

// Scans only the used entries; names must match exactly, case included.
PalEntry* Find(const char* name)
{
    for (i32 i = 0; i < EntryCount; ++i)
        if (std::strcmp(Entries[i].name, name) == 0)
            return &Entries[i];
    return nullptr;
}

// A name too long for the cache, or one the data folder refuses, is never
// read: it counts as absent.
u16* Load(const char* name, u32* size)
{
    *size = 0;
    if (!name[0] || std::strlen(name) >= ABO_PAL_NAME || !Path_CheckDataName(name))
        return nullptr;
    char relative[64];
    std::snprintf(relative, sizeof(relative), "Abordage\\Palette\\%s", name);
    u8* data = File_ReadAll(Path_InData(relative));
    if (!data)
        return nullptr;
    // A file shorter than one palette is freed here, so any non-null data holds at least
    // ABO_PAL_BYTES bytes.
    if (LastFileSize < ABO_PAL_BYTES) {
        OurMem_Free(&data, ERR_MEM_FREE);
        return nullptr;
    }
    *size = LastFileSize;
    return reinterpret_cast<u16*>(data);
}

PalEntry* Entry(const char* name)
{
    if (!name)
        return nullptr;
    if (PalEntry* found = Find(name))
        return found;
    // With the table full, an unknown name gets the last entry, whatever name and data it holds,
    // and nothing is loaded for it.
    if (EntryCount >= ABO_PAL_ENTRIES)
        return &Entries[ABO_PAL_ENTRIES - 1];
    PalEntry& entry = Entries[EntryCount++];
    std::snprintf(entry.name, sizeof(entry.name), "%s", name);
    entry.data = Load(name, &entry.size);
    return &entry;
}

u16 Brighten(u16 colour)
{
    u16 out = 0;
    // Each 5-bit channel at bits 0, 5 and 10 is scaled by 1.7, truncated and capped at 31, and bit
    // 15 is dropped: channel 10 becomes 17, channel 20 becomes 34 and is capped to 31.
    for (i32 shift = 0; shift <= 10; shift += 5) {
        i32 channel = static_cast<i32>(static_cast<float>((colour >> shift) & 31) * 1.7f);
        out = static_cast<u16>(out | (channel > 31 ? 31 : channel) << shift);
    }
    return out;
}

} // namespace

void AboPal_Init()
{
    AboPal_FreeAll();
}

const u16* AboPal_Get(const char* name)
{
    PalEntry* entry = Entry(name);
    return entry ? entry->data : nullptr;
}

u32 AboPal_Size(const char* name)
{
    PalEntry* entry = name ? Find(name) : nullptr;
    return entry && entry->data ? entry->size : 0;
}

const u16* AboPal_GetBright(const char* name)
{
    PalEntry* entry = name ? Find(name) : nullptr;
    if (!entry || !entry->data)
        return nullptr;
    // Built once, on the first request, with the data's byte size; size / 2 colours are converted.
    if (!entry->bright) {
        entry->bright = static_cast<u16*>(OurMem_Alloc(entry->size, ERR_MEM_ALLOC));
        if (!entry->bright)
            return nullptr;
        for (u32 i = 0; i < entry->size / 2; ++i)
            entry->bright[i] = Brighten(entry->data[i]);
    }
    return entry->bright;
}

void AboPal_FreeAll()
{
    for (i32 i = 0; i < EntryCount; ++i) {
        if (Entries[i].data)
            OurMem_Free(&Entries[i].data, ERR_MEM_FREE);
        if (Entries[i].bright)
            OurMem_Free(&Entries[i].bright, ERR_MEM_FREE);
        // Zeroing the entry clears its name and both pointers, so a later Find cannot match freed
        // data.
        Entries[i] = {};
    }
    EntryCount = 0;
}
