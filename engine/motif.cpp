/*
 * Keeps 255 picture slots and draws them into 16-bit buffers. A slot's picture either comes from a
 * 15-bit picture file, and then the slot owns the pixels, or is a pointer to pixels owned
 * elsewhere. Every load goes through SlotToFill, which releases what the slot owned before it
 * stores the new flags, key and name. The draw calls hand top-left pieces of the picture to
 * Draw_CopyPicture, whole or cut at the right and bottom when tiling.
 */
#include "engine/motif.h"

#include <cstdio>
#include <cstring>

#include "engine/app.h"
#include "engine/draw.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "platform/syswin.h"

MotifSlot MotifTable[MOTIF_SLOTS];
u16 MotifColourKey = 0;

static MotifSlot* SlotOf(i32 slot)
{
    return slot >= 0 && slot < MOTIF_SLOTS ? &MotifTable[slot] : nullptr;
}

static u32 SourceOf(const MotifSlot* motif)
{
    return motif->flags & MOTIF_SOURCE_MASK;
}

static bool HasPicture(const MotifSlot* motif)
{
    return motif && motif->pixels && motif->width > 0 && motif->height > 0;
}

// Only a file-loaded picture belongs to the slot, so pixels given through Motif_LoadExisting are
// left to their owner. OurMem_Free also nulls motif->pixels.
static void ReleaseOwnedPixels(MotifSlot* motif)
{
    if (SourceOf(motif) != MOTIF_SOURCE_FILE || !motif->pixels)
        return;
    OurMem_Free(&motif->pixels, ERR_MEM_FREE);
    motif->width = motif->height = 0;
}

// The slot that a load may fill, or null after the box.
static MotifSlot* SlotToFill(i32 slot, u32 flags, const char* name)
{
    MotifSlot* motif = SlotOf(slot);
    if (!motif) {
        SysWin_MessageBox(MainWindow, "TABLEAU DE MOTIFS TROP PETIT!\n", "Erreur!", SYS_MB_OK);
        return nullptr;
    }
    // This must come before the flags change, because the old source bits decide whether the slot
    // owns its pixels.
    ReleaseOwnedPixels(motif);
    motif->flags = flags;
    motif->colourKey = MotifColourKey;
    std::snprintf(motif->name, sizeof motif->name, "%s", name ? name : "");
    return motif;
}

static void LoadPicture(MotifSlot* motif, const char* path)
{
    i32 width = 0, height = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &width, &height, &depth);
    // Cleared first, so a failed read or a picture of another depth leaves the slot empty rather
    // than with its old pixels.
    motif->pixels = nullptr;
    motif->width = motif->height = 0;
    if (!pixels)
        return;
    if (depth != 15) {
        Err_ReportDetail(ERR_PICTURE_NOT_16BIT, path, ERR_HERE);
        OurMem_Free(&pixels, ERR_MEM_FREE);
        return;
    }
    motif->pixels = pixels;
    motif->width = width;
    motif->height = height;
}

void Motif_Load(i32 slot, u32 flags, const char* name)
{
    MotifSlot* motif = SlotToFill(slot, flags, name);
    if (!motif)
        return;
    if (SourceOf(motif) == MOTIF_SOURCE_FILE) {
        LoadPicture(motif, name ? name : "");
        return;
    }
    motif->pixels = nullptr;
    motif->width = motif->height = 0;
    if (SourceOf(motif) == MOTIF_SOURCE_EXISTING)
        Err_Report(ERR_MOTIF_PICTURE_FROM_TEXT, ERR_HERE);
}

void Motif_LoadExisting(i32 slot, u32 flags, u16* pixels, i32 width, i32 height)
{
    char name[MOTIF_NAME_SIZE];
    std::snprintf(name, sizeof name, "%p %i %i", static_cast<void*>(pixels), width, height);
    // The caller's source bits are replaced with 2, while MOTIF_KEYED and the other high bits are
    // kept.
    MotifSlot* motif =
        SlotToFill(slot, (flags & ~MOTIF_SOURCE_MASK) | MOTIF_SOURCE_EXISTING, name);
    if (!motif)
        return;
    // The slot only points at these pixels, and Motif_Free and later loads never free them.
    motif->pixels = pixels;
    motif->width = width;
    motif->height = height;
}

