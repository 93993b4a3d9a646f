/*
 * Records each 16-bit buffer's extent and uses it to keep drawing inside. Draw_AllocBuffer
 * registers each block it makes, and Draw_FreeBuffer forgets it. Draw_ClipToBuffer bounds columns
 * by the pitch and rows by what Draw_BufferRows finds in the registry, with no row bound when the
 * buffer is unknown. Fills, picture copies and bevel frames all clip through it. A motif fill is
 * handed to Motif_Tile unclipped. FrameEnabled turns the bevel frames on and off.
 */
#include "engine/draw.h"

#include <cstdint>

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/err.h"
#include "engine/motif.h"
#include "engine/ourmem.h"

// An entry whose start is 0 is free.
struct BufferEntry {
    uintptr_t start;
    uintptr_t end;   // one past the last pixel
};

static BufferEntry Buffers[DRAW_BUFFER_SLOTS];
static i32 FrameEnabled = 1;

// The entry of pixels; null pixels find a free entry.
static BufferEntry* EntryOf(const u16* pixels)
{
    for (BufferEntry& entry : Buffers)
        if (entry.start == reinterpret_cast<uintptr_t>(pixels))
            return &entry;
    return nullptr;
}

// Memory cannot be in two live blocks: entries the new one overlaps are
// left from blocks freed without being forgotten.
static void ForgetOverlapping(uintptr_t start, uintptr_t end)
{
    // Half-open ranges: a block that ends exactly where an entry starts does not overlap it.
    for (BufferEntry& entry : Buffers)
        if (entry.start != 0 && entry.start < end && start < entry.end)
            entry = {};
}

void Draw_RegisterBuffer(const u16* pixels, i32 pitch, i32 height)
{
    if (!pixels || pitch <= 0 || height < 0)
        return;
    uintptr_t start = reinterpret_cast<uintptr_t>(pixels);
    // The length is pitch × height × 2 bytes; 640 × 600 gives 768000.
    uintptr_t end = start + static_cast<uintptr_t>(pitch) * static_cast<uintptr_t>(height) * 2;
    // Height 0 makes end equal start; start + 1 still clears an old entry at the same address.
    ForgetOverlapping(start, end > start ? end : start + 1);
    // Registering the same pixels again finds their old entry already cleared above.
    BufferEntry* entry = EntryOf(nullptr);
    if (!entry)
        return;
    entry->start = start;
    entry->end = end;
}

void Draw_ForgetBuffer(const u16* pixels)
{
    if (BufferEntry* entry = pixels ? EntryOf(pixels) : nullptr)
        *entry = {};
}

u16* Draw_AllocBuffer(i32 width, i32 height, u32 errorCode)
{
    // Computed in 64 bits; a zero size or one over 32 bits is reported.
    u64 bytes = width > 0 && height > 0 ? u64(width) * u64(height) * 2 : 0;
    if (bytes == 0 || bytes > 0xFFFFFFFFu) {
        Err_Report(errorCode, ERR_HERE);
        return nullptr;
    }
    u16* pixels = static_cast<u16*>(OurMem_Alloc(static_cast<u32>(bytes), errorCode));
    if (!pixels)
        return nullptr;
    Draw_RegisterBuffer(pixels, width, height);
    // The rows match only if an entry was taken; with a full registry, the block is reported and
    // freed.
    if (Draw_BufferRows(pixels, width) != height) {
        Err_Report(ERR_DRAW_REGISTRY_FULL, ERR_HERE);
        OurMem_Free(&pixels, ERR_MEM_FREE);
    }
    return pixels;
}

void Draw_FreeBuffer(u16** pixels, u32 errorCode)
{
    // The entry is forgotten before its block is freed.
    if (*pixels)
        Draw_ForgetBuffer(*pixels);
    OurMem_Free(pixels, errorCode);
}

i32 Draw_BufferRows(const u16* pixels, i32 pitch)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(pixels);
    if (!pixels || pitch <= 0)
        return -1;
    for (const BufferEntry& entry : Buffers)
        if (entry.start != 0 && at >= entry.start && at < entry.end)
            return static_cast<i32>((entry.end - at) / 2 / static_cast<uintptr_t>(pitch));
    return -1;
}

