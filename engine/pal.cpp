/*
 * Reads .555 palette files into two slot tables, steps through the palettes of files that hold
 * several, and builds brightened copies. Pal_LoadAll loads the fixed list, then derives slots 8
 * and 9 from 6 and 7, then has CallUps load the map palettes; Pal_FreeAll undoes this in the
 * opposite order. Each record owns one block, which PalPtr marks.
 */
#include "engine/pal.h"

#include <cstdio>
#include <cstring>

#include "engine/callup.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"

T_PALETTE PaletteTable[PALETTE_SLOTS];
T_PALETTE MapPaletteTable[MAP_PALETTE_SLOTS];

struct FixedPalette {
    i32 slot;
    const char* name;   // under the data directory, without ".555"
};

// In the order they are loaded.
static const FixedPalette FixedPalettes[] = {
    {11, "Expl1"},           {10, "wake"},         {7, "Bateaux\\allsails"},
    {6, "Bateaux\\allskiff"}, {15, "selectgp"},     {16, "Cursors\\select"},
    {13, "Edifices\\Batim"},  {14, "BarGame1"},     {4, "Bar_Pal"},
    {3, "sink"},             {1, "Cursors\\curseurs"}, {18, "tonn"},
    {17, "Alerts\\Alertes"},  {0, "Fow\\Vc_mer0"},  {19, "ani_mer"},
    {20, "Nuage1"},          {21, "Ani_Ter\\Mouil"}, {22, "Glou"},
    {25, "Bateaux\\voil_nb"}, {24, "Bateaux\\coq_nb"}, {26, "Board\\intf"},
    {27, "new_wake"},
};

static const i32 FreeOrder[] = {24, 25, 22, 21, 20, 19, 0, 17, 18, 1, 3, 4,
                                14, 13, 16, 15, 6, 7, 10, 11, 26, 27};

T_PALETTE* Pal_Slot(i32 slot)
{
    if (slot & MAP_PALETTE_FIRST) {
        // Bit 7 selects the map table: slot 130 gives map palette 2. A negative slot also has bit
        // 7 set, and its index of 127 is refused.
        i32 index = slot & 127;
        return index < MAP_PALETTE_SLOTS ? &MapPaletteTable[index] : nullptr;
    }
    return slot >= 0 && slot < PALETTE_SLOTS ? &PaletteTable[slot] : nullptr;
}

// A file of fewer than 256 colours gets a zero-padded block of 256, so that
// any 8-bit index reads inside it; PalEnd still marks what the file held.
static void FillFromFile(T_PALETTE* palette, const char* path)
{
    // Whatever the record held is freed and zeroed first, so a failed read leaves an empty slot.
    if (palette->PalPtr)
        OurMem_Free(&palette->PalPtr, ERR_MEM_FREE);
    *palette = {};
    u8* block = File_ReadAll(path);
    if (!block)
        return;
    u32 size = LastFileSize;
    if (size < PAL_BYTES) {
        // OurMem_Alloc zero-fills, so the colours the file lacked read as 0.
        u8* padded = static_cast<u8*>(OurMem_Alloc(PAL_BYTES, ERR_MEM_ALLOC));
        if (!padded) {
            OurMem_Free(&block, ERR_MEM_FREE);
            return;
        }
        std::memcpy(padded, block, size);
        OurMem_Free(&block, ERR_MEM_FREE);
        block = padded;
    }
    palette->PalPtr = palette->PalStart = reinterpret_cast<u16*>(block);
    // Example: a 1536-byte file gives 768 colours and Inc 256, which is three palettes to step
    // through. A 300-byte file gives 150 colours in a 256-colour block and Inc 0.
    palette->PalEnd = palette->PalPtr + size / 2;
    palette->Inc = static_cast<u16>(size > PAL_BYTES ? u32{PAL_COLOURS} : 0u);
}

void Pal_Load(i32 slot, const char* path)
{
    T_PALETTE* palette = Pal_Slot(slot);
    if (!palette)
        return;
    char fullPath[PATH_BUFFER_SIZE + 8];
    std::snprintf(fullPath, sizeof fullPath, "%s.555", path);
    FillFromFile(palette, fullPath);
}

// The whole record goes, so nothing points into the freed block and the
// stepping takes the slot for empty.
void Pal_Free(i32 slot)
{
    T_PALETTE* palette = Pal_Slot(slot);
    if (!palette)
        return;
    OurMem_Free(&palette->PalPtr, ERR_MEM_FREE);
    *palette = {};
}

