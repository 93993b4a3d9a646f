// Palettes: 256 5-5-5 colours from .555 files, which may hold several
// palettes back to back that the palette steps through. Two slot tables:
// the fixed resource palettes (slots 0 to 28) and the map's own palettes
// (slots 128 to 143, bit 7 set).
#pragma once

#include "platform/systypes.h"

enum : u32 { PAL_COLOURS = 256, PAL_BYTES = 512 };
enum : i32 { PALETTE_SLOTS = 29, MAP_PALETTE_SLOTS = 16, MAP_PALETTE_FIRST = 128 };

struct T_PALETTE {
    u16* PalPtr;     // the colour block from the file
    u16* PalStart;   // the palette in use: drawing takes its colours from here
    u16* PalEnd;     // PalPtr + the file size rounded down to even bytes
    u16 Inc;         // colours per step: 256 for files over 512 bytes, else 0
};

extern T_PALETTE PaletteTable[PALETTE_SLOTS];
extern T_PALETTE MapPaletteTable[MAP_PALETTE_SLOTS];

// The slot's record, or null for a number that names none.
T_PALETTE* Pal_Slot(i32 slot);
// Reads path + ".555" into the slot.
void Pal_Load(i32 slot, const char* path);
void Pal_Free(i32 slot);
void Pal_Animate(i32 slot);
// Every channel times 1.7 (single precision), truncated, at most 31; top bit 0.
u16 Pal_BrighterColour(u16 colour);
void Pal_MakeBrighter(i32 destinationSlot, i32 sourceSlot);
void Pal_MakeBrightCopies();
void Pal_FreeBrightCopies();
// Mission start and end: the fixed palettes, their bright copies and the
// map palettes.
void Pal_LoadAll();
void Pal_FreeAll();
// A palette outside the tables, read from exactly path.
T_PALETTE* Pal_LoadRecord(const char* path);
void Pal_FreeRecord(T_PALETTE** record);