void Motif_Free(i32 slot)
{
    if (MotifSlot* motif = SlotOf(slot))
        ReleaseOwnedPixels(motif);
}

i32 Motif_GetWidth(i32 slot)
{
    const MotifSlot* motif = SlotOf(slot);
    return motif ? motif->width : 0;
}

i32 Motif_GetHeight(i32 slot)
{
    const MotifSlot* motif = SlotOf(slot);
    return motif ? motif->height : 0;
}

u16* Motif_GetPixels(i32 slot)
{
    const MotifSlot* motif = SlotOf(slot);
    return motif ? motif->pixels : nullptr;
}

const char* Motif_GetName(i32 slot)
{
    const MotifSlot* motif = SlotOf(slot);
    return motif ? motif->name : nullptr;
}

// The motif's top-left width x height piece at (x, y).
static void DrawPiece(const MotifSlot* motif, u16* buffer, i32 x, i32 y, i32 width, i32 height,
                      i32 pitch)
{
    // The motif's own width is passed as the source row length, so a narrower or shorter piece
    // takes the picture's top-left part and does not squeeze it.
    Draw_CopyPicture(motif->pixels, width, height, motif->width, buffer, x, y, pitch,
                     (motif->flags & MOTIF_KEYED) != 0, motif->colourKey);
}

void Motif_Draw(i32 slot, u16* buffer, i32 x, i32 y, i32 pitch)
{
    const MotifSlot* motif = SlotOf(slot);
    if (HasPicture(motif))
        DrawPiece(motif, buffer, x, y, motif->width, motif->height, pitch);
}

void Motif_DrawCentred(i32 slot, u16* buffer, i32 x, i32 y, i32 w, i32 h, i32 pitch)
{
    const MotifSlot* motif = SlotOf(slot);
    if (!HasPicture(motif) || SourceOf(motif) != MOTIF_SOURCE_FILE)
        return;
    // Example: a 10-pixel-wide picture in w = 25 sits 7 pixels in (15 halved down). In w = 5 it
    // starts 3 pixels to the left (-5 halved down gives -3).
    Motif_Draw(slot, buffer, x + Draw_HalfDown(w - motif->width), y + Draw_HalfDown(h - motif->height), pitch);
}

// One band: whole copies side by side, then the left rest columns.
static void TileBand(const MotifSlot* motif, u16* buffer, i32 x, i32 y, i32 w, i32 bandHeight,
                     i32 pitch)
{
    // Example: w = 50 with a 16-pixel-wide motif gives whole copies at x, x + 16 and x + 32, then
    // the motif's leftmost 2 columns at x + 48.
    i32 columns = w / motif->width;
    i32 rest = w % motif->width;
    for (i32 i = 0; i < columns; ++i)
        DrawPiece(motif, buffer, x + i * motif->width, y, motif->width, bandHeight, pitch);
    if (rest > 0)
        DrawPiece(motif, buffer, x + columns * motif->width, y, rest, bandHeight, pitch);
}

void Motif_Tile(i32 slot, u16* buffer, i32 x, i32 y, i32 w, i32 h, i32 pitch)
{
    const MotifSlot* motif = SlotOf(slot);
    // HasPicture guarantees a positive width and height before the divisions by them below.
    if (!HasPicture(motif) || w <= 0 || h <= 0)
        return;
    u32 source = SourceOf(motif);
    if (source != MOTIF_SOURCE_FILE && source != MOTIF_SOURCE_EXISTING)
        return;
    // Rows split like TileBand's columns: h = 40 with a 16-pixel-high motif gives two full bands
    // and then a band of its top 8 rows at y + 32.
    i32 rows = h / motif->height;
    i32 rest = h % motif->height;
    for (i32 i = 0; i < rows; ++i)
        TileBand(motif, buffer, x, y + i * motif->height, w, motif->height, pitch);
    if (rest > 0)
        TileBand(motif, buffer, x, y + rows * motif->height, w, rest, pitch);
}