// Sums in 64 bits, so no size handed in can wrap.
static void ClipSpan(i32* start, i32* length, i32 limit)
{
    i64 first = *start, count = *length;
    // A negative start shortens the span: start -5, length 20 becomes 0 and 15.
    if (first < 0) {
        count += first;
        first = 0;
    }
    // A limit of -1 (height unknown) sets no bound; start 590, length 20, limit 600 leaves 10.
    if (limit >= 0 && first + count > limit)
        count = limit - first;
    *start = static_cast<i32>(first);
    *length = static_cast<i32>(count > 0 ? count : 0);
}

int Draw_ClipToBuffer(const u16* buffer, i32 pitch, DrawRect* rect)
{
    if (!buffer || pitch <= 0)
        return 0;
    ClipSpan(&rect->x, &rect->width, pitch);
    ClipSpan(&rect->y, &rect->height, Draw_BufferRows(buffer, pitch));
    return rect->width > 0 && rect->height > 0;
}

void Draw_CopyPicture(const u16* picture, i32 width, i32 height, i32 picturePitch, u16* buffer,
                      i32 x, i32 y, i32 pitch, int keyed, u16 key)
{
    if (!picture)
        return;
    DrawRect rect = {x, y, width, height};
    if (!Draw_ClipToBuffer(buffer, pitch, &rect))
        return;
    // The source skips the rows and columns that clipping cut off the top and left.
    const u16* source = picture + static_cast<ptrdiff_t>(rect.y - y) * picturePitch + (rect.x - x);
    u16* destination = buffer + static_cast<ptrdiff_t>(rect.y) * pitch + rect.x;
    if (keyed)
        Blit_CopyRectKeyed(source, destination, rect.width, rect.height, picturePitch, pitch, key);
    else
        Blit_CopyRect(source, destination, rect.width, rect.height, picturePitch, pitch);
}

void Draw_SetFrameEnabled(i32 flag)
{
    // Only bit 0 counts: 2 turns frames off.
    FrameEnabled = flag & 1;
}

void Draw_FillRect(u16* buffer, i32 x, i32 y, i32 width, i32 height, i32 fill, i32 pitch)
{
    u32 value = static_cast<u32>(fill);
    // The motif bit is tested first, so it wins over FILL_NONE.
    if (value & FILL_MOTIF) {
        Motif_Tile(static_cast<i32>(value & FILL_MOTIF_SLOT), buffer, x, y, width, height, pitch);
        return;
    }
    if (value & FILL_NONE)
        return;
    DrawRect rect = {x, y, width, height};
    if (Draw_ClipToBuffer(buffer, pitch, &rect))
        DisplaySquare(buffer, rect.x, rect.y, rect.width, rect.height, static_cast<u16>(value),
                      pitch);
}

// Light strips top and right, dark ones bottom and left, 2 pixels thick.
void Draw_BevelFrame(u16* buffer, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark, i32 pitch)
{
    if (!FrameEnabled)
        return;
    // Frame (10,10)-(20,20): top rows 10-11, right columns 19-20 down 9 rows, bottom rows 19-20,
    // left columns 10-11 from row 12.
    i32 width = x2 - x1 + 1;
    i32 side = y2 - y1 - 1;
    Draw_FillRect(buffer, x1, y1, width, 2, light, pitch);
    Draw_FillRect(buffer, x2 - 1, y1, 2, side, light, pitch);
    Draw_FillRect(buffer, x1, y2 - 1, width, 2, dark, pitch);
    Draw_FillRect(buffer, x1, y1 + 2, 2, side, dark, pitch);
}

void Draw_FramedRect(u16* buffer, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark, i32 fill,
                     i32 pitch)
{
    // The fill goes first, so the frame lies over it.
    Draw_FillRect(buffer, x1, y1, x2 - x1 + 1, y2 - y1 + 1, fill, pitch);
    Draw_BevelFrame(buffer, x1, y1, x2, y2, light, dark, pitch);
}
