// Filled and bevelled rectangles in 16-bit buffers, and the registry of the
// program's buffers that keeps text, motifs and fills inside them.
#pragma once

#include "platform/systypes.h"

enum : u32 {
    // A picture drawn into a buffer was not of 16-bit pixels.
    ERR_PICTURE_NOT_16BIT = 0x10010002,
};

// Fill values: bit 31 tiles the motif slot in the low 31 bits, else bit 30
// leaves the area untouched, else the value is a 5-5-5 colour.
enum : u32 { FILL_MOTIF = 0x80000000u, FILL_NONE = 0x40000000u, FILL_MOTIF_SLOT = 0x7FFFFFFFu };

// A buffer's height belongs to the buffer, not to a drawing call: the
// owner records it here once. Registering the same pixels again replaces
// the entry, and a new buffer replaces every entry it overlaps (their
// blocks were freed); a full registry leaves the buffer unknown.
enum : i32 { DRAW_BUFFER_SLOTS = 32 };
enum : u32 { ERR_DRAW_REGISTRY_FULL = 0x00000023 };
void Draw_RegisterBuffer(const u16* pixels, i32 pitch, i32 height);
void Draw_ForgetBuffer(const u16* pixels);
// Every 16-bit work buffer of the program (the view, the panel, screen
// copies, the battle's) comes from this pair, which registers the block as
// it is made and forgets it as it is freed, so no screen can forget either.
// The block is zero-filled, width x height pixels; null after a report
// (the allocator's, or ERR_DRAW_REGISTRY_FULL). The free clears the pointer.
u16* Draw_AllocBuffer(i32 width, i32 height, u32 errorCode);
void Draw_FreeBuffer(u16** pixels, u32 errorCode);
// Whole rows of pitch pixels from pixels to the end of the registered
// buffer holding them; -1 when no registered buffer holds them.
i32 Draw_BufferRows(const u16* pixels, i32 pitch);

// The part of a rectangle that lies inside a buffer: columns 0 to pitch - 1
// (nothing wraps into the next row) and rows 0 to the buffer's height - 1
// (no row limit when the height is unknown).
struct DrawRect {
    i32 x, y, width, height;
};
int Draw_ClipToBuffer(const u16* buffer, i32 pitch, DrawRect* rect);
// Copies a width x height picture to (x, y), clipped to the buffer; keyed
// copies leave the destination where the source pixel equals key.
void Draw_CopyPicture(const u16* picture, i32 width, i32 height, i32 picturePitch, u16* buffer,
                      i32 x, i32 y, i32 pitch, int keyed, u16 key);

// Half of a signed size, rounded toward minus infinity (centring).
inline i32 Draw_HalfDown(i32 value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

void Draw_SetFrameEnabled(i32 flag);
void Draw_FillRect(u16* buffer, i32 x, i32 y, i32 width, i32 height, i32 fill, i32 pitch);
void Draw_BevelFrame(u16* buffer, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark, i32 pitch);
void Draw_FramedRect(u16* buffer, i32 x1, i32 y1, i32 x2, i32 y2, i32 light, i32 dark, i32 fill,
                     i32 pitch);
