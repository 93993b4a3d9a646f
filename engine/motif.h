// The motif table: interface pictures (button icons, panel pieces, fill
// tiles) kept under slot numbers fixed by the screens that use them.
#pragma once

#include "platform/systypes.h"

enum : i32 { MOTIF_SLOTS = 255, MOTIF_NAME_SIZE = 256 };
enum : u32 {
    MOTIF_SOURCE_MASK = 0xFFFF,
    MOTIF_SOURCE_FILE = 0,       // a TGA picture loaded here; the slot owns its pixels
    MOTIF_SOURCE_EXISTING = 2,   // pixels owned elsewhere, described by the name
    MOTIF_KEYED = 0x10000,       // drawn colour-keyed
};

struct MotifSlot {
    u32 flags;
    u16 colourKey;
    char name[MOTIF_NAME_SIZE];   // the path, or "%p %i %i" of an existing picture
    u16* pixels;                  // 16-bit 5-5-5
    i32 width;
    i32 height;
};

extern MotifSlot MotifTable[MOTIF_SLOTS];
// Copied into each slot a load fills; screens set it before loading.
extern u16 MotifColourKey;

// A source 2 load through text: the picture cannot be taken from a name.
enum : u32 { ERR_MOTIF_PICTURE_FROM_TEXT = 0x00000022 };

// Source 0 loads the picture at name. A slot of 255 or more shows a box and
// changes nothing. Pixels a slot owned from an earlier load are freed first.
// Every other source leaves the slot with its flags and name but without a
// picture, so a slot never names one picture and holds another. Source 2
// takes its picture through Motif_LoadExisting only (a pointer is never
// read back from text): through here it is also reported.
void Motif_Load(i32 slot, u32 flags, const char* name);
// Source 2 with a typed picture: the slot gets the flags (source 2), the
// key, the name "%p %i %i" and the picture, as a load of that text would.
void Motif_LoadExisting(i32 slot, u32 flags, u16* pixels, i32 width, i32 height);
void Motif_Free(i32 slot);

i32 Motif_GetWidth(i32 slot);
i32 Motif_GetHeight(i32 slot);
u16* Motif_GetPixels(i32 slot);
const char* Motif_GetName(i32 slot);

// A slot without a picture draws nothing; every pixel is clipped to the
// buffer (see Draw_RegisterBuffer).
void Motif_Draw(i32 slot, u16* buffer, i32 x, i32 y, i32 pitch);
// Source 0 only: centred in w x h, halves rounded toward minus infinity.
void Motif_DrawCentred(i32 slot, u16* buffer, i32 x, i32 y, i32 w, i32 h, i32 pitch);
// Sources 0 and 2: whole copies in bands, then the left and top pieces that
// remain.
void Motif_Tile(i32 slot, u16* buffer, i32 x, i32 y, i32 w, i32 h, i32 pitch);