// A step never starts a palette that lacks its 256 colours: it goes back to
// the first palette instead.
void Pal_Animate(i32 slot)
{
    T_PALETTE* palette = Pal_Slot(slot);
    if (!palette || palette->Inc == 0 || !palette->PalStart)
        return;
    // Example with 768 colours: PalStart goes 0, 256, 512, and the next step would leave nothing,
    // so it returns to 0. With 700 colours, 512 would leave only 188, so the cycle is 0, 256.
    palette->PalStart += palette->Inc;
    if (palette->PalEnd - palette->PalStart < static_cast<ptrdiff_t>(PAL_COLOURS))
        palette->PalStart = palette->PalPtr;
}

static u16 BrighterChannel(u32 channel)
{
    // Example: 10 gives 17, and 19 gives 32 (32.3 truncated), which is held at 31.
    i32 value = static_cast<i32>(static_cast<float>(channel) * 1.7f);
    return static_cast<u16>(value > 31 ? 31 : value);
}

u16 Pal_BrighterColour(u16 colour)
{
    u16 red = BrighterChannel((colour >> 10) & 31);
    u16 green = BrighterChannel((colour >> 5) & 31);
    u16 blue = BrighterChannel(colour & 31);
    return static_cast<u16>(red << 10 | green << 5 | blue);
}

// The copy holds at least 256 colours, like every palette block.
void Pal_MakeBrighter(i32 destinationSlot, i32 sourceSlot)
{
    if (destinationSlot & MAP_PALETTE_FIRST || sourceSlot & MAP_PALETTE_FIRST)
        return;
    T_PALETTE* destination = Pal_Slot(destinationSlot);
    T_PALETTE* source = Pal_Slot(sourceSlot);
    if (!destination || !source)
        return;
    const u16* from = source->PalStart;
    // Only the colours from the palette in use to PalEnd are copied. An empty source gives a
    // 256-colour block of zeros.
    u32 count = from && source->PalEnd > from ? static_cast<u32>(source->PalEnd - from) : 0;
    u32 blockColours = count > PAL_COLOURS ? count : PAL_COLOURS;
    u16* block = static_cast<u16*>(OurMem_Alloc(blockColours * 2, ERR_MEM_ALLOC));
    if (block)
        for (u32 i = 0; i < count; ++i)
            block[i] = Pal_BrighterColour(from[i]);
    // The old block is freed only after the copy has been read, so a slot can be brightened into
    // itself. The zeroed record leaves Inc at 0, so the copy never steps.
    u16* old = destination->PalPtr;
    *destination = {};
    if (old)
        OurMem_Free(&old, ERR_MEM_FREE);
    if (!block)
        return;
    destination->PalPtr = destination->PalStart = block;
    destination->PalEnd = block + count;
}

void Pal_MakeBrightCopies()
{
    Pal_MakeBrighter(8, 6);
    Pal_MakeBrighter(9, 7);
}

void Pal_FreeBrightCopies()
{
    Pal_Free(9);
    Pal_Free(8);
}

void Pal_LoadAll()
{
    for (const FixedPalette& fixed : FixedPalettes) {
        char path[PATH_BUFFER_SIZE];
        // Path_InData writes into the shared PathBuffer, so its result is copied before Pal_Load
        // runs.
        std::snprintf(path, sizeof path, "%s", Path_InData(fixed.name));
        Pal_Load(fixed.slot, path);
    }
    // Slots 6 and 7 come from the fixed list, so their bright copies can only be made after the
    // loop.
    Pal_MakeBrightCopies();
    CallUps.loadMapPalettes();
}

void Pal_FreeAll()
{
    CallUps.freeMapPalettes();
    Pal_FreeBrightCopies();
    for (i32 slot : FreeOrder)
        Pal_Free(slot);
}

T_PALETTE* Pal_LoadRecord(const char* path)
{
    // The record comes zero-filled, so FillFromFile finds no old block to free. The path is used
    // as given, without ".555".
    T_PALETTE* record = static_cast<T_PALETTE*>(OurMem_Alloc(sizeof(T_PALETTE), ERR_MEM_ALLOC));
    if (record)
        FillFromFile(record, path);
    return record;
}

void Pal_FreeRecord(T_PALETTE** record)
{
    if (!*record)
        return;
    // The colour block is freed before the record that points to it, and the caller's pointer is
    // cleared.
    OurMem_Free(&(*record)->PalPtr, ERR_MEM_FREE);
    OurMem_Free(record, ERR_MEM_FREE);
}
